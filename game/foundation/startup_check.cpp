/*
 * Checks the files the game needs at start and returns the first fault as one line, or nothing.
 * Run goes from the assets folder to the settings file, then to the Config table of both sets and
 * last to the two string tables, and each step ends the check on a fault. CheckSettingsFile and
 * CheckConfigTable also work alone, the latter on text already read. Values are tried with
 * Config::Convert, so the check accepts the same number texts as the lookup at run time.
 */
#include "game/foundation/startup_check.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/io/json.h"
#include "game/foundation/config.h"
#include "game/foundation/game_settings.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/tables/config_tbl.h"

namespace game {
namespace {

// Picks the Convert instantiation tried on a value: "3.5" passes as Float but fails as Int.
enum class SettingType { Int, Long, Float };

// The settings read without a default: a table set lacking one cannot play.
struct RequiredSetting {
    // Compared letter by letter with the table's keys, so an odd spelling here must stay as the
    // tables have it.
    const char* key;
    SettingType type;
};

// A setting newly read through Get without a default belongs here too; otherwise its absence shows
// only when that Get throws.
constexpr RequiredSetting kRequired[] = {
    {"MaxEnergy", SettingType::Int},         {"CreateEnergyTime", SettingType::Int},
    {"LevelUpExp_1", SettingType::Int},      {"LevelUpExp_2", SettingType::Int},
    {"LevelUpExp_3", SettingType::Int},      {"LevelUpExp_4", SettingType::Int},
    {"LevelUpExp_5", SettingType::Int},      {"LevelUpExp_6", SettingType::Int},
    {"LevelUpExp_7", SettingType::Int},      {"GuideStopSeconds", SettingType::Int},
    {"GuideMaxLevel", SettingType::Int},     {"RewardEnergLevel", SettingType::Int},
    {"PackageMoneyTimeMin", SettingType::Int}, {"PackageMoneyTimeMax", SettingType::Int},
    {"MaxLevelEnergy", SettingType::Int},    {"MergeEnergy", SettingType::Int},
    {"FreeEnergy", SettingType::Int},        {"RedBagMoreMin", SettingType::Int},
    {"RedBagMoreMax", SettingType::Int},     {"RedBagLessMin", SettingType::Int},
    {"RedBagLessMax", SettingType::Int},     {"LevelRewardCoe", SettingType::Float},
    {"LevelRewardMax", SettingType::Long},   {"withdrawVideoAchiveTLAdTypr", SettingType::Int},
    {"EnergyFSADPro", SettingType::Float},   {"FreeEnergyCount", SettingType::Int},
    {"FreeGold", SettingType::Int},
};

// Binary mode keeps the bytes as they are on disk. Nothing means the file did not open; an empty
// file gives an empty text.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Fault(const std::filesystem::path& file, const std::string& problem) {
    return file.string() + ": " + problem;
}

// Turns the exception of Convert into a yes or no. The key passed is empty because it would only
// appear in the message, which is dropped here.
bool Converts(const std::string& value, SettingType type) {
    try {
        switch (type) {
            case SettingType::Int: (void)Config::Convert<int>(value, ""); break;
            case SettingType::Long: (void)Config::Convert<long long>(value, ""); break;
            case SettingType::Float: (void)Config::Convert<float>(value, ""); break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::optional<std::string> StartupCheck::CheckSettingsFile(const std::filesystem::path& file) {
    std::optional<std::string> text = ReadFile(file);
    if (!text) return Fault(file, "missing or unreadable");
    std::string error;
    // The text is read twice: first as plain JSON, then as GameSettings, so that broken syntax, a
    // document that is no object and a member of the wrong type each get a fault of their own.
    auto document = engine::json::Read<engine::json::Json>(*text, &error);
    if (!document) return Fault(file, "not JSON (" + error + ")");
    if (!document->is_object()) return Fault(file, "not a settings object");
    std::optional<GameSettings> settings = engine::json::Read<GameSettings>(*text, &error);
    if (!settings) return Fault(file, "a setting has the wrong type (" + error + ")");
    // size() counts bytes, which is what an AES key length means; a character outside ASCII takes
    // more than one.
    if (settings->SaveKey.size() != 32) return Fault(file, "SaveKey must be 32 characters");
    if (settings->NetworkKey.size() != 16) return Fault(file, "NetworkKey must be 16 characters");
    return std::nullopt;
}

std::optional<std::string> StartupCheck::CheckConfigTable(const std::string& file, const std::string& text) {
    std::string error;
    auto rows = engine::json::Read<std::vector<ConfigConfig>>(text, &error);
    if (!rows) return Fault(file, "not a table of key/value rows (" + error + ")");
    for (const RequiredSetting& setting : kRequired) {
        const ConfigConfig* row = nullptr;
        // Stops at the first row with the key, the same row Config::Get answers from, so a later
        // duplicate is not looked at.
        for (const ConfigConfig& r : *rows)
            if (r.key == setting.key) {
                row = &r;
                break;
            }
        if (!row) return Fault(file, std::string("the required setting ") + setting.key + " is missing");
        if (!Converts(row->value, setting.type))
            return Fault(file, std::string("the setting ") + setting.key + " is not a number: " + row->value);
    }
    return std::nullopt;
}

std::optional<std::string> StartupCheck::Run(const std::string& assetsDir,
                                             const std::string& settingsFile) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root(assetsDir);
    // The error_code overload returns false on a file system error instead of throwing, so this
    // too ends in a fault line.
    if (!fs::is_directory(root, ec)) return Fault(root, "the assets folder is missing");
    if (auto fault = CheckSettingsFile(settingsFile.empty() ? root / "settings.json" : fs::path(settingsFile)))
        return fault;
    // Both table sets are checked whatever mode the game will start in, since audit mode can swap
    // one for the other.
    for (const char* folder : {"Config", "Config_Audit"}) {
        fs::path file = root / folder / "Config.json";
        std::optional<std::string> text = ReadFile(file);
        if (!text) return Fault(file, "missing or unreadable");
        if (auto fault = CheckConfigTable(file.string(), *text)) return fault;
    }
    for (const char* name : {LocalizationManager::TextName, LocalizationManager::TextAuditName}) {
        fs::path file = root / "Text" / (std::string(name) + ".txt");
        // Only the presence of the string table is tested; its lines are not read here.
        if (!fs::is_regular_file(file, ec)) return Fault(file, "the string table is missing");
    }
    return std::nullopt;
}

}  // namespace game
