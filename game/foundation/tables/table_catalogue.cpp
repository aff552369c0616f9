// The factory map of the table registry: every table class of the catalogue by name.
#include "engine/io/json_rows.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/all_tables.h"

namespace game {
namespace {

template <class Tbl>
void Add(std::map<std::string, TableManager::Factory>& map) {
    map[std::string(Tbl::ClassName)] = [](std::string_view text) -> std::shared_ptr<TableBase> {
        // The text is one JSON array of rows (null: a table without rows), read as
        // the `list` member of the table straight from the parser; nothing may follow it.
        try {
            auto table = std::make_shared<Tbl>();
            if (!engine::json::ReadRows(text, table->list)) return nullptr;
            return table;
        } catch (const std::exception&) {
            return nullptr;
        }
    };
}

template <class... Tbl>
std::map<std::string, TableManager::Factory> Catalogue() {
    std::map<std::string, TableManager::Factory> map;
    (Add<Tbl>(map), ...);
    return map;
}

}  // namespace

namespace detail {
std::map<std::string, TableManager::Factory> TableFactories() {
    return Catalogue<AdCoinTbl, BonusTbl, ConfigTbl, EnemyTbl, GuoYuanTbl, HeroTbl, HeroUpgradeTbl,
                     LevelTbl, LevelUpRewardTbl, LevelUpTbl, OnlineRewardTbl, PigLevelTbl,
                     ResearchTbl, ResearchValueTbl, RobotTbl, RouletteTbl, SevenGoalTbl,
                     SevenGoalWithDrawItemTbl, ShopTbl, SignOnlineRewardTbl, SignTbl, TaskTbl,
                     TechnologyTbl, TheStudySkillTbl, WinPhoneMiscTbl, WinPhoneNoticeConfigTbl,
                     WinPhoneRobotConfigTbl, WinPhoneTurntableRewardsTbl, WithDrawTbl,
                     WithDrawVideoTbl, ZhanBuTbl>();
}
}  // namespace detail

}  // namespace game
