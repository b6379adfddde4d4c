#pragma once
// Small numeric rules shared by the gameplay screens.
#include <string>

namespace tapway::screen_math {

// Triangle wave: 0 up to `length` as x goes 0..length, back to 0 at 2 * length, repeating.
float PingPong(float x, float length);

// The decimal digit `digitIndex` places from the right (0 = units).
int ReturnIntDigit(int value, int digitIndex);

// Per-frame step of a count-up to `finalValue`: its leading digit times 10^(digits - 3).
float CountUpStep(float finalValue);

// A value to the nearest whole number, with no digits at all while that is 0 (the numeric format "#").
std::string FormatHash(float value);

// The chapter and world screens' star count n for a bar fill: the thresholds 0, 0.33, 0.66 ... (single
// precision) that lie below it. The screen lights n - 1 stars.
int ChapterStarCount(float fill);

}  // namespace tapway::screen_math
