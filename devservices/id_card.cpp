/*
 * Checks an 18-character identity card number and works out its holder's age. ParseIdCard tests
 * form, check character and birth date in that order, and AgeOn relies on the date it stored.
 */
#include "devservices/id_card.h"

namespace devservices {
namespace {

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, as it indexes the table; ParseIdCard tests that first.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

int Digits(std::string_view text) {
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

// Reads 17 characters that must already be known to be digits. A weighted sum of 24 leaves 2 after
// division by 11, which picks 'X'.
char IdCardCheckCharacter(std::string_view first17) {
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[] = "10X98765432";
    int sum = 0;
    for (size_t i = 0; i < 17; ++i) sum += (first17[i] - '0') * kWeights[i];
    return kCheck[sum % 11];
}

std::optional<IdCardNumber> ParseIdCard(std::string_view text, engine::DateTime today) {
    if (text.size() != 18) return std::nullopt;
    IdCardNumber card;
    card.text = std::string(text);
    if (card.text[17] == 'x') card.text[17] = 'X';
    for (size_t i = 0; i < 17; ++i)
        if (card.text[i] < '0' || card.text[i] > '9') return std::nullopt;
    if (IdCardCheckCharacter(card.text) != card.text[17]) return std::nullopt;

    card.birthYear = Digits(card.text.substr(6, 4));
    card.birthMonth = Digits(card.text.substr(10, 2));
    card.birthDay = Digits(card.text.substr(12, 2));
    if (card.birthYear < 1900 || card.birthMonth < 1 || card.birthMonth > 12 || card.birthDay < 1 ||
        card.birthDay > DaysInMonth(card.birthYear, card.birthMonth))
        return std::nullopt;
    // A birth date of today is still accepted.
    if (engine::DateTime::FromParts(card.birthYear, card.birthMonth, card.birthDay) > today.Date())
        return std::nullopt;
    return card;
}

int AgeOn(const IdCardNumber& card, engine::DateTime today) {
    int age = today.Year() - card.birthYear;
    // Someone born on 29 February 2000 is 17 on 28 February 2018 and 18 on 1 March.
    if (today.Month() < card.birthMonth ||
        (today.Month() == card.birthMonth && today.Day() < card.birthDay))
        --age;
    return age;
}

}  // namespace devservices
