#pragma once
// Line reader of the string table text: "key = value" lines, "//" comments,
// control bytes before a line skipped, "\n" in a value turned into a line feed.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/io/resources.h"

namespace game {

class ByteReader {
public:
    // The longest entry line taken, in bytes: a longer one (a damaged or hostile
    // download) is skipped with an error line rather than held in memory.
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    // From the UTF-8 bytes of a text, a byte buffer or a text resource. A leading
    // byte order mark is dropped so that it does not end up in the first key.
    explicit ByteReader(std::string_view bytes);
    explicit ByteReader(const engine::TextAsset& asset) : ByteReader(asset.text) {}

    bool canRead() const { return mOffset < mBuffer.size(); }

    // The next line up to LF or CR, or nothing at the end. With skipEmptyLines the
    // bytes below 0x20 before the line are skipped first.
    std::optional<std::string> ReadLine(bool skipEmptyLines = true);

    // Every "key = value" entry; a later key replaces an earlier one. Lines
    // longer than kMaxLineBytes are skipped (logged).
    std::unordered_map<std::string, std::string> ReadDictionary();

private:
    // The bounds of the next line, as ReadLine finds it; nothing at the end.
    std::optional<std::string_view> NextLine(bool skipEmptyLines);

    std::string mBuffer;
    size_t mOffset = 0;
};

}  // namespace game
