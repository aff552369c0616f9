/*
 * Looks a setting up by key in the loaded ConfigTbl and converts its text to the type asked for.
 * The Get templates call Find first, then Convert on the text found; a missing key goes to
 * Missing, or to the caller's default. The number conversions share Parse, which takes the whole
 * text or throws.
 */
#include "game/foundation/config.h"

#include <charconv>
#include <type_traits>

#include "engine/sys/float_text.h"
#include "engine/sys/log.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/config_tbl.h"

namespace game {
namespace {

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whole-text conversion: surrounding spaces and a leading '+' allowed, nothing else.
template <class T>
T Parse(const std::string& text, std::string_view key) {
    // Strips spaces and tabs only, so a line break around the number still fails the conversion.
    std::string_view s = TrimSpaces(text);
    // std::from_chars does not accept a leading plus sign, so "+5" is cut to "5" first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    std::from_chars_result res;
    if constexpr (std::is_floating_point_v<T>) res = engine::ReadFloat(s.data(), s.data() + s.size(), value);
    else res = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end pointer must reach the end of the text: "12x" stops after "12" and throws, as do
    // "1.5" read as an int, an empty text and a number out of range.
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size())
        throw ConfigFormatError("setting " + std::string(key) + " is not a number: " + text);
    return value;
}

}  // namespace

std::optional<std::string> Config::Find(std::string_view key) {
    auto table = TableManager::GetTable<ConfigTbl>();
    // Without the table the key counts as not found, so a Get with a default still answers.
    if (!table) return std::nullopt;
    const ConfigConfig* row = table->GetConfig(std::string(key));
    if (!row) return std::nullopt;
    return row->value;
}

void Config::Missing(std::string_view key) {
    engine::Log::Error("不存在的配置,key:" + std::string(key));
    throw ConfigKeyNotFound("不存在的配置,key:" + std::string(key));
}

template <>
int Config::Convert<int>(const std::string& text, std::string_view key) {
    return Parse<int>(text, key);
}
template <>
long Config::Convert<long>(const std::string& text, std::string_view key) {
    return Parse<long>(text, key);
}
template <>
long long Config::Convert<long long>(const std::string& text, std::string_view key) {
    return Parse<long long>(text, key);
}
template <>
float Config::Convert<float>(const std::string& text, std::string_view key) {
    return Parse<float>(text, key);
}
template <>
double Config::Convert<double>(const std::string& text, std::string_view key) {
    return Parse<double>(text, key);
}
template <>
std::string Config::Convert<std::string>(const std::string& text, std::string_view) {
    return text;
}

}  // namespace game
