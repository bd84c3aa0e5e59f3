// Small helpers shared by the game's source files.
#ifndef ZORBEL_GAME_INTERNAL_H
#define ZORBEL_GAME_INTERNAL_H

#include <cmath>
#include <climits>
#include <cstdlib>

// Float to int, truncating toward zero. Values beyond the int range clamp to
// its ends and NaN gives 0, so a stray infinity never becomes undefined.
inline int zorbel_ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return (int)v;
}

// 32-bit wrapping integer arithmetic.
inline int zorbel_WrapAdd(int a, int b) { return (int)((unsigned)a + (unsigned)b); }
inline int zorbel_WrapSub(int a, int b) { return (int)((unsigned)a - (unsigned)b); }
inline int zorbel_WrapMul(int a, int b) { return (int)((unsigned)a * (unsigned)b); }

// A scale factor that positions may be divided by.
inline bool zorbel_UsableScale(float s) { return s > 0.0f && std::isfinite(s); }

#endif
