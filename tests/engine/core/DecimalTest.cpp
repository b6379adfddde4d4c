// The portable floating-point text (the browser build's, whose library lacks std::to_chars for floats)
// against the standard library's, which the desktop build uses.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Decimal.h"

namespace {

// The text runs from the buffer's start to the returned ptr. std::to_chars writes no terminating
// zero, so the string must be built from the two pointers and not from the buffer alone.
std::string Shortest(float value, bool portable) {
    char buffer[64];
    const auto r = portable ? engine::decimal::portable::WriteShortest(buffer, buffer + sizeof buffer, value)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(buffer, r.ptr);
}

TEST(Decimal, ShortestTextIsTheStandardOnesForChosenValues) {
    // The list holds both zeros, the smallest subnormal (1e-45), the smallest normal and the
    // largest finite float, and 16777216, which is 2^24, above which a float skips integers.
    // Values such as 100000, 1e6 and 1e-5 test the choice between plain and exponent form.
    const float values[] = {0.0f,      -0.0f,         1.0f,       -1.5f,           0.1f,        0.3f,
                            100000.0f, 1e6f,          1e7f,       123456789.0f,    1e-5f,       0.0001f,
                            1.25e-3f,  3.4028235e38f, 1e-45f,     1.17549435e-38f, 16777216.0f, 0.5f,
                            2.5f,      1e21f,         9.99999e-5f};
    for (float v : values) EXPECT_EQ(Shortest(v, true), Shortest(v, false)) << v;
}

TEST(Decimal, ShortestTextIsTheStandardOnesForRandomFloats) {
    // A fixed seed gives the same floats on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Drawing bit patterns instead of numbers spreads the values over the whole exponent
        // range, tiny and huge alike, and lets infinities come up.
        const float v = std::bit_cast<float>(bits(random));
        if (v != v) continue;  // NaN payloads print alike but are not worth comparing
        ASSERT_EQ(Shortest(v, true), Shortest(v, false)) << std::bit_cast<std::uint32_t>(v);
    }
    // Game-sized numbers: coordinates and angles with few decimals.
    std::uniform_real_distribution<float> coordinate(-2000.0f, 2000.0f);
    for (int i = 0; i < 20000; ++i) {
        const float v = coordinate(random);
        ASSERT_EQ(Shortest(v, true), Shortest(v, false)) << v;
    }
}

TEST(Decimal, ReadingMatchesTheStandardLibrary) {
    struct Case {
        const char* text;
        std::chars_format format;
    };
    // The format decides how far a text is read: "12.5e3" is 12.5 under fixed, stopping at the e,
    // and 12500 under general. An unfinished exponent, as in "1e", is left unread after the 1,
    // while "+1" and " 1" are refused outright.
    const Case cases[] = {
        {"0.016", std::chars_format::fixed},    {"1", std::chars_format::fixed},
        {"12.5e3", std::chars_format::fixed},   {"12.5e3", std::chars_format::general},
        {"-3.25", std::chars_format::general},  {".5", std::chars_format::general},
        {"5.", std::chars_format::general},     {"1e", std::chars_format::general},
        {"1e+", std::chars_format::general},    {"+1", std::chars_format::general},
        {" 1", std::chars_format::general},     {"-", std::chars_format::general},
        {"abc", std::chars_format::general},    {"1e400", std::chars_format::general},
        {"-1e400", std::chars_format::general}, {"2.5x", std::chars_format::general},
        {"1E-3", std::chars_format::general},   {"0x10", std::chars_format::general},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        // Both results start at 7 because std::from_chars leaves its output alone on failure. For
        // "abc" the comparison below therefore also checks that Read wrote nothing.
        double expected = 7, got = 7;
        const auto want = std::from_chars(text.data(), text.data() + text.size(), expected, c.format);
        const auto have =
            engine::decimal::portable::Read(text.data(), text.data() + text.size(), got, c.format);
        EXPECT_EQ(have.ec, want.ec) << text;
        EXPECT_EQ(have.ptr - text.data(), want.ptr - text.data()) << text;
        EXPECT_EQ(got, expected) << text;
        // The float overload gets the same texts, since a value such as 0.016 has to be rounded to
        // the narrower type.
        float expectedFloat = 7, gotFloat = 7;
        const auto wantFloat =
            std::from_chars(text.data(), text.data() + text.size(), expectedFloat, c.format);
        const auto haveFloat =
            engine::decimal::portable::Read(text.data(), text.data() + text.size(), gotFloat, c.format);
        EXPECT_EQ(haveFloat.ec, wantFloat.ec) << text;
        EXPECT_EQ(gotFloat, expectedFloat) << text;
    }
}

}  // namespace
