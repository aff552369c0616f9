#pragma once
// Checks of an 18-character national identity number: 17 digits, the last
// character a check digit (0-9 or X) computed from the others (ISO 7064
// MOD 11-2), digits 7 to 14 a valid birth date.
#include <optional>
#include <string>
#include <string_view>

#include "engine/sys/date_time.h"

namespace devservices {

struct IdCardNumber {
    std::string text;  // as given, with a lower-case x made upper-case
    int birthYear = 0, birthMonth = 0, birthDay = 0;
};

// The check character that belongs to the first 17 digits.
char IdCardCheckCharacter(std::string_view first17);

// Nothing when the number is malformed, its check character is wrong or its birth
// date is not a real date or lies after today.
std::optional<IdCardNumber> ParseIdCard(std::string_view text, engine::DateTime today);

// Full years from the birth date to today (a birthday counts on its day).
int AgeOn(const IdCardNumber& card, engine::DateTime today);

}  // namespace devservices
