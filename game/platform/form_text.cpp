/*
 * Both encoders run the same joining loop and differ only in the function applied to keys and
 * values. Pairs come out in std::map order, whatever the order of insertion, so equal maps give
 * equal text, which a signature over that text relies on.
 */
#include "game/platform/form_text.h"

namespace game {
namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

template <class Write>
std::string JoinPairs(const std::map<std::string, std::string>& pairs, Write write) {
    std::string text;
    for (const auto& [key, value] : pairs) {
        if (!text.empty()) text += '&';
        text += write(key);
        text += '=';
        text += write(value);
    }
    return text;
}

}  // namespace

std::string FormEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Reading bytes as unsigned keeps c >> 4 within 0 to 15 for bytes above 0x7F. The byte 0x2F
    // becomes "%2F", and a space "%20", not "+".
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string FormEncode(const std::map<std::string, std::string>& pairs) {
    return JoinPairs(pairs, [](const std::string& s) { return FormEscape(s); });
}

std::string QueryText(const std::map<std::string, std::string>& pairs) {
    return JoinPairs(pairs, [](const std::string& s) { return s; });
}

}  // namespace game
