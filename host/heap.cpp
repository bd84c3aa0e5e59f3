// Returning the heap's free memory once loading has ended.
#include "host/heap.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
bool gPending = false;  // a decode happened since the last release
int gQuiet = 0;         // updates since the last decode
}  // namespace

void bb_heap_NoteLoad() {
    gPending = true;
    gQuiet = 0;
}

bool bb_heap_AfterUpdate() {
    if (!gPending) return false;
    if (++gQuiet < bb_heap_kQuietUpdates) return false;
    gPending = false;
    gQuiet = 0;
    bb_heap_ReleaseFree();
    return true;
}

void bb_heap_ReleaseFree() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
