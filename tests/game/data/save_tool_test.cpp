// The operator's commands: keys, raw values and the deciphered records of a save.
#include "game/data/save_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/json.h"
#include "tests/game/data/data_fixture.h"

namespace datatest {
namespace {

class SaveToolTest : public DataFixture {
protected:
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return game::SaveTool::Run(args, out, err);
    }
    std::ostringstream out, err;
};

TEST_F(SaveToolTest, ListsKeysAndPrintsValuesAsStored) {
    Data();
    Data(false).SetVersion(12);
    std::string stored = Stored();
    const std::string dir = world.dataDir();

    ASSERT_EQ(Run({"prefs", "list", "--data-dir", dir}), 0) << err.str();
    EXPECT_EQ(out.str(), "Player_tovk\nPublic_tovk\nVersion_tovk\n");

    ASSERT_EQ(Run({"prefs", "get", "Player_tovk", "--data-dir=" + dir}), 0) << err.str();
    EXPECT_EQ(out.str(), stored + "\n");
    ASSERT_EQ(Run({"prefs", "get", "Version_tovk", "--data-dir", dir}), 0);
    EXPECT_EQ(out.str(), "12\n");
    EXPECT_EQ(Run({"prefs", "get", "nothing", "--data-dir", dir}), 1);
}

TEST_F(SaveToolTest, ShowsBothRecordsDeciphered) {
    Data();
    Player().Gold = 321;
    Data(false).SavePlayerData();
    ASSERT_EQ(Run({"save", "show", "--data-dir", world.dataDir()}), 0) << err.str();
    std::optional<engine::json::Json> doc = engine::json::Parse(out.str());
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["Player_tovk"]["Gold"], 321);
    EXPECT_EQ((*doc)["Player_tovk"]["Id"], Player().Id);
    EXPECT_EQ((*doc)["Public_tovk"]["BonusRandomSeed"], 2020);
}

TEST_F(SaveToolTest, ReportsAnUnreadableRecord) {
    Data();
    engine::PlayerPrefs::SetString("Player_tovk", "garbage");
    EXPECT_EQ(Run({"save", "show", "--data-dir", world.dataDir()}), 1);
    EXPECT_NE(err.str().find("Player_tovk"), std::string::npos);
    std::optional<engine::json::Json> doc = engine::json::Parse(out.str());
    ASSERT_TRUE(doc);
    EXPECT_TRUE((*doc)["Player_tovk"].is_null());
    EXPECT_TRUE((*doc)["Public_tovk"].is_object());
}

TEST_F(SaveToolTest, RefusesAFolderWithoutAStoreAndBadUsage) {
    testsupport::TempDir empty;
    EXPECT_EQ(Run({"prefs", "list", "--data-dir", empty.path()}), 1);
    EXPECT_FALSE(std::filesystem::exists(empty.path() + "/prefs.db"));
    EXPECT_EQ(Run({"prefs", "list"}), 2);
    EXPECT_EQ(Run({"prefs", "remove", "x", "--data-dir", world.dataDir()}), 2);
    EXPECT_EQ(Run({"save", "show", "--data-dir", world.dataDir(), "--verbose"}), 2);
}

}  // namespace
}  // namespace datatest
