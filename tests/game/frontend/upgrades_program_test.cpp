// Every purchase acts in the battle, played through the game program: a player
// who has gold and cash buys a level of each research line, skill study and
// role (scripts/play/upgrades.txt), and the battle logs each effect.
#include <gtest/gtest.h>

#include <regex>

#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_settings.h"
#include "tests/game/frontend/game_run.h"
#include "tests/game/frontend/stored_record.h"

namespace {

TEST(UpgradesProgram, EachBoughtLevelIsAnEffectTheBattleFightsWith) {
    testsupport::TempDir dir;
    const std::string data = dir.path() + "/data";
    std::string first = frontend::WriteScript(
        dir, std::string(frontend::kBootScript) + frontend::kCloseEntryPanels + "quit\n", "first.txt");
    frontend::Outcome registered = frontend::RunGame("--headless --seed 2 --data-dir " + data + " --script " + first);
    ASSERT_EQ(registered.status, 0) << registered.output;
    frontend::SetStoredMembers(data, {{"Gold", 1000}, {"Money", 100000}});

    std::string script = testsupport::ReadText(std::string(PROJECT_ASSETS_DIR) + "/../scripts/play/upgrades.txt");
    ASSERT_FALSE(script.empty());
    script = std::regex_replace(script, std::regex("/tmp/upgrades-"), dir.path() + "/upgrades-");
    script += "dump " + dir.path() + "/after.json\n";
    std::string path = frontend::WriteScript(dir, script);
    frontend::Outcome run = frontend::RunGame("--headless --seed 2 --data-dir " + data + " --script " + path);
    ASSERT_EQ(run.status, 0) << run.output;

    auto after = engine::json::Json::parse(frontend::ReadText(dir.path() + "/after.json"), nullptr, false);
    ASSERT_FALSE(after.is_discarded());
    EXPECT_EQ(after.at("ResearshList").size(), 6u);
    EXPECT_EQ(after.at("StudyCountList"), engine::json::Json::parse("[2,2,2,2,2,2]"));
    EXPECT_EQ(after.at("RoleUpgradeList"), engine::json::Json::parse("[1,1,1,1]"));

    // The last line the battle logged names every effect, each role's too.
    const std::regex logged("battle: bought effects [^\\n]*");
    std::string last;
    const std::string& output = run.output;
    for (std::sregex_iterator it(output.begin(), output.end(), logged), end; it != end; ++it) last = it->str();
    for (const char* effect : {"attack +", "critical chance +", "critical damage +", "attack speed +",
                               "enemy slow-down +", "enemy health cut +", "role 1 ", "role 2 ", "role 3 ", "role 4 "})
        EXPECT_NE(last.find(effect), std::string::npos) << effect << " in: " << last;
    for (const char* shot : {"research", "skills", "roles", "battle"})
        EXPECT_FALSE(testsupport::ReadText(dir.path() + "/upgrades-" + shot + ".png").empty()) << shot;
}

}  // namespace
