#pragma once
// Floating-point text in and out as std::from_chars / std::to_chars do it, also where the standard
// library lacks their floating-point forms (libc++ 13, the browser build's): there a portable
// version over strtod and printf gives the same results for the decimals the game reads and writes.
#include <charconv>

namespace engine::decimal {

// As std::from_chars(first, last, value, format): the longest decimal prefix (an optional '-', digits
// with an optional fraction, and with `general` an optional exponent); `value` is left alone when
// nothing matches or the number is out of the type's range.
std::from_chars_result Read(const char* first, const char* last, double& value,
                            std::chars_format format = std::chars_format::general);
std::from_chars_result Read(const char* first, const char* last, float& value,
                            std::chars_format format = std::chars_format::general);

// As std::to_chars(first, last, value): the shortest text that reads back as exactly `value`, plain or
// with an exponent, whichever is shorter (plain on a tie).
std::to_chars_result WriteShortest(char* first, char* last, float value);

// The portable versions themselves, whatever the standard library has (the tests hold them to it).
namespace portable {
std::from_chars_result Read(const char* first, const char* last, double& value, std::chars_format format);
std::from_chars_result Read(const char* first, const char* last, float& value, std::chars_format format);
std::to_chars_result WriteShortest(char* first, char* last, float value);
}  // namespace portable

}  // namespace engine::decimal
