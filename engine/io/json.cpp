#include "engine/io/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/sys/float_text.h"

namespace engine::json {

std::optional<Json> Parse(std::string_view text, std::string* error) {
    try {
        return Json::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

namespace text {

namespace {

// Length of the well-formed UTF-8 sequence starting at p (a byte of 0x80 or
// more), 0 when it is not one: overlong forms, surrogates and values past
// U+10FFFF are not.
size_t Utf8Sequence(const unsigned char* p, const unsigned char* end) {
    unsigned char c = *p;
    size_t len = 0;
    uint32_t cp = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, 0xF5 and up would pass U+10FFFF, and 0x80 to
    // 0xBF are continuation bytes, so none of them may lead.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past end on a cut-off sequence.
    if (static_cast<size_t>(end - p) < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return len;
}

}  // namespace

void AppendString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Where to cut out back to if a bad byte turns up after part of the string is written.
    const size_t start = out.size();
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    // Start of the run not yet copied; bytes that need no escape, valid UTF-8 included, go out in
    // one append.
    const auto* plain = p;
    while (p < end) {
        unsigned char c = *p;
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++p;
            continue;
        }
        if (c >= 0x80) {
            size_t len = Utf8Sequence(p, end);
            if (len == 0) {
                // The library's own replacement of bad bytes, so that both writers agree.
                out.resize(start);
                out += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
                return;
            }
            p += len;
            continue;
        }
        out.append(reinterpret_cast<const char*>(plain), static_cast<size_t>(p - plain));
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                const char u[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                out.append(u, sizeof u);
            }
        }
        plain = ++p;
    }
    out.append(reinterpret_cast<const char*>(plain), static_cast<size_t>(p - plain));
    out += '"';
}

void AppendDouble(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[64];
    // The result is not zero-terminated, so the returned end bounds the append.
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, end);
}

void AppendFloat(std::string& out, float f) {
    // As the document writer converts a float: its shortest text read back as a
    // double, and 0 for a value that is not finite.
    double d = 0;
    if (std::isfinite(f)) d = std::strtod(ShortestFloat(f).c_str(), nullptr);
    AppendDouble(out, d);
}

}  // namespace text

std::string FloatShortest(float f) {
    if (!std::isfinite(f)) return "0";
    return ShortestFloat(f);
}

}  // namespace engine::json
