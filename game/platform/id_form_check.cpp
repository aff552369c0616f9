/*
 * Checks and tidies typed names and card numbers without keeping any state. A name is decoded one
 * UTF-8 code point at a time, and the scan remembers only whether the last one was a dot. A card
 * number must first have the right shape, and only then is its last place compared with the
 * computed check character. The checks accept neither outer spaces nor a lower-case x, so raw
 * input has to go through TrimName or NormalizeIdCard first.
 */
#include "game/platform/id_form_check.h"

#include <cstdint>
#include <optional>

namespace game {
namespace {

constexpr char32_t kMiddleDot = 0x00B7;

// The next code point of well-formed UTF-8 (no overlong forms, no surrogates).
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    // Drops the length marker from the lead byte: for three bytes the mask is 0x7F >> 3 = 0x0F, so
    // 0xE5 contributes 5.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest value allowed for each length, indexed by length. The bytes C0 80 decode to 0,
    // which is below 0x80, so they are refused as overlong.
    constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += length;
    return cp;
}

// The CJK unified ideographs, their extensions and the compatibility ideographs.
bool IsChineseCharacter(char32_t cp) {
    return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0x20000 && cp <= 0x2EBEF) || (cp >= 0x30000 && cp <= 0x3134F);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

bool IdFormCheck::IsName(std::string_view name) {
    size_t characters = 0;
    bool lastWasDot = true;  // a dot may not open the name
    for (size_t i = 0; i < name.size();) {
        std::optional<char32_t> cp = NextCodePoint(name, i);
        if (!cp) return false;
        if (*cp == kMiddleDot) {
            if (lastWasDot) return false;  // nor follow another dot
            lastWasDot = true;
        } else if (IsChineseCharacter(*cp)) {
            lastWasDot = false;
        } else {
            return false;
        }
        ++characters;
    }
    // Counts code points, dots included, not bytes. A closing dot fails here, and so does an empty
    // name, because lastWasDot starts out true.
    return !lastWasDot && characters >= kMinNameCharacters && characters <= kMaxNameCharacters;
}

// Needs digits only, since another character could push the index outside kCheck. A 1 followed by
// sixteen zeros sums to 7, and kCheck[7] is '5'.
char IdFormCheck::CheckCharacter(std::string_view first17) {
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[] = "10X98765432";
    int sum = 0;
    for (size_t i = 0; i < 17 && i < first17.size(); ++i) sum += (first17[i] - '0') * kWeights[i];
    return kCheck[sum % 11];
}

bool IdFormCheck::IsIdCardShape(std::string_view card) {
    if (card.size() != 18) return false;
    for (size_t i = 0; i < 17; ++i)
        if (card[i] < '0' || card[i] > '9') return false;
    return (card[17] >= '0' && card[17] <= '9') || card[17] == 'X';
}

bool IdFormCheck::IsIdCard(std::string_view card) {
    // The shape test must stay first: it guarantees that card[17] exists and that the sum sees
    // digits only.
    return IsIdCardShape(card) && card[17] == CheckCharacter(card.substr(0, 17));
}

std::string IdFormCheck::NormalizeIdCard(std::string_view card) {
    std::string out(Trim(card));
    if (!out.empty() && out.back() == 'x') out.back() = 'X';
    return out;
}

std::string IdFormCheck::TrimName(std::string_view name) {
    return std::string(Trim(name));
}

}  // namespace game
