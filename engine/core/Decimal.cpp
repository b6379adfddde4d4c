/*
 * Reads and writes floating-point decimals through std::from_chars and std::to_chars, or through
 * the versions in `portable` where the library does not announce those forms. The portable reader
 * first scans for the longest decimal and hands just that text to strtod or strtof. The portable
 * writer raises the precision until the text reads back as the same float, then lays the digits
 * out both plainly and with an exponent and keeps the shorter.
 */
#include "engine/core/Decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine::decimal {
namespace portable {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the longest decimal at `first`, or `first` when there is none.
const char* ScanDecimal(const char* first, const char* last, std::chars_format format) {
    // `p` moves past a part only once that part is complete, so a broken tail is left unread:
    // "1.5e+" ends after "1.5". A leading '+', a space or "inf" matches nothing, while "5." and
    // ".5" both count as decimals.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const char* digits = p;
    while (p != last && IsDigit(*p)) ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = p + 1;
        const char* q = fraction;
        while (q != last && IsDigit(*q)) ++q;
        if (any || q != fraction) {
            any = true;
            p = q;
        }
    }
    if (!any) return first;
    if (format != std::chars_format::fixed && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q != last && IsDigit(*q)) ++q;
        if (q != exponent) p = q;
    }
    return p;
}

template <class T, class Parse>
std::from_chars_result ReadWith(const char* first, const char* last, T& value, std::chars_format format,
                                Parse parse) {
    const char* end = ScanDecimal(first, last, format);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtod needs a terminating null, which the range need not have. The copy also keeps it from
    // reading further than the scan: of "0x10" it sees just "0".
    const std::string text(first, end);
    errno = 0;
    const T parsed = parse(text.c_str());
    // ERANGE may also come with a subnormal result, which the type can hold, so only an infinity
    // or a zero counts as out of range. errno is cleared beforehand because a successful strtod
    // leaves an old value there.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc{}};
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

}  // namespace

std::from_chars_result Read(const char* first, const char* last, double& value, std::chars_format format) {
    return ReadWith(first, last, value, format, [](const char* s) { return std::strtod(s, nullptr); });
}

std::from_chars_result Read(const char* first, const char* last, float& value, std::chars_format format) {
    return ReadWith(first, last, value, format, [](const char* s) { return std::strtof(s, nullptr); });
}

std::to_chars_result WriteShortest(char* first, char* last, float value) {
    // signbit, unlike a comparison with 0, also sees the sign of negative zero, which is written
    // "-0".
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + "0");
    // The fewest significant digits that read back as the same float.
    char buffer[48];
    // Nine significant digits identify any float, so the buffer reads back correctly even when the
    // loop runs to its end.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(std::fabs(value)));
        if (std::strtof(buffer, nullptr) == std::fabs(value)) break;
    }
    const char* e = std::strchr(buffer, 'e');
    std::string digits;
    for (const char* p = buffer; p != e; ++p)
        if (*p != '.') digits += *p;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(e + 1);
    // For 1234.5 the buffer holds "1.2345e+03": `digits` is "12345", `exponent` 3 and `n` 5. The
    // point then goes after the fourth digit.
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char exponentText[16];  // room for any int, though a float's exponent has at most two digits
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exponentText;

    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number: as the exact integer, the nearest of the texts of this length.
        char whole[48];
        // Padding the digits with zeros would miss the exact value: 2^27 has the shortest digits
        // 13421773 and would become 134217730, where this prints 134217728.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = whole;
    } else if (exponent >= 0)
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<size_t>(exponent + 1));
    else
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    // A tie goes to the plain form: 10000 stays plain against "1e+04", while 100000 becomes
    // "1e+05".
    return Put(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

}  // namespace portable

// libstdc++ and newer libc++ announce their floating-point forms with this macro.
#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
std::from_chars_result Read(const char* first, const char* last, double& value, std::chars_format format) {
    return std::from_chars(first, last, value, format);
}
std::from_chars_result Read(const char* first, const char* last, float& value, std::chars_format format) {
    return std::from_chars(first, last, value, format);
}
std::to_chars_result WriteShortest(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
#else
std::from_chars_result Read(const char* first, const char* last, double& value, std::chars_format format) {
    return portable::Read(first, last, value, format);
}
std::from_chars_result Read(const char* first, const char* last, float& value, std::chars_format format) {
    return portable::Read(first, last, value, format);
}
std::to_chars_result WriteShortest(char* first, char* last, float value) {
    return portable::WriteShortest(first, last, value);
}
#endif

}  // namespace engine::decimal
