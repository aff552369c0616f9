/*
 * Turns boxed arguments into text and fills them into composite format strings. FormatArgs splits
 * the format into literals and placeholders and asks each named argument to write itself; Write
 * picks the integer, real or date path by the stored kind. Standard letters are handled in IntText
 * and RealText, while other numeric specifiers end up in NumberText as digit patterns. Two strict
 * parsers for whole-text numbers complete it.
 */
#include "engine/sys/format.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/sys/date_time.h"

namespace engine {
namespace {

// "%.Ng" output turned into the platform's form: "1E-05", "1.234568E+07".
std::string GeneralText(double v, int digits) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    std::string s(buf);
    auto e = s.find('e');
    // Without an exponent the printf text is already right, except that a negative zero loses its
    // sign.
    if (e == std::string::npos) return s == "-0" ? "0" : s;
    std::string mant = s.substr(0, e);
    char sign = s[e + 1];
    // printf writes a sign and at least two exponent digits, so the parts sit at fixed offsets.
    // 12345678 with 7 digits gives "1.234568e+07", split into "1.234568", '+' and "07"; a
    // three-digit exponent such as "100" stays whole.
    std::string exp = s.substr(e + 2);
    while (exp.size() > 2 && exp[0] == '0') exp.erase(0, 1);
    return mant + "E" + sign + exp;
}

// The number after a standard format letter ("D8", "F2"), fallback when there is
// none. Format strings can come from downloaded texts, so the number saturates
// at kMaxFormatDigits instead of overflowing or asking for megabytes of zeros.
int SpecNumber(std::string_view spec, int fallback) {
    if (spec.size() < 2) return fallback;
    int n = 0;
    for (char c : spec.substr(1)) {
        // Stops at the first character that is no digit, so "Fx" gives 0 and not the fallback,
        // which is for a lone letter.
        if (c < '0' || c > '9') break;
        // Clamped at each digit: "D250" goes 2, 25, 100. As n stays at or below 100, the next step
        // is at most 1009 and cannot overflow.
        n = std::min(kMaxFormatDigits, n * 10 + (c - '0'));
    }
    return n;
}

std::string IntText(int64_t v, std::string_view spec) {
    if (spec.empty()) return std::to_string(v);
    if (spec[0] == 'D' || spec[0] == 'd') {
        size_t width = static_cast<size_t>(SpecNumber(spec, 0));
        // The magnitude as unsigned, so that the smallest int64 has one too.
        uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        std::string digits = std::to_string(magnitude);
        std::string out;
        out.reserve(std::max(width, digits.size()) + 1);
        if (v < 0) out += '-';
        // The width counts digits only, not the sign: -5 with "D3" becomes "-005".
        if (digits.size() < width) out.append(width - digits.size(), '0');
        out += digits;
        return out;
    }
    if (spec[0] == 'N' || spec[0] == 'F' || spec[0] == 'n' || spec[0] == 'f') {
        int decimals = SpecNumber(spec, 2);
        // An int64 needs at most 19 digits and a sign, so 64 bytes beside the decimals leave room
        // for the point and the terminator.
        char buf[64 + kMaxFormatDigits];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
        return buf;
    }
    // Anything else is read as a digit pattern, so 7 with "00" gives "07".
    return NumberText(static_cast<double>(v), spec);
}

std::string RealText(double v, bool isFloat, std::string_view spec) {
    // The float flag matters only here: 0.1f held as a double would show its conversion error with
    // 15 digits, while 7 digits give "0.1".
    if (spec.empty()) return isFloat ? FloatText(static_cast<float>(v)) : DoubleText(v);
    if (spec[0] == 'F' || spec[0] == 'f' || spec[0] == 'N' || spec[0] == 'n') {
        int decimals = SpecNumber(spec, 2);
        // Rewrites the letter as a pattern, "F2" as "0.00" and "F0" as "0", so that NumberText
        // does the rounding for both notations.
        std::string pattern(1, '0');
        if (decimals > 0) pattern.append(1, '.').append(static_cast<size_t>(decimals), '0');
        return NumberText(v, pattern);
    }
    // The cast drops the fraction toward zero, so 3.9 with "D2" becomes "03".
    if (spec[0] == 'D' || spec[0] == 'd') return IntText(static_cast<int64_t>(v), spec);
    return NumberText(v, spec);
}

}  // namespace

FormatArg::FormatArg(const DateTime& d) : kind_(Kind::Date), int_(d.Ticks) {}

// Text and Bool ignore the specifier. A date is rebuilt from its ticks, the only part of it that
// is stored.
std::string FormatArg::Write(std::string_view spec) const {
    switch (kind_) {
        case Kind::Text: return text_;
        case Kind::Bool: return int_ ? "True" : "False";
        case Kind::Int: return IntText(int_, spec);
        case Kind::Float: return RealText(double_, true, spec);
        case Kind::Double: return RealText(double_, false, spec);
        case Kind::Date:
            return DateTime{int_}.ToString(spec.empty() ? std::string_view("yyyy/M/d H:mm:ss") : spec);
    }
    return {};
}

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // Doubled braces are tested before placeholders, since "{{" would otherwise be taken as
        // the start of one.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t close = format.find('}', i);
            // An opening brace with no closing one ends the parsing, and the rest is copied as
            // written.
            if (close == std::string_view::npos) {
                out.append(format.substr(i));
                break;
            }
            std::string_view inner = format.substr(i + 1, close - i - 1);
            std::string_view index = inner, spec;
            // Split at the first colon only, so the colons inside a time specifier such as
            // "H:mm:ss" stay part of it.
            if (auto colon = inner.find(':'); colon != std::string_view::npos) {
                index = inner.substr(0, colon);
                spec = inner.substr(colon + 1);
            }
            // An alignment after a comma is cut off and has no effect: "{0,8:F2}" writes the same
            // as "{0:F2}".
            if (auto comma = index.find(','); comma != std::string_view::npos) index = index.substr(0, comma);
            // An empty index is not numeric, so "{}" stays in the text.
            bool numeric = !index.empty();
            size_t n = 0;
            for (char d : index) {
                if (d < '0' || d > '9') {
                    numeric = false;
                    break;
                }
                n = n * 10 + static_cast<size_t>(d - '0');
            }
            if (numeric && n < args.size()) {
                out += args[n].Write(spec);
            } else {
                out.append(format.substr(i, close - i + 1));
            }
            i = close + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::string FloatText(float v) { return GeneralText(static_cast<double>(v), 7); }
std::string DoubleText(double v) { return GeneralText(v, 15); }

std::string NumberText(double v, std::string_view pattern) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    size_t point = pattern.find('.');
    // Without a point, substr takes the whole pattern as the integer part. Characters other than
    // '0' and, after the point, '#' add nothing to the counts.
    std::string_view intPart = pattern.substr(0, point);
    std::string_view fracPart = point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    int minInt = 0, minFrac = 0, maxFrac = 0;
    for (char c : intPart) minInt += c == '0';
    for (char c : fracPart) {
        if (c == '0') ++minFrac, ++maxFrac;
        else if (c == '#') ++maxFrac;
    }
    minInt = std::min(minInt, kMaxFormatDigits);
    minFrac = std::min(minFrac, kMaxFormatDigits);
    maxFrac = std::min(maxFrac, kMaxFormatDigits);
    // Round half away from zero on the decimal value, as the platform does. Past
    // the precision of a double there is nothing left to round.
    double scale = std::pow(10.0, maxFrac);
    double a = std::fabs(v);
    double scaled = a * scale;
    // The small relative nudge lifts values that binary storage left just under a half: 1.005 *
    // 100 is 100.49999999999999, which floors to 101 with it and gives 1.01. With more than 15
    // decimals, or when scaling overflows, the value goes to printf unrounded.
    double r = maxFrac <= 15 && std::isfinite(scaled) ? std::floor(scaled + 0.5 + 1e-9 * scaled) / scale : a;
    // Room for the 309 integer digits of the largest double and the decimals.
    char buf[320 + kMaxFormatDigits];
    std::snprintf(buf, sizeof buf, "%.*f", maxFrac, r);
    std::string s(buf);
    std::string ip = s, fp;
    if (auto dot = s.find('.'); dot != std::string::npos) {
        ip = s.substr(0, dot);
        fp = s.substr(dot + 1);
    }
    while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    // A pattern with no zero before the point drops a lone integer zero: 0.5 with "#.##" gives
    // ".5".
    if (ip == "0" && minInt == 0) ip.clear();
    // Judged on the rounded digits, so -0.001 with "0.00" is written "0.00" without a sign.
    bool zero = ip.find_first_not_of('0') == std::string::npos &&
                fp.find_first_not_of('0') == std::string::npos;
    std::string out;
    out.reserve(ip.size() + fp.size() + static_cast<size_t>(minInt) + 2);
    if (v < 0 && !zero) out += '-';
    if (static_cast<int>(ip.size()) < minInt) out.append(static_cast<size_t>(minInt) - ip.size(), '0');
    out += ip;
    if (!fp.empty()) {
        out += '.';
        out += fp;
    }
    // Zero with a pattern such as "#" has lost all its digits by now and still needs one.
    if (out.empty()) out.push_back('0');
    return out;
}

bool ParseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // end must reach the full size, which also rejects an embedded null character. The errno test
    // catches values out of range, isfinite the words "inf" and "nan" that strtod accepts. out is
    // written even when the result is false.
    return !text.empty() && end == text.c_str() + text.size() && errno == 0 && std::isfinite(out);
}

bool ParseUnsigned(const std::string& text, uint64_t& out) {
    // strtoull itself would skip spaces and take a sign, turning "-1" into the largest 64-bit
    // value, so the first character must be a digit.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text.c_str(), &end, 10);
    return end == text.c_str() + text.size() && errno == 0;
}

}  // namespace engine
