#include "engine/sys/float_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace float_text {
namespace {

// p significant digits of a decimal number and the power of ten of the first.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

bool ReadsBack(const Decimal& d, float value) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    text += "e" + std::to_string(d.exponent);
    return std::strtof(text.c_str(), nullptr) == value;
}

double ValueOf(const Decimal& d) {
    std::string text = "0." + d.digits + "e" + std::to_string(d.exponent + 1);
    return std::strtod(text.c_str(), nullptr);
}

// The same number of digits, one unit of the last digit up or down.
Decimal Step(Decimal d, int by) {
    int i = static_cast<int>(d.digits.size()) - 1;
    for (; i >= 0; --i) {
        int digit = d.digits[i] - '0' + by;
        if (digit >= 0 && digit <= 9) {
            d.digits[i] = static_cast<char>('0' + digit);
            break;
        }
        d.digits[i] = by > 0 ? '0' : '9';
    }
    if (i < 0) {
        // 99..9 + 1 = 100..0 (one power up); 10..0 - 1 = 99..9 (one power down).
        if (by > 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.exponent;
        }
    } else if (d.digits[0] == '0') {
        d.digits.erase(d.digits.begin());
        d.digits.push_back('9');
        --d.exponent;
    }
    return d;
}

// The fewest digits that read back as the value; of two with as few digits,
// the nearer to it. The correctly rounded candidate is the nearest; its
// neighbour on the other side of the value can read back where the
// candidate does not (just above a power of two the gap below is narrower).
Decimal Shortest(float value) {
    const double exact = value;
    for (int p = 1; p <= 9; ++p) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, exact);
        Decimal d;
        std::string_view text(buf);
        for (char c : text.substr(0, text.find('e')))
            if (c != '.') d.digits += c;
        d.exponent = std::atoi(buf + text.find('e') + 1);
        if (ReadsBack(d, value)) return d;
        Decimal other = Step(d, ValueOf(d) > exact ? -1 : 1);
        if (other.digits.size() == d.digits.size() && ReadsBack(other, value)) return other;
    }
    return {};  // not reached: nine digits always read back
}

std::string Scientific(const Decimal& d) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    char exp[8];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + exp;
}

std::string Fixed(const Decimal& d, float value) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= n - 1) {
        // Only an integer part: the float's exact value, as the standard library writes it.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(value)));
        return buf;
    }
    if (d.exponent >= 0) return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
    return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
}

}  // namespace

std::string Portable(float value, bool fixed) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    Decimal d = Shortest(std::fabs(value));
    std::string plain = Fixed(d, value);
    if (fixed) return sign + plain;
    std::string scientific = Scientific(d);
    return sign + (scientific.size() < plain.size() ? scientific : plain);
}

namespace {

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    std::string text(first, last);
    const char* s = text.c_str();
    // from_chars takes an optional '-' and then digits, '.', "inf" or "nan";
    // strtod would also take spaces, '+' and hexadecimal.
    const char* body = s + (*s == '-' ? 1 : 0);
    bool starts = std::isdigit(static_cast<unsigned char>(*body)) || *body == '.' ||
                  std::tolower(static_cast<unsigned char>(*body)) == 'i' ||
                  std::tolower(static_cast<unsigned char>(*body)) == 'n';
    bool hex = body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
    if (!starts) return {first, std::errc::invalid_argument};
    if (hex) {
        // "0x1p3" reads as the 0 before the x.
        value = static_cast<T>(*s == '-' ? -0.0 : 0.0);
        return {first + (body - s) + 1, std::errc()};
    }
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>) parsed = std::strtof(s, &end);
    else parsed = std::strtod(s, &end);
    if (end == s) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - s);
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::from_chars_result PortableRead(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}
std::from_chars_result PortableRead(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

}  // namespace float_text

#if defined(__EMSCRIPTEN__)
std::from_chars_result ReadFloat(const char* first, const char* last, float& value) {
    return float_text::PortableRead(first, last, value);
}
std::from_chars_result ReadFloat(const char* first, const char* last, double& value) {
    return float_text::PortableRead(first, last, value);
}
#else
std::from_chars_result ReadFloat(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result ReadFloat(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#endif

std::string ShortestFloat(float value, bool fixed) {
#if defined(__EMSCRIPTEN__)
    return float_text::Portable(value, fixed);
#else
    char buf[64];
    auto r = fixed ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
#endif
}

}  // namespace engine
