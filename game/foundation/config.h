#pragma once
// The settings lookup over the key/value table ConfigTbl, read afresh on every call.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// A required setting that no row holds.
class ConfigKeyNotFound : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A setting whose text does not convert to the asked type.
class ConfigFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class Config {
public:
    // The value of the first row with that key, converted to T (int, long, int64_t,
    // float, double or std::string). Logs and throws ConfigKeyNotFound when no row has it.
    template <class T>
    static T Get(std::string_view key) {
        std::optional<std::string> text = Find(key);
        if (!text) Missing(key);
        return Convert<T>(*text, key);
    }

    // As above, but defaultValue, without a log, when no row has the key.
    template <class T>
    static T Get(std::string_view key, T defaultValue) {
        std::optional<std::string> text = Find(key);
        if (!text) return defaultValue;
        return Convert<T>(*text, key);
    }

    // Text settings with a literal default: Get("RouletteAdCountList", "4,7,10").
    static std::string Get(std::string_view key, const char* defaultValue) {
        return Get<std::string>(key, std::string(defaultValue));
    }

    // A setting's text converted to T; throws ConfigFormatError when it is not one.
    template <class T>
    static T Convert(const std::string& text, std::string_view key);

private:
    static std::optional<std::string> Find(std::string_view key);
    [[noreturn]] static void Missing(std::string_view key);
};

template <>
int Config::Convert<int>(const std::string& text, std::string_view key);
template <>
long Config::Convert<long>(const std::string& text, std::string_view key);
template <>
long long Config::Convert<long long>(const std::string& text, std::string_view key);
template <>
float Config::Convert<float>(const std::string& text, std::string_view key);
template <>
double Config::Convert<double>(const std::string& text, std::string_view key);
template <>
std::string Config::Convert<std::string>(const std::string& text, std::string_view key);

}  // namespace game
