/*
 * Splits a text buffer into lines and parses tables of key=value lines. NextLine moves mOffset
 * through mBuffer, and ReadLine and ReadDictionary build on it, so each read goes on where the
 * last one stopped. NextLine returns a view into mBuffer, while the other two return copies.
 */
#include "game/foundation/byte_reader.h"

#include <algorithm>

#include "engine/sys/log.h"

namespace game {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    // substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

// Trims ASCII white space, the no-break space and the ideographic space.
std::string_view Trim(std::string_view s) {
    auto leading = [](std::string_view t) -> size_t {
        if (t.empty()) return 0;
        unsigned char c = static_cast<unsigned char>(t[0]);
        if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
        if (StartsWith(t, "\xC2\xA0")) return 2;
        if (StartsWith(t, "\xE3\x80\x80")) return 3;
        return 0;
    };
    auto trailing = [](std::string_view t) -> size_t {
        if (t.empty()) return 0;
        unsigned char c = static_cast<unsigned char>(t.back());
        if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
        // The whole sequence has to match: A0 or 80 alone can end other UTF-8 characters, as in C3
        // A0, which must not be cut.
        if (t.size() >= 2 && t.substr(t.size() - 2) == "\xC2\xA0") return 2;
        if (t.size() >= 3 && t.substr(t.size() - 3) == "\xE3\x80\x80") return 3;
        return 0;
    };
    while (size_t n = leading(s)) s.remove_prefix(n);
    while (size_t n = trailing(s)) s.remove_suffix(n);
    return s;
}

std::string UnescapeNewlines(std::string_view s) {
    // Most values have no escape: one copy.
    if (s.find("\\n") == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Only this escape is known; any other backslash, including one at the very end, is kept.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

ByteReader::ByteReader(std::string_view bytes) : mBuffer(bytes) {
    // Steps over the UTF-8 byte order mark, which would otherwise become part of the first line.
    if (StartsWith(mBuffer, "\xEF\xBB\xBF")) mOffset = 3;
}

std::optional<std::string_view> ByteReader::NextLine(bool skipEmptyLines) {
    if (skipEmptyLines) {
        // Skips tabs and other control bytes as well as line breaks, but not spaces. Without the
        // cast, bytes from 0x80 up would be negative where char is signed and be skipped too.
        while (mOffset < mBuffer.size() && static_cast<unsigned char>(mBuffer[mOffset]) < 0x20)
            ++mOffset;
    }
    if (mOffset >= mBuffer.size()) return std::nullopt;
    // A plain scan: find_first_of looks each byte up in its set with a call.
    size_t end = mOffset;
    while (end < mBuffer.size() && mBuffer[end] != '\n' && mBuffer[end] != '\r') ++end;
    std::string_view line = std::string_view(mBuffer).substr(mOffset, end - mOffset);
    // Steps over one terminator only, so "\r\n" gives an extra empty line unless the next call
    // skips empty ones.
    mOffset = end + 1;
    return line;
}

std::optional<std::string> ByteReader::ReadLine(bool skipEmptyLines) {
    std::optional<std::string_view> line = NextLine(skipEmptyLines);
    if (!line) return std::nullopt;
    return std::string(*line);
}

std::unordered_map<std::string, std::string> ByteReader::ReadDictionary() {
    std::unordered_map<std::string, std::string> dic;
    // About one entry a line: the buckets are made once, not grown as it fills.
    dic.reserve(static_cast<size_t>(std::count(mBuffer.begin() + static_cast<std::ptrdiff_t>(mOffset), mBuffer.end(), '\n')) + 1);
    while (canRead()) {
        size_t at = mOffset;
        std::optional<std::string_view> line = NextLine(true);
        // The bytes left may all be line breaks, and then there is no line to give.
        if (!line) break;
        if (line->size() > kMaxLineBytes) {
            engine::Log::ErrorFormat("string table: the line at byte {0} is {1} bytes, more than the {2} a line may hold; skipped",
                                     at, line->size(), kMaxLineBytes);
            continue;
        }
        if (StartsWith(*line, "//")) continue;
        size_t eq = line->find('=');
        if (eq == std::string::npos || eq == 0) continue;
        // A run of '=' is one separator: "k==v" gives "v", while "k=a=b" gives "a=b". A line with
        // nothing after it is left out.
        size_t valueStart = line->find_first_not_of('=', eq);
        if (valueStart == std::string::npos) continue;
        // A repeated key keeps its last value. Trimming comes before unescaping, so an escaped
        // newline at either end of a value survives.
        dic.insert_or_assign(std::string(Trim(line->substr(0, eq))),
                             UnescapeNewlines(Trim(line->substr(valueStart))));
    }
    return dic;
}

}  // namespace game
