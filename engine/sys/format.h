#pragma once
// Composite format strings in the platform's style: "{0}", "{1:0.00}", "{0:00}",
// "{0:D2}", "{0:yyyy-MM-dd}". Each argument is turned into a FormatArg first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DateTime;

// Widths, precisions and digit counts of a specifier above this are taken as
// this: a format text can come from a download, and "{0:D20000000}" must not
// cost megabytes or minutes.
inline constexpr int kMaxFormatDigits = 100;

// One boxed argument of a composite format.
class FormatArg {
public:
    enum class Kind { Text, Int, Float, Double, Bool, Date };

    FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    FormatArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
    FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
    FormatArg(bool b) : kind_(Kind::Bool), int_(b) {}
    FormatArg(int v) : kind_(Kind::Int), int_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Int), int_(v) {}
    FormatArg(long v) : kind_(Kind::Int), int_(v) {}
    FormatArg(long long v) : kind_(Kind::Int), int_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Int), int_(static_cast<int64_t>(v)) {}
    FormatArg(unsigned long long v) : kind_(Kind::Int), int_(static_cast<int64_t>(v)) {}
    FormatArg(float v) : kind_(Kind::Float), double_(v) {}
    FormatArg(double v) : kind_(Kind::Double), double_(v) {}
    FormatArg(const DateTime& d);

    // The argument written with a format specifier (the part after ':'), or its
    // default text when the specifier is empty.
    std::string Write(std::string_view spec) const;

private:
    Kind kind_;
    std::string text_;
    int64_t int_ = 0;
    double double_ = 0;
};

// Replaces every "{N}" or "{N:spec}" with argument N. "{{" and "}}" are literal
// braces. A placeholder naming a missing argument is left as written.
std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatArgs(format, std::vector<FormatArg>{FormatArg(args)...});
}

// Default texts of numbers as the platform writes them: a float with up to 7
// significant digits, a double with up to 15, no trailing zeros, exponent
// form "1E-05" / "1.234568E+07" outside the plain range.
std::string FloatText(float v);
std::string DoubleText(double v);

// Custom numeric format such as "0.00", "00", "0.0", "#0.##": the count of
// zeros after the point fixes the decimals (rounded half away from zero), the
// zeros before it the minimum integer digits.
std::string NumberText(double v, std::string_view pattern);

// Numbers typed on a command line or in a script: the whole text must be the
// number. A finite decimal ("1.5", "-2", "1e3")...
bool ParseDouble(const std::string& text, double& out);
// ...or digits only (no sign, no space), within 64 bits.
bool ParseUnsigned(const std::string& text, uint64_t& out);

}  // namespace engine
