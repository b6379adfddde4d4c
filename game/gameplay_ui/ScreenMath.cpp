/*
 * Stateless arithmetic for pulsing labels, counting numbers up and turning a bar fill into a star
 * count.
 */
#include "game/gameplay_ui/ScreenMath.h"

#include <cmath>
#include <cstdio>

namespace tapway::screen_math {

float PingPong(float x, float length) {
    if (length <= 0) return 0;
    const float t = std::fmod(std::fabs(x), 2 * length);
    return t <= length ? t : 2 * length - t;
}

int ReturnIntDigit(int value, int digitIndex) {
    for (int i = 0; i < digitIndex; ++i) value /= 10;
    return value % 10;
}

// For 250 the text has 3 digits and the leading digit is 2, so the step is 1000 / 1000 * 2 = 2 per
// frame.
float CountUpStep(float finalValue) {
    // The length of the value's default text: the digits of a whole number, the whole text otherwise.
    char text[64];
    if (finalValue == std::floor(finalValue) && std::fabs(finalValue) < 1e15f)
        std::snprintf(text, sizeof text, "%.0f", double(finalValue));
    else
        std::snprintf(text, sizeof text, "%g", double(finalValue));
    const int digits = int(std::string(text).size());
    const int leading = ReturnIntDigit(int(finalValue), digits - 1);
    return float(std::pow(10.0, digits)) / 1000.0f * float(leading);
}

std::string FormatHash(float value) {
    const double rounded = std::round(double(value));
    // Anything that rounds to zero gives an empty text: 0.4 shows nothing, 0.5 shows "1".
    if (rounded == 0) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}

// A fill of 0.5 lies above 0 and 0.33 but not 0.66, so n is 2; an empty bar gives 0.
int ChapterStarCount(float fill) {
    int n = 0;
    float threshold = 0;
    while (threshold < fill) {
        n += 1;
        threshold += 0.33f;
    }
    return n;
}

}  // namespace tapway::screen_math
