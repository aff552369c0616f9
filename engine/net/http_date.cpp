/*
 * Writes a universal time as fixed-width HTTP date text and reads the same form back, both through
 * one pair of English name tables, so the names do not depend on the locale. Reading checks the
 * length first, which lets the later fixed positions be read without bounds checks.
 */
#include "engine/net/http_date.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace engine {
namespace {

constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string HttpDate(DateTime utc) {
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.DayOfWeek()], utc.Day(),
                  kMonths[utc.Month() - 1], utc.Year(), utc.Hour(), utc.Minute(), utc.Second());
    return text;
}

std::optional<DateTime> ParseHttpDate(std::string_view text) {
    // "Www, DD Mon YYYY HH:MM:SS GMT"
    if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT") return std::nullopt;
    auto number = [&](size_t at, size_t length, int& out) {
        out = 0;
        for (size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    // The numbers stay unset until number() fills them; the || chain below returns on the first
    // failure, so the range check sees only filled values.
    int day, year, hour, minute, second, month = 0;
    while (month < 12 && text.substr(8, 3) != kMonths[static_cast<size_t>(month)]) ++month;
    if (month == 12 || !number(5, 2, day) || !number(12, 4, year) || !number(17, 2, hour) ||
        !number(20, 2, minute) || !number(23, 2, second) || text[7] != ' ' || text[11] != ' ' ||
        text[16] != ' ' || text[19] != ':' || text[22] != ':')
        return std::nullopt;
    // Second 60 is a leap second: it is accepted here and stored as 59, so 23:59:60 gives
    // 23:59:59.
    if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1970) return std::nullopt;
    return DateTime::FromParts(year, month + 1, day, hour, minute, std::min(second, 59));
}

}  // namespace engine
