#include "game/foundation/table_manager.h"

#include <set>

#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/res_manager.h"
#include "game/foundation/table_check.h"
#include "game/foundation/tables/enemy_tbl.h"
#include "game/foundation/tables/hero_tbl.h"
#include "game/foundation/tables/level_tbl.h"

namespace game {

namespace detail {
// The factory of every table class of the catalogue, keyed by class name.
std::map<std::string, TableManager::Factory> TableFactories();

void IdLookupNotImplemented() {
    // Reached through the default id hooks of TableClass, for example by GetConfig(3) on an
    // EnemyTbl, which overrides neither hook.
    engine::Log::Error("请在子类中实现查找方法");
    throw NotImplementedError("请在子类中实现查找方法");
}
}  // namespace detail

namespace {
std::function<bool()>& AuditQuery() {
    static std::function<bool()> query;
    return query;
}

bool AuditNow() {
    return AuditQuery() && AuditQuery()();
}

// The set the registry holds: 0 none (or a partial load), 1 normal, 2 audit.
int& LoadedSet() {
    static int set = 0;
    return set;
}
}  // namespace

std::map<std::string, std::shared_ptr<TableBase>, std::less<>>& TableManager::AllDics() {
    static std::map<std::string, std::shared_ptr<TableBase>, std::less<>> allDics;
    return allDics;
}

namespace {
uint64_t gRevision = 1;
}  // namespace

uint64_t TableManager::Revision() { return gRevision; }

void TableManager::Changed() { ++gRevision; }

const std::map<std::string, TableManager::Factory>& TableManager::Factories() {
    static const std::map<std::string, Factory> factories = detail::TableFactories();
    return factories;
}

bool TableManager::HasTable(std::string_view className) {
    return AllDics().count(std::string(className)) > 0;
}

void TableManager::SetAuditQuery(std::function<bool()> query) {
    AuditQuery() = std::move(query);
}

void TableManager::InitForMode() {
    if (LoadedSet() != (AuditNow() ? 2 : 1)) Init();
}

void TableManager::Init() {
    AllDics().clear();
    Changed();
    LoadedSet() = 0;
    bool audit = AuditNow();
    // One look at the store's keys tells which tables have a downloaded copy,
    // rather than one query per table.
    std::vector<std::string> keys = engine::PlayerPrefs::Keys();
    std::set<std::string, std::less<>> stored(keys.begin(), keys.end());
    auto load = [&stored](const engine::TextAsset& asset) {
        if (stored.count(asset.name))
            GetDataFromJson(asset);
        else
            AddTable(asset.name, asset.text);
    };
    if (audit) {
        for (const engine::TextAsset& asset : ResManager::LoadAllJson_Audit()) load(asset);
    } else {
        for (const engine::TextAsset& asset : ResManager::LoadAllJson()) {
            // The string tables may share the folder; they are not tables.
            if (asset.name == LocalizationManager::TextName ||
                asset.name == LocalizationManager::TextAuditName)
                continue;
            load(asset);
        }
    }
    CheckLevelReferences();
    LoadedSet() = audit ? 2 : 1;
    engine::Log::InfoFormat("tables: {0} loaded ({1} set)", AllDics().size(), audit ? "audit" : "normal");
}

std::shared_ptr<TableBase> TableManager::Parse(const std::string& shortName,
                                               const std::string& text,
                                               const std::string& errorName) {
    // "Hero" becomes "HeroTbl", the key of both the factory map and the registry.
    std::string className = GetTblClassName(shortName);
    auto factory = Factories().find(className);
    if (factory == Factories().end()) {
        engine::Log::ErrorFormat("获取表格出错，请检查是否有该表格{0} ,并生成了相关的类",
                                 className);
        return nullptr;
    }
    // The array is read as the table's `list` member. It is parsed as it stands
    // rather than wrapped in an object, so that text after the array (which the
    // wrapping would turn into more members) is refused.
    std::shared_ptr<TableBase> table = factory->second(text);
    if (!table) engine::Log::ErrorFormat("获取表格出错，生成的json有误 {0}", errorName);
    return table;
}

void TableManager::GetDataFromJson(const engine::TextAsset& json) {
    std::string downloaded = engine::PlayerPrefs::GetString(json.name);
    // An empty stored text counts as no download, and the shipped text is used.
    AddTable(json.name, downloaded.empty() ? json.text : downloaded);
}

void TableManager::AddTable(const std::string& name, const std::string& text) {
    std::shared_ptr<TableBase> table = Parse(name, text, name);
    if (!table) return;
    std::string className = GetTblClassName(name);
    if (AllDics().count(className)) {
        engine::Log::ErrorFormat("获取表格出错，字典中已存在表格 {0}", name);
        return;
    }
    AllDics()[className] = std::move(table);
    Changed();
}

void TableManager::RefreshTbl(const std::string& tblName, const std::string& tblValue) {
    std::shared_ptr<TableBase> table = Parse(tblName, tblValue, engine::Log::Excerpt(tblValue));
    if (!table) return;
    AllDics()[GetTblClassName(tblName)] = std::move(table);
    Changed();
    if (tblName == "Level" || tblName == "Hero" || tblName == "Enemy") CheckLevelReferences();
}

namespace {
// Where a downloaded item sits in the content: a table replaces its file in both
// sets (its stored copy is read in either mode), the string table its text.
std::vector<std::string> ContentFiles(const std::string& name) {
    if (name == LocalizationManager::TextName) return {"Text/" + name + ".txt"};
    return {"Config/" + name + ".json", "Config_Audit/" + name + ".json"};
}
}  // namespace

std::optional<std::string> TableManager::DownloadProblem(const std::vector<const TableItem*>& items) {
    // The tables in force: the shipped folder with the copies downloaded before.
    TableContent inForce(engine::Resources::Root());
    std::vector<std::string> names{LocalizationManager::TextName};
    for (const auto& [className, factory] : Factories()) names.push_back(className.substr(0, className.size() - 3));
    for (const std::string& name : names) {
        std::string stored = engine::PlayerPrefs::GetString(name);
        if (!stored.empty())
            for (const std::string& file : ContentFiles(name)) inForce.Replace(file, stored);
    }
    TableContent withBundle = inForce;
    bool any = false;
    for (const TableItem* item : items) {
        bool known = item->TableName == LocalizationManager::TextName ||
                     Factories().count(GetTblClassName(item->TableName));
        if (!known) continue;  // stored and reported as before; never read as a table
        for (const std::string& file : ContentFiles(item->TableName)) withBundle.Replace(file, item->TableValue);
        any = true;
    }
    if (!any) return std::nullopt;
    // The panels a task opens are checked on the shipped content only.
    std::vector<std::string> before = TableCheck::Run(inForce, nullptr);
    std::set<std::string> known(before.begin(), before.end());
    for (const std::string& problem : TableCheck::Run(withBundle, nullptr))
        if (!known.count(problem)) return problem;
    return std::nullopt;
}

bool TableManager::ApplyDownload(const TableJson& bundle) {
    std::vector<const TableItem*> items;
    for (const TableItem& item : bundle.TableList) {
        if (item.TableValue.size() > kMaxDownloadedTableBytes) {
            // Neither stored nor applied: the shipped or earlier copy stays in force.
            engine::Log::ErrorFormat("downloaded table {0} is {1} bytes, more than the {2} a table may hold; skipped",
                                     engine::Log::Excerpt(item.TableName, 64), item.TableValue.size(),
                                     kMaxDownloadedTableBytes);
            continue;
        }
        items.push_back(&item);
    }
    // A set of tables is made to work together: one bad table refuses the whole
    // download, and the tables in use stay as they are.
    if (std::optional<std::string> problem = DownloadProblem(items)) {
        engine::Log::ErrorFormat("downloaded tables refused, the tables in use are kept: {0}",
                                 engine::Log::Excerpt(*problem, 300));
        return false;
    }
    for (const TableItem* entry : items) {
        const TableItem& item = *entry;
        engine::PlayerPrefs::SetString(item.TableName, item.TableValue);
        if (item.TableName == LocalizationManager::TextName) {
            // Without a live string table the stored copy is read at its next Init.
            if (LocalizationManager* lang = LocalizationManager::Instance())
                lang->RefreshDic(item.TableValue);
        } else {
            RefreshTbl(item.TableName, item.TableValue);
        }
    }
    return true;
}

bool TableManager::ApplyDownloadText(std::string_view bundleJson) {
    std::string error;
    std::optional<TableJson> bundle = engine::json::Read<TableJson>(bundleJson, &error);
    if (!bundle) {
        engine::Log::Error("table bundle unreadable: " + error);
        return false;
    }
    return ApplyDownload(*bundle);
}

void TableManager::CheckLevelReferences() {
    auto levelIt = AllDics().find(std::string(LevelTbl::ClassName));
    if (levelIt == AllDics().end()) return;
    // The cast relies on each class name being registered with its own type. The temporary pointer
    // dies here, but the registry still owns the table, so the reference holds while no table is
    // replaced.
    const auto& levels = std::static_pointer_cast<LevelTbl>(levelIt->second)->list;
    if (levels.empty()) return;

    auto heroIt = AllDics().find(std::string(HeroTbl::ClassName));
    auto enemyIt = AllDics().find(std::string(EnemyTbl::ClassName));
    if (heroIt == AllDics().end()) engine::Log::Error("关卡表引用了英雄等级，但没有英雄表 HeroTbl");
    if (enemyIt == AllDics().end())
        engine::Log::Error("关卡表引用了敌人类型，但没有敌人表 EnemyTbl");

    // A missing table leaves its set empty, and the loop below skips that test, giving one error
    // instead of one per level row.
    std::set<int> heroLevels, enemyTypes;
    if (heroIt != AllDics().end())
        for (const HeroConfig& h : std::static_pointer_cast<HeroTbl>(heroIt->second)->list)
            heroLevels.insert(h.Level);
    if (enemyIt != AllDics().end())
        for (const EnemyConfig& e : std::static_pointer_cast<EnemyTbl>(enemyIt->second)->list)
            enemyTypes.insert(e.type);

    // Bad rows are only logged and stay in the table. With enemy types {1, 2}, a first row of type
    // 7 is reported as row 1.
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelConfig& row = levels[i];
        if (enemyIt != AllDics().end() && !enemyTypes.count(row.type))
            engine::Log::ErrorFormat("关卡表第{0}行(id {1})的敌人类型{2}在敌人表中不存在", i + 1,
                                     row.id, row.type);
        if (heroIt != AllDics().end() && !heroLevels.count(row.level))
            engine::Log::ErrorFormat("关卡表第{0}行(id {1})的等级{2}在英雄表中不存在", i + 1,
                                     row.id, row.level);
    }
}

}  // namespace game
