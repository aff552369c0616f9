// The operator's commands: keys, raw values and the deciphered records of a save.
#include "game/data/save_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/data_folder_lock.h"
#include "engine/io/json.h"
#include "tests/game/data/data_fixture.h"

namespace datatest {
namespace {

using game::DataManager;

// Calls the save tool's entry point in-process on the test world's data folder and checks its exit
// status and its two output streams. Most tests first build a save through the data fixture, alter
// the stored keys or files by hand, then pass arguments as a shell would. Each run empties both
// streams first, so a check sees only the latest command's text. Status 0 means success, 1 that a
// key, record or store could not be found or read, 2 bad usage; a folder in use has its own
// status.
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
    // Read straight from the store, so the match below proves that get prints the record as
    // stored, not deciphered.
    std::string stored = Stored();
    const std::string dir = world.dataDir();

    ASSERT_EQ(Run({"prefs", "list", "--data-dir", dir}), 0) << err.str();
    EXPECT_EQ(out.str(), "GameTime_seen\nPlayer_tovk\nPublic_tovk\nVersion_tovk\n");

    // The folder may follow its option as a separate argument or be joined with an equals sign;
    // both forms are used here.
    ASSERT_EQ(Run({"prefs", "get", "Player_tovk", "--data-dir=" + dir}), 0) << err.str();
    EXPECT_EQ(out.str(), stored + "\n");
    ASSERT_EQ(Run({"prefs", "get", "Version_tovk", "--data-dir", dir}), 0);
    EXPECT_EQ(out.str(), "12\n");
    // The command is well formed and only the key is absent, hence 1 and not 2.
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
    // Only the player's record is spoiled; the public one must still be shown.
    engine::PlayerPrefs::SetString("Player_tovk", "garbage");
    EXPECT_EQ(Run({"save", "show", "--data-dir", world.dataDir()}), 1);
    EXPECT_NE(err.str().find("Player_tovk"), std::string::npos);
    // Despite status 1 the output is still whole JSON, with null in place of the record that could
    // not be read.
    std::optional<engine::json::Json> doc = engine::json::Parse(out.str());
    ASSERT_TRUE(doc);
    EXPECT_TRUE((*doc)["Player_tovk"].is_null());
    EXPECT_TRUE((*doc)["Public_tovk"].is_object());
}

TEST_F(SaveToolTest, RestoresABackupKeyAndKeepsWhatItReplaces) {
    Data();
    Player().Gold = 321;
    Data(false).SavePlayerData();
    const std::string played = Stored();
    // An unreadable text replaced the record; the played one sits under a backup key.
    engine::PlayerPrefs::SetString("Player_tovk_backup", played);
    engine::PlayerPrefs::SetString(DataManager::PlayerKey, "garbage");
    engine::PlayerPrefs::SetString("Player_tovk_backup_2", "garbage too");
    // Closed while the tool rewrites the store and opened again afterwards, so the last checks
    // read what the restore left on disk.
    engine::PlayerPrefs::Close();
    const std::string dir = world.dataDir();

    // A backup that cannot be deciphered is turned down before it replaces anything.
    EXPECT_EQ(Run({"save", "restore", "Player_tovk_backup_2", "--data-dir", dir}), 1);
    EXPECT_NE(err.str().find("nothing restored"), std::string::npos) << err.str();
    // This key exists but is no backup of a record, so naming it counts as bad usage.
    EXPECT_EQ(Run({"save", "restore", "Version_tovk", "--data-dir", dir}), 2);
    ASSERT_EQ(Run({"save", "restore", "Player_tovk_backup", "--data-dir", dir}), 0) << err.str();
    // The suffix is the time of the restore without separators: 2026-01-01 09:00:00 gives
    // 20260101090000.
    EXPECT_NE(out.str().find("kept under Player_tovk_backup_20260101090000"), std::string::npos) << out.str();

    engine::PlayerPrefs::Open(dir);
    EXPECT_EQ(Stored(), played);
    EXPECT_EQ(Stored("Player_tovk_backup_20260101090000"), "garbage");
    ASSERT_EQ(Run({"save", "show", "--data-dir", dir}), 0) << err.str();
    EXPECT_EQ((*engine::json::Parse(out.str()))["Player_tovk"]["Gold"], 321);
    // Leftover backups are named on the error stream, which keeps the standard output parseable as
    // JSON.
    EXPECT_NE(err.str().find("backup key: Player_tovk_backup_2"), std::string::npos) << err.str();
}

TEST_F(SaveToolTest, ShowsAndRestoresAStoreFileMovedAside) {
    Data();
    Player().Gold = 654;
    Data(false).SavePlayerData();
    engine::PlayerPrefs::Close();
    const std::string dir = world.dataDir();
    const std::string moved = "prefs.db.damaged-20260101-090000";
    std::filesystem::rename(dir + "/prefs.db", dir + "/" + moved);
    engine::PlayerPrefs::Open(dir);  // a new, empty store
    engine::PlayerPrefs::Close();

    ASSERT_EQ(Run({"save", "show", "--file", moved, "--data-dir", dir}), 0) << err.str();
    EXPECT_EQ((*engine::json::Parse(out.str()))["Player_tovk"]["Gold"], 654);
    ASSERT_EQ(Run({"save", "show", "--data-dir", dir}), 0) << err.str();
    // A record that is absent gives null with status 0, unlike an unreadable one, which gives 1.
    EXPECT_TRUE((*engine::json::Parse(out.str()))["Player_tovk"].is_null());
    EXPECT_NE(err.str().find("damaged store moved aside: " + moved), std::string::npos) << err.str();

    // With a store file as the source no key is named.
    ASSERT_EQ(Run({"save", "restore", "--from", moved, "--data-dir", dir}), 0) << err.str();
    ASSERT_EQ(Run({"save", "show", "--data-dir", dir}), 0) << err.str();
    EXPECT_EQ((*engine::json::Parse(out.str()))["Player_tovk"]["Gold"], 654);
    EXPECT_EQ(Run({"save", "show", "--file", "no-such-file", "--data-dir", dir}), 1);
}

TEST_F(SaveToolTest, RestoreRefusesAFolderAGameHolds) {
    Data();
    // The backup holds a good record, so the lock is the only reason left to refuse.
    engine::PlayerPrefs::SetString("Player_tovk_backup", Stored());
    engine::DataFolderLock game;
    ASSERT_EQ(game.Acquire(world.dataDir()), engine::DataFolderLock::Result::Held);
    EXPECT_EQ(Run({"save", "restore", "Player_tovk_backup", "--data-dir", world.dataDir()}),
              engine::DataFolderLock::kInUseExitStatus);
    EXPECT_NE(err.str().find("in use by another copy"), std::string::npos) << err.str();
}

TEST_F(SaveToolTest, RefusesAFolderWithoutAStoreAndBadUsage) {
    testsupport::TempDir empty;
    EXPECT_EQ(Run({"prefs", "list", "--data-dir", empty.path()}), 1);
    // Listing must not create a store as a side effect.
    EXPECT_FALSE(std::filesystem::exists(empty.path() + "/prefs.db"));
    EXPECT_EQ(Run({"prefs", "list"}), 2);
    EXPECT_EQ(Run({"prefs", "remove", "x", "--data-dir", world.dataDir()}), 2);
    EXPECT_EQ(Run({"save", "show", "--data-dir", world.dataDir(), "--verbose"}), 2);
}

}  // namespace
}  // namespace datatest
