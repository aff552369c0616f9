/*
 * Reads and writes form-encoded bodies as ordered key and value pairs. ParseForm cuts at '&' and
 * '=' before it unescapes, so an escaped separator stays part of its key or value. FormEncode does
 * the reverse through FormEscape.
 */
#include "devservices/form.h"

namespace devservices {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both hex digits must be there: "%41" gives 'A', while "%4" at the end makes the
            // whole text invalid.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::optional<FormPairs> ParseForm(std::string_view body) {
    FormPairs pairs;
    if (body.empty()) return pairs;
    size_t start = 0;
    // The <= lets an empty last pair through, so "a=1&" is refused for its missing '='. Duplicate
    // keys are kept in order.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        // Only the first '=' separates: "a=b=c" gives key "a" and value "b=c".
        size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        std::optional<std::string> key = Unescape(pair.substr(0, eq));
        std::optional<std::string> value = Unescape(pair.substr(eq + 1));
        if (!key || !value) return std::nullopt;
        pairs.emplace_back(std::move(*key), std::move(*value));
        start = end + 1;
    }
    return pairs;
}

std::string FormEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 128 up give a kHex index of 0 to 15 after the shift.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string FormEncode(const FormPairs& pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        // Even an empty pair writes "=", so out is empty only before the first pair.
        if (!out.empty()) out.push_back('&');
        out += FormEscape(key) + "=" + FormEscape(value);
    }
    return out;
}

}  // namespace devservices
