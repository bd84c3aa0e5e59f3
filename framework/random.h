// The program's random generator (32-bit linear congruential) and the
// absolute-value helpers of the math module.
#pragma once

extern int bb_random_Seed;

float bb_random_Rnd();
float bb_random_Rnd2(float low, float high);
float bb_random_Rnd3(float range);

int bb_math_Abs(int x);
float bb_math_Abs2(float x);
