#pragma once
// What the real-name form accepts: a name written in Chinese characters, with
// the middle dot "·" between the parts of a transcribed name, and an 18-place
// identity card number, 17 digits and a check character (a digit or X) that
// fits them (ISO 7064 MOD 11-2). Values that pass hold nothing a form body
// would have to escape, so they travel on the wire as the text the player typed.
#include <string>
#include <string_view>

namespace game {

class IdFormCheck {
public:
    static constexpr size_t kMinNameCharacters = 2;
    static constexpr size_t kMaxNameCharacters = 20;

    static bool IsName(std::string_view name);
    // Upper-case X only; see NormalizeIdCard for what a player may type.
    static bool IsIdCard(std::string_view card);
    // 17 digits and a digit or X, whatever the check character says.
    static bool IsIdCardShape(std::string_view card);
    // The check character that belongs to 17 digits.
    static char CheckCharacter(std::string_view first17);
    // Surrounding spaces dropped and a lower-case x made upper-case.
    static std::string NormalizeIdCard(std::string_view card);
    static std::string TrimName(std::string_view name);
};

}  // namespace game
