#include "engine/sys/date_time.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace engine {
namespace {

// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t unixDays = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return unixDays + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// The longest text of one field of a pattern ("yyyyyyyyyyyyyyyyyyyy" gives no more).
constexpr size_t kMaxField = 15;

// value (not negative) in at least width digits, leading zeros added, then
// cut to its first keep characters.
void AppendPadded(std::string& out, int value, size_t width, size_t keep) {
    char digits[16];
    size_t len = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    size_t zeros = width > len ? width - len : 0;
    for (size_t k = 0; k < zeros + len && k < keep; ++k) out += k < zeros ? '0' : digits[k - zeros];
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return {days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
            minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
            millisecond * TimeSpan::TicksPerMillisecond};
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(Ticks / TimeSpan::TicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(Ticks / TimeSpan::TicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(Ticks / TimeSpan::TicksPerDay, y, m, d);
    return d;
}
int DateTime::DayOfYear() const {
    return static_cast<int>((Ticks - FromParts(Year(), 1, 1).Ticks) / TimeSpan::TicksPerDay) + 1;
}

namespace {

// Reads the fields of a date text in one pass, with the rules of scanf's
// "%d-%d-%d %d:%d:%d" ('/' read as '-', 'T' as a space): a number may follow
// blanks and a sign, the separators must follow at once, and reading stops at
// the first field that is missing.
class DateFields {
public:
    explicit DateFields(std::string_view text) : text_(text) {}

    // How many of the fields were read, into values in order.
    int Read(int (&values)[6]) {
        static constexpr char kBefore[6] = {0, '-', '-', ' ', ':', ':'};
        for (int n = 0; n < 6; ++n) {
            if (kBefore[n] == ' ') SkipBlanks();
            else if (kBefore[n] && !Take(kBefore[n])) return n;
            if (!Number(values[n])) return n;
        }
        return 6;
    }

private:
    char Peek() const {
        if (at_ >= text_.size()) return '\0';
        char c = text_[at_];
        return c == '/' ? '-' : c == 'T' ? ' ' : c;
    }
    static bool Blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    void SkipBlanks() {
        while (Blank(Peek())) ++at_;
    }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at_;
        return true;
    }
    bool Number(int& out) {
        SkipBlanks();
        bool negative = Peek() == '-';
        if (negative || Peek() == '+') ++at_;
        if (Peek() < '0' || Peek() > '9') return false;
        long long value = 0;
        for (char c = Peek(); c >= '0' && c <= '9'; c = Peek()) {
            // Anything this long is out of every field's range; it stays so.
            if (value < 100000000) value = value * 10 + (c - '0');
            ++at_;
        }
        out = static_cast<int>(negative ? -value : value);
        return true;
    }

    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

namespace {
std::optional<DateTime> ParseFields(std::string_view text);
}  // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // The rules read the same few stored dates every frame: the last texts read
    // and what they gave are kept.
    struct Kept {
        std::string text;
        std::optional<DateTime> parsed;
    };
    constexpr size_t kKept = 4;
    thread_local std::array<Kept, kKept> kept;
    thread_local size_t next = 0;
    for (const Kept& k : kept)
        if (!k.text.empty() && k.text == text) return k.parsed;
    std::optional<DateTime> parsed = ParseFields(text);
    if (!text.empty() && text.size() <= 32) {
        kept[next] = {std::string(text), parsed};
        next = (next + 1) % kKept;
    }
    return parsed;
}

namespace {
std::optional<DateTime> ParseFields(std::string_view text) {
    int f[6] = {0, 0, 0, 0, 0, 0};
    int n = DateFields(text).Read(f);
    if (n != 3 && n != 6) return std::nullopt;
    const int y = f[0], mo = f[1], d = f[2], h = f[3], mi = f[4], s = f[5];
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    DateTime dt = DateTime::FromParts(y, mo, d, h, mi, s);
    if (dt.Day() != d) return std::nullopt;  // 2023-02-30 and the like
    return dt;
}
}  // namespace

std::string DateTime::ToString(std::string_view pattern) const {
    int y, mo, d;
    CivilFromDays(Ticks / TimeSpan::TicksPerDay, y, mo, d);
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t i = 0;
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        return n;
    };
    while (i < pattern.size()) {
        char c = pattern[i];
        size_t n = run(c);
        int value = -1;
        switch (c) {
            case 'y': value = y; break;
            case 'M': value = mo; break;
            case 'd': value = d; break;
            case 'H': value = Hour(); break;
            case 'm': value = Minute(); break;
            case 's': value = Second(); break;
            case 'f': value = Millisecond(); break;
            default: break;
        }
        if (value < 0) {
            out.append(pattern.substr(i, n));
        } else if (c == 'f') {
            AppendPadded(out, value, 3, std::min<size_t>(n, 3));
        } else {
            AppendPadded(out, value, n, kMaxField);
        }
        i += n;
    }
    return out;
}

}  // namespace engine
