/*
 * Loads what the services are configured with: their settings file, two values from the game's own
 * settings, and the game's withdrawal and prize tables. The loaders go through ReadFile and the
 * engine's JSON reader. For the withdrawal and video tables an absent file leads to fallback rows,
 * while one that exists but cannot be read is an error. BundleItems then uses the loaded settings
 * to gather named table texts from a folder or from the settings themselves.
 */
#include "devservices/settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/sys/log.h"

namespace devservices {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::string s = text.str();
    // Drops a UTF-8 byte order mark, which would otherwise stand before the first JSON token.
    // rfind with position 0 tests just the start of the text.
    if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
    return s;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

// Costs and levels are lists by withdrawal: tier 2 asks 10 ad coins and level 5 the first time, 20
// coins and level 10 the second.
std::vector<WithDrawConfig> DefaultWithDrawTiers() {
    return {
        {1, 0.3f, "0", "0", 1},
        {2, 1.0f, "10,20", "5,10", 2},
        {3, 5.0f, "50", "20", -1},
        {11, 0.5f, "5", "0", -1},
    };
}

bool LoadSettingsFile(const std::string& path, DevServicesSettings* settings, std::string* error) {
    std::optional<std::string> text = ReadFile(path);
    if (!text) return Fail(error, "cannot read settings file " + path);
    std::string parseError;
    // Parsed into a local first, so *settings keeps its old content when the file is bad.
    std::optional<DevServicesSettings> parsed =
        engine::json::Read<DevServicesSettings>(*text, &parseError);
    if (!parsed) return Fail(error, "settings file " + path + " unreadable: " + parseError);
    // A relative folder is taken from the settings file's directory, not the working directory:
    // "tables" in /srv/dev/settings.json becomes /srv/dev/tables.
    if (!parsed->BundleFolder.empty() && fs::path(parsed->BundleFolder).is_relative())
        parsed->BundleFolder = (fs::absolute(path).parent_path() / parsed->BundleFolder).string();
    *settings = std::move(*parsed);
    return true;
}

bool IsValidNetworkKey(const std::string& key) {
    return key.size() == 16 || key.size() == 32;
}

// *key is written last, after the checks have passed. The messages name the member and the file
// but not the value, so the key does not end up in error text.
bool ReadNetworkKey(const std::string& gameSettingsPath, const std::string& member,
                    std::string* key, std::string* error) {
    std::optional<std::string> text = ReadFile(gameSettingsPath);
    if (!text) return Fail(error, "cannot read the game's settings file " + gameSettingsPath);
    std::optional<engine::json::Json> json = engine::json::Parse(*text);
    if (!json || !json->is_object()) return Fail(error, gameSettingsPath + " is not a JSON object");
    auto it = json->find(member);
    if (it == json->end() || !it->is_string())
        return Fail(error, gameSettingsPath + " has no text member " + member);
    std::string value = it->get<std::string>();
    if (!IsValidNetworkKey(value))
        return Fail(error, "member " + member + " of " + gameSettingsPath +
                               " is not a 16- or 32-character key");
    *key = std::move(value);
    return true;
}

// A missing file, a missing member or a negative number ends in the default kHostVideoSeconds
// without an error; 0 is accepted as given.
double ShortestVideoSeconds(const std::string& gameSettingsPath) {
    std::optional<std::string> text = ReadFile(gameSettingsPath);
    std::optional<engine::json::Json> json = text ? engine::json::Parse(*text) : std::nullopt;
    if (json && json->is_object()) {
        auto host = json->find("desktopHost");
        if (host != json->end() && host->is_object()) {
            auto seconds = host->find("videoSeconds");
            if (seconds != host->end() && seconds->is_number() && seconds->get<double>() >= 0)
                return seconds->get<double>();
        }
    }
    return kHostVideoSeconds;
}

namespace {

// The rows of one of the game's tables when its file exists (false with error set
// when it cannot be read); nothing when there is no such file.
template <class Row>
bool ReadTableFile(const std::string& path, const std::string& what,
                   std::optional<std::vector<Row>>* rows, std::string* error) {
    // Returning true with *rows still empty means there is no table, and the caller picks its own
    // fallback; false means a table exists but is unusable.
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return true;
    std::optional<std::string> text = ReadFile(path);
    if (!text) return Fail(error, "cannot read the " + what + " " + path);
    std::string parseError;
    *rows = engine::json::Read<std::vector<Row>>(*text, &parseError);
    if (!*rows) return Fail(error, what + " " + path + " unreadable: " + parseError);
    return true;
}

}  // namespace

bool LoadWithDrawTiers(const std::string& tablePath, const DevServicesSettings& settings,
                       std::vector<WithDrawConfig>* tiers, std::string* error) {
    std::optional<std::vector<WithDrawConfig>> rows;
    if (!ReadTableFile(tablePath, "withdrawal table", &rows, error)) return false;
    // The table file wins over the settings, and these over the built-in tiers. A file holding an
    // empty list still wins and leaves no tiers.
    if (rows)
        *tiers = std::move(*rows);
    else
        *tiers = settings.WithDrawTiers.empty() ? DefaultWithDrawTiers() : settings.WithDrawTiers;
    return true;
}

std::vector<WithDrawVideoConfig> DefaultBenefitRows() {
    // The last number sets the fewest videos that fill a bar: 0.35 needs 3 (1 / 0.35 is about
    // 2.86), 0.25 needs 4 and 0.15 needs 7.
    return {{1, 0.3f, 3, 0.35f}, {2, 0.5f, 5, 0.25f}, {3, 1.0f, 10, 0.15f}};
}

bool LoadBenefitRows(const std::string& tablePath, std::vector<WithDrawVideoConfig>* rows,
                     std::string* error) {
    std::optional<std::vector<WithDrawVideoConfig>> read;
    if (!ReadTableFile(tablePath, "video withdrawal table", &read, error)) return false;
    *rows = read ? std::move(*read) : DefaultBenefitRows();
    return true;
}

bool LoadSevenPrizes(const std::string& tablePath, std::vector<SevenGoalWithDrawItemConfig>* rows,
                     std::string* error) {
    std::error_code ec;
    // Cleared before anything can fail, so a missing table and a bad one both leave no prizes.
    // There are no default rows here.
    rows->clear();
    if (tablePath.empty() || !fs::exists(tablePath, ec)) return true;
    std::optional<std::string> text = ReadFile(tablePath);
    if (!text) return Fail(error, "cannot read the seven-day prize table " + tablePath);
    std::string parseError;
    auto parsed = engine::json::Read<std::vector<SevenGoalWithDrawItemConfig>>(*text, &parseError);
    if (!parsed)
        return Fail(error, "seven-day prize table " + tablePath + " unreadable: " + parseError);
    *rows = std::move(*parsed);
    return true;
}

std::vector<TableItem> BundleItems(const DevServicesSettings& settings) {
    if (settings.BundleFolder.empty()) return settings.BundleTables;
    std::vector<TableItem> items;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(settings.BundleFolder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::optional<std::string> text = ReadFile(entry.path());
        if (!text) {
            engine::Log::Error("devservices: cannot read bundle file " + entry.path().string());
            continue;
        }
        // The table name is the file name without its last extension, as Prize.json gives Prize.
        items.push_back({entry.path().stem().string(), std::move(*text)});
    }
    if (ec) engine::Log::Error("devservices: cannot list bundle folder " + settings.BundleFolder);
    // Directory order is unspecified, so sorting by name keeps the bundle's order steady between
    // runs.
    std::sort(items.begin(), items.end(),
              [](const TableItem& a, const TableItem& b) { return a.TableName < b.TableName; });
    return items;
}

}  // namespace devservices
