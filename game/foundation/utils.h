#pragma once
// Shared helpers for chance, number texts, names and dates used by every feature.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/sys/date_time.h"

namespace game {

class Utils {
public:
    // True when a uniform integer in [0, 100) is below prob (0 never, 100 always).
    static bool RandomResult(int prob);
    // True when a uniform float in [0, 1], both ends included, is at most prob.
    static bool RandomResult(float prob);
    // Uniform integer in [from, to], both ends included.
    static int RandomRange(int from, int to);
    // A routine that waits seconds of game time, then calls action; start it on a
    // component (StartRoutine), and it ends silently when that object goes first.
    static engine::Routine DelayInvoke(std::function<void()> action, float seconds);

    // Short number text: 1234 -> "1.2K", 2500000 -> "2.5M"; below 1000 the plain float text.
    static std::string GetString(float value);
    // Yuan amount cut toward zero to whole fen, two decimals: 1.239 -> "1.23", -0.5 -> "-0.50".
    static std::string Rmb(float amount);
    // The digits of text read as one integer ("item12" -> 12); 0 when none or out of range.
    static int GetPureNumberByString(std::string_view text);
    // The first 7 characters of a name of 8 or more characters, else the name.
    static std::string SubNickName(std::string_view nickName);
    // "1小时2分钟5秒" from a count of seconds and a time-span format such as "h\\:m\\:s".
    // Throws std::invalid_argument("second need >=1") below one second.
    static std::string GetShortTimeFormat(int64_t totalSecondCount, std::string_view format,
                                          bool IgnoreZero);

    template <class E>
    static E GetEnumByInt(int value) {
        return static_cast<E>(value);
    }

    // Direction of to - from in degrees counter-clockwise from +x, in [0, 360).
    static float Angle(glm::vec2 from, glm::vec2 to);
    // Milliseconds since 1970-01-01 00:00 UTC of a local date-time.
    static int64_t GetTimeStamp(engine::DateTime local);
    // Seconds from 1970-01-01 00:00 to the local wall-clock time, no zone correction.
    static double GetNowGreenwichTotalSeconds();
    // (a - b) in days, fractional.
    static double DateDiffDay(engine::DateTime a, engine::DateTime b);
    // (a - b) in whole seconds, cut toward zero.
    static int64_t DateDiffSecond(engine::DateTime a, engine::DateTime b);
};

// "1,2,3" -> {1, 2, 3}; a piece that is not an integer counts as 0.
std::vector<int> ParseIntList(const std::string& text);

class TimeUtils {
public:
    // "HH:mm:ss" of a count of seconds; the hours grow past two digits when needed.
    static std::string GetCountDownTime(int seconds);
    // True when the moment (ticks, local time) is before today's local midnight
    // in the game's time (game/foundation/game_time.h).
    static bool IsDailyFirst(int64_t ticks);
};

class MyMath {
public:
    static int64_t Max(int64_t a, int64_t b) { return a > b ? a : b; }
    static int64_t CeilToLong(double value);
};

}  // namespace game
