/*
 * Checks the game's whole data content and lists the problems found instead of stopping at the
 * first; only a missing assets folder ends the run early. TableCheck::Run reads files through
 * TableContent, gathers the sprite names, loads each table set into a TableSet and runs RowRules
 * over it. After both sets are loaded it compares their columns, then the two string tables. All
 * steps write to one Problems list, whose order is the order of the result. A table that fails to
 * load is reported once and skipped by the rules that need it.
 */
#include "game/foundation/table_check.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <limits>
#include <regex>
#include <sstream>

#include "engine/io/json.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/byte_reader.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/startup_check.h"
#include "game/foundation/tables/all_tables.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The order matters: Run passes the set at index 0 to CompareSets as the normal one and index 1 as
// the audit one.
constexpr const char* kSets[] = {"Config", "Config_Audit"};

// An empty file gives an empty text and not nothing, so it is reported later by the parser and not
// as missing.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

// The one list that the loaders, rules and comparisons of a run append to, in the order they find
// things.
class Problems {
public:
    // row 0: the file as a whole.
    void Add(const std::string& file, size_t row, const std::string& problem) {
        // Row 3 gives "Config/Hero.json:3: ...", row 0 gives "Config/Hero.json: ..." without a
        // number.
        _lines.push_back(row ? file + ":" + std::to_string(row) + ": " + problem : file + ": " + problem);
    }
    // For a line that already names its file, such as a fault of StartupCheck; Add would put a
    // second file name before it.
    void AddLine(std::string line) { _lines.push_back(std::move(line)); }
    // Moves the lines out, so it is called once, as the last step of a run.
    std::vector<std::string> Take() { return std::move(_lines); }

private:
    std::vector<std::string> _lines;
};

// A comma list of whole numbers ("10,20"); nothing when an entry is not one.
std::optional<std::vector<int>> IntList(const std::string& text) {
    std::vector<int> values;
    // An empty text is a valid empty list, unlike the nothing of a bad entry. Callers that need an
    // entry must test the size as well.
    if (text.empty()) return values;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        size_t end = comma == std::string::npos ? text.size() : comma;
        int value = 0;
        auto [at, ec] = std::from_chars(text.data() + start, text.data() + end, value);
        // The number must fill the whole entry. "10,20" gives 10 and 20, while "10,,20", "10," and
        // "10, 20" give nothing, because an empty entry or a leading space is no number to
        // from_chars.
        if (ec != std::errc() || at != text.data() + end) return std::nullopt;
        values.push_back(value);
        if (comma == std::string::npos) return values;
        start = comma + 1;
    }
}

// One table of one set: its rows as the game reads them, and its columns.
struct LoadedTable {
    std::string file;  // "Config/Hero.json"
    // Null when the file is missing, is not JSON or is not an array; the name stays known even so.
    std::shared_ptr<TableBase> table;
    // The union over all rows, so a column left out of a single row still counts as one the table
    // has.
    std::set<std::string> columns;  // every column any row has
};

// The tables of one set, by table name ("Hero").
class TableSet {
public:
    // Content and problems are held by reference and must outlive the set.
    TableSet(const TableContent& content, std::string folder, Problems& problems)
        : _content(content), _folder(std::move(folder)), _problems(problems) {}

    template <class Tbl>
    void Load() {
        std::string_view cls = Tbl::ClassName;
        // Cuts the three letters "Tbl" from the class name: "HeroTbl" becomes "Hero" and the file
        // "Hero.json".
        std::string name(cls.substr(0, cls.size() - 3));
        // The entry is made before the file is read, so a table that fails below is still listed
        // by All() and its file is not also reported as unknown to the game.
        LoadedTable& loaded = _tables[name];
        loaded.file = _folder + "/" + name + ".json";
        std::optional<std::string> text = _content.Read(loaded.file);
        if (!text) {
            _problems.Add(loaded.file, 0, "missing or unreadable");
            return;
        }
        std::string error;
        std::optional<engine::json::Json> doc = engine::json::Parse(*text, &error);
        if (!doc) {
            _problems.Add(loaded.file, 0, "not JSON (" + error + ")");
            return;
        }
        if (!doc->is_array()) {
            _problems.Add(loaded.file, 0, "not a table (an array of rows)");
            return;
        }
        using Record = typename Tbl::Record;
        std::vector<std::string> fields;
        {
            // An empty record is visited just for the names of its fields; the values are ignored.
            // These names decide which columns of the file are known.
            Record probe{};
            auto collect = [&fields](const char* field, const auto&) { fields.emplace_back(field); };
            probe.Fields(collect);
        }
        auto table = std::make_shared<Tbl>();
        for (size_t i = 0; i < doc->size(); ++i) {
            const engine::json::Json& row = (*doc)[i];
            if (!row.is_object()) {
                // Rows are numbered from 1, since 0 means the whole file in Problems.
                _problems.Add(loaded.file, i + 1, "not a row object");
                continue;
            }
            for (const auto& [column, value] : row.items()) {
                loaded.columns.insert(column);
                // Catches a misspelt column from the file's side; the missing field it leaves is
                // reported from the report below.
                if (std::find(fields.begin(), fields.end(), column) == fields.end())
                    _problems.Add(loaded.file, i + 1, "column " + column + " is not one the game reads");
            }
            engine::json::MemberReport report;
            // The report collects the bad members of the row, so one pass names several wrong or
            // missing columns instead of the first alone.
            std::optional<Record> record = engine::json::ReadMembers<Record>(row.dump(), report, &error);
            for (const auto& bad : report.unreadable)
                _problems.Add(loaded.file, i + 1, "column " + bad.path.front() + " has the wrong type");
            for (const auto& missing : report.missing)
                _problems.Add(loaded.file, i + 1, "column " + missing.front() + " is missing");
            // A record that cannot be built is replaced by a default one, so the rules still run
            // over that place and may report it again for its default values.
            table->list.push_back(record ? std::move(*record) : Record{});
        }
        // Set only here, after the early returns, so a non-null table means the document was an
        // array.
        loaded.table = std::move(table);
    }

    template <class Tbl>
    const std::vector<typename Tbl::Record>* Rows() const {
        // Null for a table that did not load, which lets a rule tell that case from a table
        // without rows. The cast below holds because Load files each table under the name of its
        // own class.
        const LoadedTable* t = Find<Tbl>();
        return t && t->table ? &std::static_pointer_cast<Tbl>(t->table)->list : nullptr;
    }
    template <class Tbl>
    std::string File() const {
        const LoadedTable* t = Find<Tbl>();
        return t ? t->file : std::string();
    }
    const std::map<std::string, LoadedTable>& All() const { return _tables; }
    const std::string& Folder() const { return _folder; }

private:
    template <class Tbl>
    const LoadedTable* Find() const {
        std::string_view cls = Tbl::ClassName;
        auto it = _tables.find(std::string(cls.substr(0, cls.size() - 3)));
        return it == _tables.end() ? nullptr : &it->second;
    }

    const TableContent& _content;
    std::string _folder;
    Problems& _problems;
    // Sorted by name, which gives CompareSets a fixed order of problems.
    std::map<std::string, LoadedTable> _tables;
};

// The comma fold loads the tables from left to right, so the problems follow the order of the type
// list.
template <class... Tbl>
void LoadAll(TableSet& set) {
    (set.Load<Tbl>(), ...);
}

// The rules over the rows of one set.
class RowRules {
public:
    // The set must be loaded before Check runs. The panel names may be null, which turns off the
    // test of the tasks' windows.
    RowRules(const TableSet& set, const std::set<std::string>& sprites,
             const std::set<std::string>* panels, Problems& problems)
        : _set(set), _sprites(sprites), _panels(panels), _problems(problems) {}

    // Each check builds the lookups it needs itself, so the order here only decides the order of
    // the problem lines.
    void Check() {
        CheckHeroes();
        CheckEnemies();
        CheckLevels();
        CheckSprites();
        CheckHeroPictures();
        CheckTasks();
        CheckWeights();
        CheckWithdrawals();
        CheckCounts();
        CheckTechIds<ShopTbl>();
        CheckTechIds<TechnologyTbl>();
        CheckTechIds<TheStudySkillTbl>();
        CheckBoardPlaces();
    }

private:
    // Calls check(row, 1-based index) for each row of the table Tbl, if loaded.
    template <class Tbl, class F>
    void Each(F check) {
        const auto* rows = _set.Rows<Tbl>();
        // A table that did not load has its problem line already, so its rules are passed over in
        // silence.
        if (!rows) return;
        for (size_t i = 0; i < rows->size(); ++i) check((*rows)[i], i + 1);
    }
    template <class Tbl>
    void Problem(size_t row, const std::string& what) {
        _problems.Add(_set.File<Tbl>(), row, what);
    }
    template <class Tbl>
    void Sprite(size_t row, const char* column, const std::string& name) {
        // An empty name passes: it means no picture, not a missing one.
        if (!name.empty() && !_sprites.count(name))
            Problem<Tbl>(row, std::string(column) + " names the sprite \"" + name + "\", which no atlas has");
    }
    template <class Tbl, class V>
    void AtLeast(size_t row, const char* column, V value, V least) {
        // Value and limit share the type V, so a call must give both alike: 0.f for a float
        // column, or V named outright as for Attack. The limit itself is allowed.
        if (value < least) Problem<Tbl>(row, std::string(column) + " is " + Number(value) + ", less than " + Number(least));
    }
    template <class V>
    static std::string Number(V value) {
        if constexpr (std::is_floating_point_v<V>) {
            // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
            std::ostringstream out;
            out << value;
            return out.str();
        } else {
            return std::to_string(value);
        }
    }
    template <class Tbl>
    void Percent(size_t row, const char* column, int value) {
        // Both ends are allowed: 0 and 100 pass, -1 and 101 are reported.
        if (value < 0 || value > 100)
            Problem<Tbl>(row, std::string(column) + " is " + std::to_string(value) + ", outside 0..100");
    }
    template <class Tbl, class V>
    void Ordered(size_t row, const char* minColumn, V min, const char* maxColumn, V max) {
        // Equal bounds pass; they make a range of one value.
        if (min > max) Problem<Tbl>(row, std::string(minColumn) + " is above " + maxColumn);
    }

    std::set<int> HeroLevels() const {
        // Sorted and without duplicates, and empty when the hero table did not load. The search
        // for gaps in CheckHeroes relies on the ascending order.
        std::set<int> levels;
        if (const auto* rows = _set.Rows<HeroTbl>())
            for (const HeroConfig& h : *rows) levels.insert(h.Level);
        return levels;
    }

    void CheckHeroes() {
        std::set<int> seen;
        Each<HeroTbl>([&](const HeroConfig& h, size_t row) {
            if (!seen.insert(h.Level).second) Problem<HeroTbl>(row, "hero level " + std::to_string(h.Level) + " given twice");
            AtLeast<HeroTbl>(row, "Level", h.Level, 1);
            AtLeast<HeroTbl, int64_t>(row, "Attack", h.Attack, 1);
            // Written as a negation so that a NaN would be caught as well, which a test for <= 0
            // lets through.
            if (!(h.AttackSpeed > 0)) Problem<HeroTbl>(row, "AttackSpeed must be above 0");
            Percent<HeroTbl>(row, "Critical", h.Critical);
            Percent<HeroTbl>(row, "BuyFSAdRate", h.BuyFSAdRate);
            Percent<HeroTbl>(row, "MergeFSAdPro", h.MergeFSAdPro);
            Percent<HeroTbl>(row, "MergeRedPocketPro", h.MergeRedPocketPro);
            Percent<HeroTbl>(row, "LittleRedPocketPro", h.LittleRedPocketPro);
            Percent<HeroTbl>(row, "GetIntAdPro", h.GetIntAdPro);
            Ordered<HeroTbl>(row, "MergeRedPocketMin", h.MergeRedPocketMin, "MergeRedPocketMax", h.MergeRedPocketMax);
            Ordered<HeroTbl>(row, "MergeFlyRedPocketMin", h.MergeFlyRedPocketMin, "MergeFlyRedPocketMax",
                             h.MergeFlyRedPocketMax);
            Ordered<HeroTbl>(row, "BuyLevelMin", h.BuyLevelMin, "BuyLevelMax", h.BuyLevelMax);
        });
        // A merge makes the next level, so the levels run from 1 without a gap.
        std::set<int> levels = HeroLevels();
        int expect = 1;
        // Walks the sorted levels beside a counter: for 1, 2, 4 the counter stands at 3 when 4
        // comes, so level 3 is reported. It stops at the first gap, because after it each later
        // level would differ from the counter too.
        for (int level : levels) {
            // Levels below 1 were reported by AtLeast above and would upset the counter.
            if (level < 1) continue;
            if (level != expect) {
                Problem<HeroTbl>(0, "hero level " + std::to_string(expect) + " is missing");
                break;
            }
            ++expect;
        }
        Each<HeroTbl>([&](const HeroConfig& h, size_t row) {
            // Ordered compares the two bounds only with each other. In a table that ends at level
            // 30, a range of 28 to 31 passes there and is caught here.
            for (auto [column, level] : {std::pair{"BuyLevelMin", h.BuyLevelMin}, std::pair{"BuyLevelMax", h.BuyLevelMax}})
                if (!levels.count(level))
                    Problem<HeroTbl>(row, std::string(column) + " names hero level " + std::to_string(level) +
                                              ", which the hero table lacks");
        });
    }

    void CheckEnemies() {
        std::set<int> seen;
        Each<EnemyTbl>([&](const EnemyConfig& e, size_t row) {
            // insert gives false for a type already in the set, so the second row is the one
            // reported, not the first.
            if (!seen.insert(e.type).second) Problem<EnemyTbl>(row, "enemy type " + std::to_string(e.type) + " given twice");
            if (!(e.baseHealth > 0)) Problem<EnemyTbl>(row, "baseHealth must be above 0");
            if (!(e.moveSpeed > 0)) Problem<EnemyTbl>(row, "moveSpeed must be above 0");
        });
    }

    void CheckLevels() {
        std::set<int> heroLevels = HeroLevels(), enemyTypes;
        if (const auto* rows = _set.Rows<EnemyTbl>())
            for (const EnemyConfig& e : *rows) enemyTypes.insert(e.type);
        Each<LevelTbl>([&](const LevelConfig& l, size_t row) {
            // The test needs the enemy table; without this guard a failed load would make each
            // level row look wrong. The hero test below is guarded in the same way.
            if (_set.Rows<EnemyTbl>() && !enemyTypes.count(l.type))
                Problem<LevelTbl>(row, "enemy type " + std::to_string(l.type) + " is not in the enemy table");
            if (_set.Rows<HeroTbl>() && !heroLevels.count(l.level))
                Problem<LevelTbl>(row, "hero level " + std::to_string(l.level) + " is not in the hero table");
            AtLeast<LevelTbl>(row, "wave", l.wave, 1);
            AtLeast<LevelTbl>(row, "num", l.num, 1);
            // This chance is a fraction from 0 to 1, unlike the hero table's columns checked by
            // Percent, which run from 0 to 100.
            if (l.redPocektPro < 0 || l.redPocektPro > 1) Problem<LevelTbl>(row, "redPocektPro is outside 0..1");
        });
    }

    void CheckSprites() {
        // One line for each table with a picture column; a new column of that kind goes unchecked
        // until it is added here.
        Each<HeroTbl>([&](const HeroConfig& r, size_t row) { Sprite<HeroTbl>(row, "ImageName", r.ImageName); });
        Each<EnemyTbl>([&](const EnemyConfig& r, size_t row) { Sprite<EnemyTbl>(row, "ImageName", r.ImageName); });
        Each<HeroUpgradeTbl>([&](const HeroUpgradeConfig& r, size_t row) { Sprite<HeroUpgradeTbl>(row, "roleSpine", r.roleSpine); });
        Each<LevelUpRewardTbl>([&](const LevelUpRewardConfig& r, size_t row) { Sprite<LevelUpRewardTbl>(row, "Icon", r.Icon); });
        Each<PigLevelTbl>([&](const PigLevelConfig& r, size_t row) { Sprite<PigLevelTbl>(row, "pigIcon", r.pigIcon); });
        Each<RobotTbl>([&](const RobotConfig& r, size_t row) { Sprite<RobotTbl>(row, "photo", r.photo); });
        Each<RouletteTbl>([&](const RouletteConfig& r, size_t row) { Sprite<RouletteTbl>(row, "icon", r.icon); });
        Each<SevenGoalTbl>([&](const SevenGoalConfig& r, size_t row) { Sprite<SevenGoalTbl>(row, "icon", r.icon); });
        Each<SignTbl>([&](const SignConfig& r, size_t row) { Sprite<SignTbl>(row, "rewardIcon", r.rewardIcon); });
        Each<SignOnlineRewardTbl>([&](const SignOnlineRewardConfig& r, size_t row) {
            Sprite<SignOnlineRewardTbl>(row, "rewardIcon", r.rewardIcon);
        });
        Each<TaskTbl>([&](const TaskConfig& r, size_t row) { Sprite<TaskTbl>(row, "rewardIcon", r.rewardIcon); });
        Each<ShopTbl>([&](const ShopConfig& r, size_t row) { Sprite<ShopTbl>(row, "IconName", r.IconName); });
        Each<TechnologyTbl>([&](const TechnologyConfig& r, size_t row) { Sprite<TechnologyTbl>(row, "IconName", r.IconName); });
        Each<TheStudySkillTbl>([&](const TheStudySkillConfig& r, size_t row) {
            Sprite<TheStudySkillTbl>(row, "IconName", r.IconName);
        });
    }

    // Every panel shows a hero level by the hero table's name and picture: a
    // level has a picture of its own, a role of the upgrade panel is a hero's
    // picture, and a merge reward's icon is the picture of its level.
    void CheckHeroPictures() {
        // With no hero pictures to compare with, each row of the upgrade table would be reported.
        if (!_set.Rows<HeroTbl>()) return;
        std::map<std::string, int> levelOf;
        std::map<int, std::string> pictureOf;
        Each<HeroTbl>([&](const HeroConfig& h, size_t row) {
            // emplace keeps the first picture of a level given twice; the duplicate itself is
            // reported by CheckHeroes.
            pictureOf.emplace(h.Level, h.ImageName);
            // When the picture is already taken, the iterator points at the earlier entry, which
            // supplies the level named in the message.
            auto [at, added] = levelOf.emplace(h.ImageName, h.Level);
            if (!added)
                Problem<HeroTbl>(row, "ImageName \"" + h.ImageName + "\" is also the picture of hero level " +
                                          std::to_string(at->second));
        });
        Each<HeroUpgradeTbl>([&](const HeroUpgradeConfig& r, size_t row) {
            if (!levelOf.count(r.roleSpine))
                Problem<HeroUpgradeTbl>(row, "roleSpine \"" + r.roleSpine +
                                                 "\" is no hero's ImageName: the role would show a name and picture of its own");
        });
        Each<LevelUpRewardTbl>([&](const LevelUpRewardConfig& r, size_t row) {
            auto it = pictureOf.find(r.Level);
            // A reward for a level the hero table lacks has no picture to compare with and is
            // passed over here.
            if (it != pictureOf.end() && r.Icon != it->second)
                Problem<LevelUpRewardTbl>(row, "Icon \"" + r.Icon + "\" is not the picture of hero level " +
                                                   std::to_string(r.Level) + " (\"" + it->second + "\")");
        });
    }

    void CheckTasks() {
        std::set<std::string> ids;
        // The ids are collected in a pass of their own, so that preTaskId may name a task further
        // down the table.
        Each<TaskTbl>([&](const TaskConfig& t, size_t row) {
            if (!ids.insert(t.taskId).second) Problem<TaskTbl>(row, "taskId " + t.taskId + " given twice");
        });
        Each<TaskTbl>([&](const TaskConfig& t, size_t row) {
            if (!t.preTaskId.empty() && !ids.count(t.preTaskId))
                Problem<TaskTbl>(row, "preTaskId " + t.preTaskId + " is not a task of the table");
            // Runs only when the caller gave the panel names; a task with no window passes.
            if (_panels && !t.window.empty() && !_panels->count(t.window))
                Problem<TaskTbl>(row, "window names the panel \"" + t.window + "\", which the game lacks");
            AtLeast<TaskTbl>(row, "needCount", t.needCount, 1);
        });
    }

    // Negative weights, and a draw whose weights leave nothing to draw.
    template <class Tbl, class Key>
    void Weights(Key key, const char* drawName) {
        // Sums by draw: the wheel and the fortunes put all rows under key 0, the lottery one sum
        // under each round.
        std::map<int, int> totals;
        Each<Tbl>([&](const auto& r, size_t row) {
            if (r.weight < 0) Problem<Tbl>(row, "weight is negative");
            // A negative weight counts as 0, so it cannot cancel a good one: 5 and -5 give a total
            // of 5, and only the negative row is reported.
            totals[key(r)] += std::max(r.weight, 0);
        });
        // Key 0 is left out of the message, so it reads "the weights of the wheel", but "the
        // weights of round 2" for key 2.
        for (auto [draw, total] : totals)
            if (total <= 0)
                Problem<Tbl>(0, std::string("the weights of ") + drawName +
                                    (draw ? " " + std::to_string(draw) : std::string()) + " are all zero or negative");
    }

    void CheckWeights() {
        Weights<RouletteTbl>([](const RouletteConfig&) { return 0; }, "the wheel");
        Weights<ZhanBuTbl>([](const ZhanBuConfig&) { return 0; }, "the fortunes");
        Weights<WinPhoneTurntableRewardsTbl>([](const WinPhoneTurntableRewardsConfig& r) { return r.round; },
                                            "round");
        Each<ZhanBuTbl>([&](const ZhanBuConfig& z, size_t row) {
            // The two lists belong together entry by entry: "1,2" with "10,20" passes, "1,2" with
            // "10" is reported.
            auto types = IntList(z.rewardType), counts = IntList(z.count);
            if (!types || !counts) {
                Problem<ZhanBuTbl>(row, "rewardType and count must be comma lists of whole numbers");
            } else if (types->size() != counts->size() || types->empty()) {
                Problem<ZhanBuTbl>(row, "rewardType and count must list as many entries, at least one");
            }
        });
    }

    // A payout's code is its row id x 100 + the withdrawal's ordinal, so ids run
    // 1..99 and no row allows more than 99 withdrawals.
    static constexpr int kMaxPayoutId = 99;

    template <class Tbl>
    void PayoutId(size_t row, int id, int withdrawals) {
        // Row 7 numbers its third withdrawal 703. A 101st would be 801, the code of row 8's first,
        // so both the id and the count stop at 99.
        if (id < 1 || id > kMaxPayoutId)
            Problem<Tbl>(row, "id " + std::to_string(id) + " is outside 1.." + std::to_string(kMaxPayoutId) +
                                  " (a payout code is id x 100 + the withdrawal's ordinal)");
        if (withdrawals > kMaxPayoutId)
            Problem<Tbl>(row, "allows " + std::to_string(withdrawals) + " withdrawals, more than " +
                                  std::to_string(kMaxPayoutId) + " a payout code can number");
    }

    // Shop, technology and skill rows are shown as rows 1..N and looked up by
    // TechID, so the ids run 1..N, each once: a gap is a blank row.
    template <class Tbl>
    void CheckTechIds() {
        const auto* rows = _set.Rows<Tbl>();
        if (!rows) return;
        std::set<int> ids;
        for (size_t i = 0; i < rows->size(); ++i)
            if (!ids.insert((*rows)[i].TechID).second)
                Problem<Tbl>(i + 1, "TechID " + std::to_string((*rows)[i].TechID) + " given twice");
        // With N rows it is enough to look for each of 1..N: if none is missing, the N rows hold
        // exactly these ids. Ids 1, 2, 4 in three rows report 3 as missing, which also covers the
        // stray 4.
        for (int id = 1; id <= static_cast<int>(rows->size()); ++id)
            if (!ids.count(id)) {
                Problem<Tbl>(0, "TechID " + std::to_string(id) + " is missing: the ids must run 1 to " +
                                    std::to_string(rows->size()));
                // One missing id is enough to show that the numbering is broken; the rest are not
                // listed.
                break;
            }
    }

    void CheckWithdrawals() {
        std::set<int> ids;
        Each<WithDrawTbl>([&](const WithDrawConfig& w, size_t row) {
            if (!ids.insert(w.id).second) Problem<WithDrawTbl>(row, "tier id " + std::to_string(w.id) + " given twice");
            PayoutId<WithDrawTbl>(row, w.id, w.maxCount);
            if (!(w.amount > 0)) Problem<WithDrawTbl>(row, "amount must be above 0");
            auto costs = IntList(w.costAdCoin), songs = IntList(w.songCount);
            if (!costs) Problem<WithDrawTbl>(row, "costAdCoin must be a comma list of whole numbers");
            if (!songs) Problem<WithDrawTbl>(row, "songCount must be a comma list of whole numbers");
            // Leaves the lambda for this row only; the tests below need both lists, and the other
            // rows are still checked.
            if (!costs || !songs) return;
            for (int c : *costs)
                if (c < 0) Problem<WithDrawTbl>(row, "costAdCoin has a negative cost");
            // Equal neighbours pass: "5,5,10" is in order, "10,5" is not.
            if (!std::is_sorted(songs->begin(), songs->end()))
                Problem<WithDrawTbl>(row, "songCount asks a lower level for a later withdrawal");
            // A maxCount of 0 matches none of the branches, so the list lengths of a tier that is
            // off are not tested.
            if (w.maxCount < -1) {
                Problem<WithDrawTbl>(row, "maxCount is " + std::to_string(w.maxCount) + ": -1 (no limit), 0 (off) or a count");
            } else if (w.maxCount == -1) {
                // Every withdrawal of an unlimited tier costs the one number.
                if (costs->size() != 1) Problem<WithDrawTbl>(row, "costAdCoin of an unlimited tier must be one number");
                if (songs->empty() && !w.songCount.empty())
                    Problem<WithDrawTbl>(row, "songCount of an unlimited tier needs one level");
            } else if (w.maxCount > 0) {
                // The n-th withdrawal reads the n-th entry of each list.
                if (costs->size() != static_cast<size_t>(w.maxCount))
                    Problem<WithDrawTbl>(row, "costAdCoin lists " + std::to_string(costs->size()) +
                                                  " costs for a maxCount of " + std::to_string(w.maxCount));
                // An empty songCount is accepted, while costAdCoin above must have an entry for
                // each withdrawal: a maxCount of 3 needs three costs and either no levels or
                // three.
                if (!songs->empty() && songs->size() != static_cast<size_t>(w.maxCount))
                    Problem<WithDrawTbl>(row, "songCount lists " + std::to_string(songs->size()) +
                                                  " levels for a maxCount of " + std::to_string(w.maxCount));
            }
        });
        // A separate set from the tiers' ids, so the same id may stand in both tables.
        std::set<int> benefitIds;
        Each<WithDrawVideoTbl>([&](const WithDrawVideoConfig& w, size_t row) {
            if (!benefitIds.insert(w.id).second)
                Problem<WithDrawVideoTbl>(row, "daily-benefit id " + std::to_string(w.id) + " given twice");
            PayoutId<WithDrawVideoTbl>(row, w.id, w.number);
            if (!(w.amount > 0)) Problem<WithDrawVideoTbl>(row, "amount must be above 0");
            Ordered<WithDrawVideoTbl>(row, "randomRatioMin", w.randomRatioMin, "randomRatioMax", w.randomRatioMax);
            // Unlike maxCount of the tiers, this count has no 0 or -1 with a meaning of its own.
            AtLeast<WithDrawVideoTbl>(row, "number", w.number, 1);
        });
        Each<SevenGoalWithDrawItemTbl>([&](const SevenGoalWithDrawItemConfig& w, size_t row) {
            if (!(w.amount > 0) || !(w.actualAmount > 0))
                Problem<SevenGoalWithDrawItemTbl>(row, "amount and actualAmount must be above 0");
            AtLeast<SevenGoalWithDrawItemTbl>(row, "maxProgress", w.maxProgress, 1);
        });
    }

    // Rewards and prices a player is given or charged: never negative.
    void CheckCounts() {
        Each<SignTbl>([&](const SignConfig& r, size_t row) { AtLeast<SignTbl>(row, "rewardCount", r.rewardCount, 0); });
        Each<SignOnlineRewardTbl>([&](const SignOnlineRewardConfig& r, size_t row) {
            AtLeast<SignOnlineRewardTbl>(row, "rewardCount", r.rewardCount, 0);
        });
        Each<OnlineRewardTbl>([&](const OnlineRewardConfig& r, size_t row) {
            AtLeast<OnlineRewardTbl>(row, "rewardCount", r.rewardCount, 0);
            AtLeast<OnlineRewardTbl>(row, "seconds", r.seconds, 0);
        });
        Each<TaskTbl>([&](const TaskConfig& r, size_t row) { AtLeast<TaskTbl>(row, "rewardCount", r.rewardCount, 0); });
        Each<RouletteTbl>([&](const RouletteConfig& r, size_t row) { AtLeast<RouletteTbl>(row, "count", r.count, 0); });
        Each<AdCoinTbl>([&](const AdCoinConfig& r, size_t row) {
            // A cost of 0 passes; only a negative one is reported, as with the counts of the other
            // tables here.
            AtLeast<AdCoinTbl>(row, "needNum", r.needNum, 0);
            Ordered<AdCoinTbl>(row, "getNumMin", r.getNumMin, "getNumMax", r.getNumMax);
        });
        Each<ShopTbl>([&](const ShopConfig& r, size_t row) {
            AtLeast<ShopTbl>(row, "PerNeedTime", r.PerNeedTime, 0);
            // The limit is a float here because AwardCount is one in this table, while the
            // technology table has it as a whole number.
            AtLeast<ShopTbl>(row, "AwardCount", r.AwardCount, 0.f);
        });
        Each<TechnologyTbl>([&](const TechnologyConfig& r, size_t row) {
            AtLeast<TechnologyTbl>(row, "PerNeedTime", r.PerNeedTime, 0);
            AtLeast<TechnologyTbl>(row, "AwardCount", r.AwardCount, 0);
        });
        Each<TheStudySkillTbl>([&](const TheStudySkillConfig& r, size_t row) {
            AtLeast<TheStudySkillTbl>(row, "PerNeedTime", r.PerNeedTime, 0);
            AtLeast<TheStudySkillTbl>(row, "AwardCount", r.AwardCount, 0.f);
        });
        Each<LevelUpTbl>([&](const LevelUpConfig& r, size_t row) {
            // The experience must be at least 1, where the reward beside it may be 0.
            AtLeast<LevelUpTbl>(row, "LevelUpExp", r.LevelUpExp, 1);
            AtLeast<LevelUpTbl>(row, "LevelUpRewardCount", r.LevelUpRewardCount, 0);
        });
        Each<GuoYuanTbl>([&](const GuoYuanConfig& r, size_t row) {
            AtLeast<GuoYuanTbl>(row, "money", r.money, 0);
            AtLeast<GuoYuanTbl>(row, "energy", r.energy, 0);
            AtLeast<GuoYuanTbl>(row, "needcount", r.needcount, 1);
        });
    }

    // A prize must name a place the wheel or the lottery board can stop on:
    // the game skips any other row, so it could never be won.
    void CheckBoardPlaces() {
        // Takes the number of places and prints the last index, so a count of 8 reads "0..7".
        auto outside = [](const char* column, int value, int count, const char* what) {
            return std::string(column) + " is " + std::to_string(value) + ", outside 0.." +
                   std::to_string(count - 1) + ": " + what;
        };
        Each<RouletteTbl>([&](const RouletteConfig& r, size_t row) {
            // The bounds come from the table class itself, so this check follows when the wheel's
            // size changes there.
            if (!RouletteTbl::OnTheWheel(r))
                Problem<RouletteTbl>(row, outside("index", r.index, RouletteTbl::SegmentCount,
                                                  "the wheel has no such segment"));
        });
        Each<WinPhoneTurntableRewardsTbl>([&](const WinPhoneTurntableRewardsConfig& r, size_t row) {
            if (!WinPhoneTurntableRewardsTbl::OnTheBoard(r))
                Problem<WinPhoneTurntableRewardsTbl>(
                    row, outside("rewardIndex", r.rewardIndex, WinPhoneTurntableRewardsTbl::CellCount,
                                 "the lottery board has no such cell"));
        });
    }

    const TableSet& _set;
    const std::set<std::string>& _sprites;
    // Null when the caller has no panel names to compare with.
    const std::set<std::string>* _panels;
    Problems& _problems;
};

// The two sets must hold the same tables with the same columns: a download or
// a mode switch swaps one for the other.
void CompareSets(const TableSet& normal, const TableSet& audit, Problems& problems) {
    for (const auto& [name, table] : normal.All()) {
        auto other = audit.All().find(name);
        // A table that did not load in one set has no columns to compare and was reported by Load.
        if (other == audit.All().end() || !table.table || !other->second.table) continue;
        // The columns are compared both ways, and each difference is reported under the audit
        // file. A table without rows has no columns, so it lacks all those of its counterpart.
        for (const std::string& column : table.columns)
            if (!other->second.columns.count(column))
                problems.Add(other->second.file, 0, "lacks the column " + column + " of " + table.file);
        for (const std::string& column : other->second.columns)
            if (!table.columns.count(column))
                problems.Add(other->second.file, 0, "has the column " + column + ", which " + table.file + " lacks");
    }
}

std::set<std::string> AtlasSprites(const TableContent& content, Problems& problems) {
    // One pool for all atlases: a sprite name counts as known whichever atlas holds it.
    std::set<std::string> names;
    std::optional<std::vector<std::string>> files = content.Files("Atlas", ".json");
    if (!files) {
        problems.Add("Atlas", 0, "the atlas folder is missing");
        return names;
    }
    for (const std::string& name : *files) {
        std::string file = "Atlas/" + name;
        std::string error;
        std::optional<std::string> text = content.Read(file);
        std::optional<SpriteAtlas> atlas = text ? engine::json::Read<SpriteAtlas>(*text, &error) : std::nullopt;
        if (!atlas) {
            problems.Add(file, 0, "not a sprite atlas (" + error + ")");
            // The sprites of a broken atlas stay unknown, so the rows that use them may be
            // reported as well.
            continue;
        }
        for (const Sprite& s : atlas->sprites) names.insert(s.name);
    }
    return names;
}

// One string table read line by line, as the game reads it.
struct StringTable {
    std::string file;
    // Holds at least the keys of lines, since a line is recorded only when its key is found here.
    std::map<std::string, std::string> values;
    std::map<std::string, size_t> lines;  // key -> line it is set on
};

std::string Trimmed(std::string_view s) {
    // The carriage return is trimmed too, because std::getline splits at the line feed and leaves
    // it at the end of a CRLF line.
    size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    // A text of blanks alone finds no first character and gives an empty string.
    return b == std::string::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

std::optional<StringTable> ReadStringTable(const TableContent& content, const char* name, Problems& problems) {
    StringTable table;
    table.file = std::string("Text/") + name + ".txt";
    std::optional<std::string> text = content.Read(table.file);
    if (!text) {
        problems.Add(table.file, 0, "missing or unreadable");
        return std::nullopt;
    }
    // The values are the game's own reading of the table; the line scan only
    // places the keys and finds the lines the reading skips.
    auto dic = ByteReader(*text).ReadDictionary();
    table.values.insert(dic.begin(), dic.end());
    std::istringstream lines(*text);
    std::string line;
    // Blank lines and comments are counted as well, so the number is the one an editor shows.
    for (size_t number = 1; std::getline(lines, line); ++number) {
        std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed.starts_with("//")) continue;
        // Splits at the first equals sign, so in "a = b = c" the key is "a".
        size_t eq = trimmed.find('=');
        std::string key = eq == std::string::npos ? std::string() : Trimmed(trimmed.substr(0, eq));
        // A key the game's reading skipped (no value after "=", an over-long line) counts as no line.
        if (key.empty() || !table.values.count(key)) {
            problems.Add(table.file, number, "not a \"key = value\" line");
            continue;
        }
        // emplace keeps the first line of a key set twice, while the value is that of the last
        // one, as ReadDictionary gives it. The problem names the later line.
        if (!table.lines.emplace(key, number).second) problems.Add(table.file, number, "the key " + key + " is set twice");
    }
    if (table.lines.empty()) problems.Add(table.file, 0, "holds no texts");
    return table;
}

// The "{N}" argument numbers of a text. A number too long for an int counts as
// INT_MAX: the check must survive any text a download can bring.
std::set<int> Arguments(const std::string& value) {
    // Matches digits in braces with an optional format: "{0} of {1:0.00}" gives 0 and 1, while
    // "{name}" is plain text. It is static so that the pattern is compiled once and not for each
    // text.
    static const std::regex argument(R"(\{(\d+)(:[^}]*)?\})");
    std::set<int> found;
    for (auto it = std::sregex_iterator(value.begin(), value.end(), argument); it != std::sregex_iterator(); ++it) {
        std::string digits = (*it)[1].str();
        int number = 0;
        // from_chars reports a number out of range through ec instead of throwing, so a long run
        // of digits ends as INT_MAX and is then reported as above the limit.
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        found.insert(ec == std::errc() && end == digits.data() + digits.size() ? number
                                                                               : std::numeric_limits<int>::max());
    }
    return found;
}

// The game formats its texts with at most a few arguments; a higher number is a
// slip that would show the raw "{N}" on screen.
constexpr int kMaxArgument = 9;

void CheckArguments(const StringTable& table, Problems& problems) {
    for (const auto& [key, line] : table.lines) {
        // at() cannot throw here, as each key in lines is also in values.
        std::set<int> numbers = Arguments(table.values.at(key));
        // The set is sorted, so its last element is the highest number: {9} passes, {10} is
        // reported.
        if (!numbers.empty() && *numbers.rbegin() > kMaxArgument)
            problems.Add(table.file, line,
                         "the text of " + key + " takes an argument above {" + std::to_string(kMaxArgument) + "}");
    }
}

// The audit table replaces the whole string table, so it must know every key.
void CompareStringTables(const StringTable& normal, const StringTable& audit, Problems& problems) {
    for (const auto& [key, line] : normal.lines) {
        auto other = audit.values.find(key);
        if (!audit.lines.count(key) || other == audit.values.end()) {
            // The key has no line in the audit file, so the problem is put on the file as a whole
            // and points to the line in the normal table.
            problems.Add(audit.file, 0, "lacks the key " + key + " of " + normal.file + ":" + std::to_string(line));
        } else if (!other->second.empty() && !normal.values.at(key).empty() &&
                   Arguments(normal.values.at(key)) != Arguments(other->second)) {
            // An empty text is one the mode does not show (the audit table blanks cash texts).
            problems.Add(audit.file, audit.lines.at(key), "the text of " + key + " takes other {N} arguments than in " + normal.file);
        }
    }
    // The other direction finds keys that only the audit table has.
    for (const auto& [key, line] : audit.lines)
        if (!normal.lines.count(key)) problems.Add(normal.file, 0, "lacks the key " + key + " of " + audit.file + ":" + std::to_string(line));
}

}  // namespace

bool TableContent::HasRoot() const {
    std::error_code ec;
    return fs::is_directory(_root, ec);
}

std::optional<std::string> TableContent::Read(const std::string& relPath) const {
    // A replaced text wins over the file on disk and may stand for a file the disk lacks.
    auto replaced = _replaced.find(relPath);
    if (replaced != _replaced.end()) return replaced->second;
    return ReadFile(fs::path(_root) / relPath);
}

std::optional<std::vector<std::string>> TableContent::Files(const std::string& folder,
                                                            const std::string& extension) const {
    // A set sorts the names, as the directory order is not defined, and counts a file once that is
    // both on disk and replaced.
    std::set<std::string> names;
    std::error_code ec;
    bool found = false;
    for (fs::directory_iterator it(fs::path(_root) / folder, ec), end; !ec && it != end; it.increment(ec)) {
        found = true;
        if (it->path().extension() == extension) names.insert(it->path().filename().string());
    }
    for (const auto& [path, text] : _replaced) {
        fs::path p(path);
        // Compares the parent folder exactly, so a replaced file in a subfolder is not listed,
        // just as the directory walk does not go into subfolders.
        if (p.parent_path() == folder && p.extension() == extension) {
            names.insert(p.filename().string());
            found = true;
        }
    }
    // Nothing is returned only when the folder cannot be read and no replaced text lies in it; an
    // empty folder gives an empty list.
    if (!found && ec) return std::nullopt;
    return std::vector<std::string>(names.begin(), names.end());
}

std::vector<std::string> TableCheck::Run(const std::string& assetsDir, const std::set<std::string>& panelNames) {
    // The temporary content lives until the inner call returns, and the result holds strings of
    // its own.
    return Run(TableContent(assetsDir), &panelNames);
}

std::vector<std::string> TableCheck::Run(const TableContent& content, const std::set<std::string>* panelNames) {
    // Declared before the table sets, which keep a reference to it.
    Problems problems;
    if (!content.HasRoot()) {
        problems.Add(content.Root(), 0, "the assets folder is missing");
        return problems.Take();
    }
    // A settings fault does not stop the run, as the tables can be checked without it.
    if (std::optional<std::string> fault = StartupCheck::CheckSettingsFile(content.SettingsFile()))
        problems.AddLine(*fault);  // already "<file>: <problem>"
    std::set<std::string> sprites = AtlasSprites(content, problems);
    // Both sets must be kept until the loop ends, because CompareSets needs them together.
    std::vector<std::unique_ptr<TableSet>> sets;
    for (const char* folder : kSets) {
        std::string configFile = std::string(folder) + "/Config.json";
        // A missing Config.json is passed over here, since the load of ConfigTbl below reports it.
        if (std::optional<std::string> text = content.Read(configFile))
            if (std::optional<std::string> fault = StartupCheck::CheckConfigTable(configFile, *text))
                problems.AddLine(*fault);
        auto set = std::make_unique<TableSet>(content, folder, problems);
        // A new table class has to be added to this list; until then its file is reported as one
        // the game never reads.
        LoadAll<AdCoinTbl, BonusTbl, ConfigTbl, EnemyTbl, GuoYuanTbl, HeroTbl, HeroUpgradeTbl, LevelTbl,
                LevelUpRewardTbl, LevelUpTbl, OnlineRewardTbl, PigLevelTbl, ResearchTbl, ResearchValueTbl,
                RobotTbl, RouletteTbl, SevenGoalTbl, SevenGoalWithDrawItemTbl, ShopTbl, SignOnlineRewardTbl,
                SignTbl, TaskTbl, TechnologyTbl, TheStudySkillTbl, WinPhoneMiscTbl, WinPhoneNoticeConfigTbl,
                WinPhoneRobotConfigTbl, WinPhoneTurntableRewardsTbl, WithDrawTbl, WithDrawVideoTbl,
                ZhanBuTbl>(*set);
        // A file the game has no table for is never read.
        for (const std::string& name : content.Files(folder, ".json").value_or(std::vector<std::string>{}))
            if (!set->All().count(fs::path(name).stem().string()))
                problems.Add(std::string(folder) + "/" + name, 0, "not a table of the game (never read)");
        // Runs after all tables of the set are loaded, because rules such as CheckLevels look from
        // one table into another.
        RowRules(*set, sprites, panelNames, problems).Check();
        sets.push_back(std::move(set));
    }
    // The loop adds a set for each folder even when its tables fail to load, so both indices
    // exist.
    CompareSets(*sets[0], *sets[1], problems);
    auto normal = ReadStringTable(content, LocalizationManager::TextName, problems);
    auto audit = ReadStringTable(content, LocalizationManager::TextAuditName, problems);
    if (normal) CheckArguments(*normal, problems);
    if (audit) CheckArguments(*audit, problems);
    // Needs both tables; if one is missing, its own problem line stands and no key is reported as
    // lacking.
    if (normal && audit) CompareStringTables(*normal, *audit, problems);
    return problems.Take();
}

}  // namespace game
