#pragma once
// The process-wide registry of configuration tables, keyed by table class name
// ("HeroTbl"). Tables are parsed from the JSON resources of the current mode's
// folder; a downloaded copy kept in the preference store wins over a resource.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/resources.h"
#include "engine/sys/format.h"
#include "engine/sys/log.h"
#include "game/foundation/table_class.h"
#include "game/foundation/table_json.h"

namespace game {

class TableManager {
public:
    // Builds a table object from the JSON text of its rows ([...]); nullptr when
    // the text does not deserialize.
    using Factory = std::function<std::shared_ptr<TableBase>(std::string_view)>;

    // Empties the registry and loads every table of the current mode's folder.
    static void Init();
    // Init only when no set is loaded or the audit mode now selects the other
    // set than the one loaded; the tables are read once per boot otherwise.
    static void InitForMode();
    // Parses one table resource and registers it (a duplicate keeps the first copy).
    static void GetDataFromJson(const engine::TextAsset& json);
    // Parses a downloaded table text and registers it, replacing any earlier copy.
    static void RefreshTbl(const std::string& tblName, const std::string& tblValue);
    // Applies a downloaded (already deciphered) bundle: each item is stored in the
    // preference store under its name, then the string table or the table is refreshed.
    // A bundle whose tables would add a problem of the table check to the tables in
    // force is refused whole with an error line naming it: nothing is stored or applied,
    // and false is returned.
    static bool ApplyDownload(const TableJson& bundle);
    // The largest table text a download may bring (the shipped ones are some
    // tens of kilobytes); a larger item is skipped with an error line.
    static constexpr size_t kMaxDownloadedTableBytes = 1024 * 1024;
    // Parses deciphered bundle text and applies it; false (logged, nothing applied)
    // when the text is not a bundle or the bundle is refused.
    static bool ApplyDownloadText(std::string_view bundleJson);

    template <class T>
    static std::shared_ptr<T> GetTable() {
        // The game asks for its tables many times a frame: the last answer is
        // kept until the registry changes.
        struct Kept {
            uint64_t revision = 0;
            std::shared_ptr<T> table;
        };
        static Kept kept;
        if (kept.table && kept.revision == Revision()) return kept.table;
        auto it = AllDics().find(T::ClassName);
        if (it == AllDics().end()) {
            engine::Log::Error("没有该表格的数据 " + std::string(T::ClassName));
            return nullptr;
        }
        kept = {Revision(), std::static_pointer_cast<T>(it->second)};
        return kept.table;
    }

    // A row by id; the row keeps its table alive while it is held.
    template <class TTbl, class TCfg = typename TTbl::Record>
    static std::shared_ptr<const TCfg> GetConfig(int id) {
        return FindById<TTbl, TCfg>(id, std::to_string(id));
    }
    template <class TTbl, class TCfg = typename TTbl::Record>
    static std::shared_ptr<const TCfg> GetConfig(const std::string& id) {
        return FindById<TTbl, TCfg>(id, id);
    }
    template <class TTbl, class TCfg = typename TTbl::Record, class P>
    requires std::predicate<P, const TCfg&>
    static std::shared_ptr<const TCfg> GetConfig(P match) {
        auto table = GetTable<TTbl>();
        const TCfg* row = table ? table->GetConfig(match) : nullptr;
        if (!row) {
            engine::Log::Error("没有找到匹配的" + ConfigName<TTbl>() + "数据");
            return nullptr;
        }
        return std::shared_ptr<const TCfg>(table, row);
    }

    static std::string GetTblClassName(std::string_view name) { return std::string(name) + "Tbl"; }
    static std::string GetTblConfigClassName(std::string_view name) {
        return std::string(name) + "Config";
    }

    // Whether a table of that class name is registered (no log).
    static bool HasTable(std::string_view className);
    // Where Init learns the audit mode (the SDK bridge installs its flag); off until set.
    static void SetAuditQuery(std::function<bool()> query);

private:
    // By class name; looked up by a view of the name, without making a string.
    static std::map<std::string, std::shared_ptr<TableBase>, std::less<>>& AllDics();
    // Counts the changes of the registry (from 1).
    static uint64_t Revision();
    static void Changed();
    static const std::map<std::string, Factory>& Factories();
    // Parses a table's text and registers it (a duplicate keeps the first copy).
    static void AddTable(const std::string& name, const std::string& text);
    // Parses and logs the two parse errors; nullptr on failure.
    static std::shared_ptr<TableBase> Parse(const std::string& shortName, const std::string& text,
                                            const std::string& errorName);
    // Logs every level row that names an enemy type or hero level no table has.
    static void CheckLevelReferences();
    // The first problem that the bundle's tables add to the tables in force, if any.
    static std::optional<std::string> DownloadProblem(const std::vector<const TableItem*>& items);

    template <class TTbl>
    static std::string ConfigName() {
        std::string_view cls = TTbl::ClassName;
        return GetTblConfigClassName(cls.substr(0, cls.size() - 3));
    }

    template <class TTbl, class TCfg, class Id>
    static std::shared_ptr<const TCfg> FindById(const Id& id, const std::string& idText) {
        auto table = GetTable<TTbl>();
        const TCfg* row = table ? table->GetConfig(id) : nullptr;
        if (!row) {
            engine::Log::Error("没有找到id为" + idText + "的" + ConfigName<TTbl>() + "数据");
            return nullptr;
        }
        return std::shared_ptr<const TCfg>(table, row);
    }
};

}  // namespace game
