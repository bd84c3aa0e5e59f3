// Out-of-line support for Array<T>.
#include "runtime/array.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/errors.h"

// Flushes stderr so the message is written before abort ends the process.
void bb_array_index_fail(int index, int length) {
    std::fprintf(stderr, "Array index out of range: index %i, length %i\n", index, length);
    std::fflush(stderr);
    std::abort();
}

void bb_array_too_large() { dbg_error("Out of memory"); }
