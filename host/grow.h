// Growing a malloc'd buffer while a file of unknown length is read into it.
#pragma once

#include <cstddef>
#include <cstdlib>

// Doubles `buf`, a malloc'd block of `cap` elements. When memory runs out the
// block is freed and `buf` becomes null; returns whether the buffer remains.
template <class T>
bool bb_double_or_free(T*& buf, size_t& cap) {
    T* bigger = static_cast<T*>(std::realloc(buf, cap * 2 * sizeof(T)));
    if (!bigger) {
        std::free(buf);
        buf = nullptr;
        return false;
    }
    buf = bigger;
    cap *= 2;
    return true;
}
