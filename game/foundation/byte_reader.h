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
    // From the UTF-8 bytes of a text, a byte buffer or a text resource. A leading
    // byte order mark is dropped so that it does not end up in the first key.
    explicit ByteReader(std::string_view bytes);
    explicit ByteReader(const engine::TextAsset& asset) : ByteReader(asset.text) {}

    bool canRead() const { return mOffset < mBuffer.size(); }

    // The next line up to LF or CR, or nothing at the end. With skipEmptyLines the
    // bytes below 0x20 before the line are skipped first.
    std::optional<std::string> ReadLine(bool skipEmptyLines = true);

    // Every "key = value" entry; a later key replaces an earlier one.
    std::unordered_map<std::string, std::string> ReadDictionary();

private:
    std::string mBuffer;
    size_t mOffset = 0;
};

}  // namespace game
