/*
 * Turns a float into the shortest text that strtof reads back unchanged, for libc++ before 15
 * only. to_chars finds the fewest digits in scientific notation, prints them again in fixed
 * notation, and Copy places the chosen text in the caller's range without a terminating NUL.
 */
#include "shims/WebCharconv.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
_LIBCPP_BEGIN_NAMESPACE_STD

namespace {
to_chars_result Copy(const std::string& text, char* first, char* last) {
    // When the text does not fit, nothing is written.
    if (static_cast<size_t>(last - first) < text.size()) return {last, errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc()};
}

std::string Printed(const char* format, int precision, float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, precision, static_cast<double>(value));
    return buf;
}
}  // namespace

to_chars_result to_chars(char* first, char* last, float value) {
    if (std::isnan(value)) return Copy(std::signbit(value) ? "-nan" : "nan", first, last);
    if (std::isinf(value)) return Copy(value < 0 ? "-inf" : "inf", first, last);
    // The fewest significant digits that read back exactly (9 always do).
    int digits = 1;
    std::string scientific;
    for (; digits <= 9; ++digits) {
        scientific = Printed("%.*e", digits - 1, value);
        if (std::strtof(scientific.c_str(), nullptr) == value) break;
    }
    // The same digits in fixed notation: as many decimals as the last
    // significant digit needs.
    int exponent = value == 0 ? 0 : std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // 1234.5 is 1.2345e+03: five digits and exponent 3 leave one decimal. 1e10 needs none, but its
    // 11 fixed characters lose to the five of 1e+10.
    int decimals = std::max(0, digits - 1 - exponent);
    std::string fixed = Printed("%.*f", decimals, value);
    if (std::strtof(fixed.c_str(), nullptr) != value) fixed.clear();
    if (!fixed.empty() && fixed.size() <= scientific.size()) return Copy(fixed, first, last);
    return Copy(scientific, first, last);
}

_LIBCPP_END_NAMESPACE_STD
#endif
