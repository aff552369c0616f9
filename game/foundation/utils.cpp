/*
 * Stateless helpers for random rolls, delayed calls, display text and time arithmetic. The text
 * helpers turn amounts, money, nicknames and durations into short strings: a duration is first
 * written by FormatSpan, then split at its colons to receive its units, and nicknames are measured
 * in UTF-8 sequences so that no character is cut in half. The time helpers work on the tick counts
 * of engine::DateTime or hand over to GameTime.
 */
#include "game/foundation/utils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "engine/sys/clock.h"
#include "engine/sys/float_text.h"
#include "engine/sys/format.h"
#include "engine/sys/random.h"
#include "game/foundation/game_time.h"

namespace game {
namespace {

// Length in bytes of the UTF-8 sequence that starts with lead (1 for a stray byte).
size_t Utf8Length(unsigned char lead) {
    // Tested from the highest lead down; continuation bytes and values from 0xF8 up count as 1, so
    // a walk over malformed text still advances.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Writes a time span with a custom pattern of the letters d, h, m, s (one or two of
// each), backslash escapes and quoted literals. Without a day field the hours
// field carries the whole hours, so a span of a day or more keeps its days.
std::string FormatSpan(int64_t totalSeconds, std::string_view format) {
    // For 90061 seconds, "h:m:s" gives "25:1:1" while "d:hh:mm" gives "1:01:01".
    bool hasDays = format.find('d') != std::string_view::npos;
    int64_t days = totalSeconds / 86400;
    int64_t hours = hasDays ? (totalSeconds / 3600) % 24 : totalSeconds / 3600;
    int64_t minutes = (totalSeconds / 60) % 60;
    int64_t seconds = totalSeconds % 60;
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '\\' && i + 1 < format.size()) {
            out += format[i + 1];
            i += 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) close = format.size();
            out.append(format.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        // Stays -1 for a character that is no field, which is then copied as it stands. This
        // relies on totalSeconds not being negative, which GetShortTimeFormat ensures by throwing
        // below 1.
        int64_t value = -1;
        switch (c) {
            case 'd':
                value = days;
                break;
            case 'h':
                value = hours;
                break;
            case 'm':
                value = minutes;
                break;
            case 's':
                value = seconds;
                break;
            default:
                break;
        }
        if (value < 0) {
            out.append(format.substr(i, run));
        } else {
            std::string digits = std::to_string(value);
            // The run length is a minimum width: "hh" writes 5 as "05" but 125 in full.
            if (digits.size() < run) out.append(run - digits.size(), '0');
            out += digits;
        }
        i += run;
    }
    return out;
}

}  // namespace

// prob is a percentage: the roll is one of 0 to 99, so 30 hits on 30 of them, 0 on none and 100 on
// all.
bool Utils::RandomResult(int prob) {
    return engine::Random::Range(0, 100) < prob;
}

bool Utils::RandomResult(float prob) {
    return engine::Random::Value() <= prob;
}

int Utils::RandomRange(int from, int to) {
    // uniform_int_distribution requires from <= to, so a reversed range returns from instead of
    // reaching it.
    if (to <= from) return from;
    return std::uniform_int_distribution<int>(from, to)(engine::Random::Generator());
}

// action is taken by value so that the coroutine still holds it after the wait.
engine::Routine Utils::DelayInvoke(std::function<void()> action, float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (action) action();
}

std::string Utils::GetString(float value) {
    struct Band {
        double from;
        const char* letter;
    };
    static constexpr Band bands[] = {{1e18, "G"}, {1e15, "P"}, {1e12, "T"},
                                     {1e9, "B"},  {1e6, "M"},  {1e3, "K"}};
    // The bands run from largest to smallest, so the first match is the right one: 2500000 gives
    // "2.5M". Values below 1000, negative ones included, match none and are written plainly.
    for (const Band& band : bands) {
        if (value >= band.from) {
            std::string number = engine::Format("{0:0.0}", static_cast<double>(value) / band.from);
            return engine::Format("{0}{1}", number, band.letter);
        }
    }
    return engine::FloatText(value);
}

std::string Utils::Rmb(float amount) {
    // Cut on the decimal text of the float (its shortest round-trip form), so that
    // 0.29f counts as 29 fen and not as the 28.99999... that its binary value holds.
    float a = std::fabs(amount);
    // Infinity and NaN have no digits to read, and the bound keeps fen below 1e17, well inside
    // int64_t.
    if (!std::isfinite(a) || a >= 1e15f) {
        double cut = std::floor(static_cast<double>(a) * 100.0) / 100.0;
        std::string out = engine::Format("{0:0.00}", cut);
        return amount < 0 ? "-" + out : out;
    }
    const std::string fixedText = engine::ShortestFloat(a, true);
    std::string_view text(fixedText);
    int64_t fen = 0;
    int decimals = -1;
    // Gathers digits until two decimals are in, so the rest is cut, not rounded: "12.345" stops at
    // 1234 fen. decimals stays -1 until the point is met.
    for (char c : text) {
        if (c == '.') {
            decimals = 0;
            continue;
        }
        if (decimals >= 2) break;
        fen = fen * 10 + (c - '0');
        if (decimals >= 0) ++decimals;
    }
    // Fills up missing decimals: "0.5" goes from 5 to 50 fen, and "7", without a point, from 7 to
    // 700.
    for (int d = decimals < 0 ? 0 : decimals; d < 2; ++d) fen *= 10;
    std::string out = engine::Format("{0:0.00}", static_cast<double>(fen) / 100.0);
    return amount < 0 ? "-" + out : out;
}

// Joins all digits wherever they stand, so "a12-3" gives 123 and a minus sign is lost. No digits,
// or a number too large for int, gives 0.
int Utils::GetPureNumberByString(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    int value = 0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return res.ec == std::errc() ? value : 0;
}

std::string Utils::SubNickName(std::string_view nickName) {
    size_t count = 0, cut = 0;
    for (size_t i = 0; i < nickName.size(); ++count) {
        // Byte offset of the eighth character. Names of up to seven characters are returned whole,
        // longer ones are cut to seven.
        if (count == 7) cut = i;
        i += Utf8Length(static_cast<unsigned char>(nickName[i]));
    }
    if (count < 8) return std::string(nickName);
    return std::string(nickName.substr(0, cut));
}

std::string Utils::GetShortTimeFormat(int64_t totalSecondCount, std::string_view format,
                                      bool IgnoreZero) {
    if (totalSecondCount < 1) throw std::invalid_argument("second need >=1");
    static constexpr const char* units[] = {"小时", "分钟", "秒"};
    std::string text = FormatSpan(totalSecondCount, format);
    std::string out;
    size_t index = 0, start = 0;
    while (true) {
        size_t colon = text.find(':', start);
        std::string part = text.substr(start, colon == std::string::npos ? colon : colon - start);
        // Only a bare "0" is dropped, not "00". Units go by position, so the pattern must run
        // hours, minutes, seconds, and index advances past dropped parts too: 3605 seconds as
        // "h:m:s" gives 1小时5秒.
        if (!(IgnoreZero && part == "0")) {
            out += part;
            if (index < 3) out += units[index];
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
        ++index;
    }
    return out;
}

float Utils::Angle(glm::vec2 from, glm::vec2 to) {
    // Degrees counter-clockwise from the positive x axis, with negative results moved up a turn:
    // straight down is 270, not -90.
    glm::vec2 d = to - from;
    float angle = std::atan2(d.y, d.x) * 57.29578f;
    if (angle < 0) angle += 360.f;
    return angle;
}

int64_t Utils::GetTimeStamp(engine::DateTime local) {
    // The epoch is shifted into local time so that the offset cancels out: at +8 hours, local
    // 08:00:01 on 1 January 1970 gives 1000 milliseconds.
    engine::DateTime epochLocal =
        engine::DateTime{engine::DateTime::UnixEpochTicks} + engine::Clock::LocalOffset();
    return (local.Ticks - epochLocal.Ticks) / engine::TimeSpan::TicksPerMillisecond;
}

double Utils::GetNowGreenwichTotalSeconds() {
    return (engine::Clock::Now() - engine::DateTime{engine::DateTime::UnixEpochTicks})
        .TotalSeconds();
}

double Utils::DateDiffDay(engine::DateTime a, engine::DateTime b) {
    return (a - b).TotalDays();
}

int64_t Utils::DateDiffSecond(engine::DateTime a, engine::DateTime b) {
    // Signed and cut toward zero: 1.9 seconds gives 1, -1.9 gives -1.
    return (a - b).Ticks / engine::TimeSpan::TicksPerSecond;
}

std::string TimeUtils::GetCountDownTime(int seconds) {
    // Hours are not wrapped at a day: 90000 seconds gives "25:00:00".
    return engine::Format("{0:00}:{1:00}:{2:00}", seconds / 3600, seconds % 3600 / 60,
                          seconds % 60);
}

bool TimeUtils::IsDailyFirst(int64_t ticks) { return GameTime::IsNewDay(ticks); }

int64_t MyMath::CeilToLong(double value) {
    return static_cast<int64_t>(std::ceil(value));
}

}  // namespace game
