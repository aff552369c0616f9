// The store in the situations a player meets outside the game: a damaged store
// file, a data folder that cannot be written, and a second copy of the game on
// the same folder. Each keeps the player's progress or says why it cannot.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "devservices/dev_services.h"
#include "engine/io/data_folder_lock.h"
#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "game/data/data_manager.h"
#include "game/data/player_data.h"
#include "game/data/save_tool.h"
#include "tests/reliability/child_game.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;
using game::DataManager;

// The dev services in the test's process, so that a game whose data folder
// cannot be written still has its outside parties.
// A small disk of its own (a tmpfs) mounted on a folder for the life of the
// object. Mounting needs root; where it is not allowed, mounted() is false.
class SmallDisk {
public:
    SmallDisk(const std::string& at, const char* size) : at_(at) {
        fs::create_directories(at);
        const std::string options = std::string("size=") + size;
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_) error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    int64_t Free() const { return static_cast<int64_t>(fs::space(at_).available); }
    // Fills the disk with one file until only free bytes are left.
    void LeaveFree(int64_t free) {
        std::ofstream out(at_ + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (Free() > free) {
            out.write(block.data(), static_cast<std::streamsize>(std::min<int64_t>(4096, Free() - free)));
            out.flush();
        }
    }
    void Empty() { fs::remove(at_ + "/filler"); }

private:
    std::string at_;
    bool mounted_ = false;
    std::string error_;
};

class StoreFaults : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body but still call TearDown, so Stop also
    // runs after a Start that failed.
    void SetUp() override {
        engine::Resources::SetRoot(PROJECT_ASSETS_DIR);
        devservices::DevServicesOptions options;
        // A sibling of the game's data folder, so the services can still write when a test takes
        // the write permission from data.
        options.dataDir = dir.path() + "/services";
        std::string error;
        auto urls = services.Start(options, &error);
        ASSERT_TRUE(urls) << error;
        // Drops the URL's last character, whatever it is; Args and the read-only test pass the
        // rest as --server.
        root = urls->gameServer.substr(0, urls->gameServer.size() - 1);
    }
    void TearDown() override { services.Stop(); }

    // The minutes are game time, given as text. root is filled in by SetUp, so calls belong in
    // test bodies.
    std::vector<std::string> Args(const std::string& minutes, const std::string& seed) const {
        return {"--headless", "--autoplay", minutes, "--data-dir", data, "--seed", seed, "--server", root};
    }

    // A played record stored in the folder.
    void StorePlayed(int gameLevel = 37) {
        game::PlayerData played;
        played.IsNewPlayer = false;
        played.GameLevel = gameLevel;
        played.Level = 21;
        played.Money = 987654;
        played.GUID = "a-played-record";
        engine::PlayerPrefs::Open(data);
        engine::PlayerPrefs::SetString(DataManager::PlayerKey,
                                       DataManager::EncryptRecord(*DataManager::CreateSaveCipher(),
                                                                  engine::json::Write(played)));
        engine::PlayerPrefs::Close();
    }

    // Runs the save tool in this process. Nothing comes back when the tool fails or its output
    // does not parse, and status tells the two apart. Each call replaces showErr, also on success,
    // because the tool may warn and still return 0.
    std::optional<engine::json::Json> Show(const std::vector<std::string>& extra, int* status = nullptr) {
        std::vector<std::string> args{"save", "show", "--data-dir", data};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        int s = game::SaveTool::Run(args, out, err);
        if (status) *status = s;
        showErr = err.str();
        return s == 0 ? engine::json::Parse(out.str()) : std::nullopt;
    }

    // The order of the members matters: data is initialised from dir, and services, whose folder
    // lies in dir, is destroyed before dir is.
    testsupport::TempDir dir;
    const std::string data = dir.path() + "/data";
    devservices::DevServices services;
    std::string root;
    std::string showErr;
};

TEST_F(StoreFaults, ADamagedStoreIsMovedAsideAndTheNextRunsKeepTheirProgress) {
    fs::create_directories(data);
    const std::string garbage(8192, 'g');
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the child starts.
    std::ofstream(data + "/prefs.db") << garbage;

    const std::string log = dir.path() + "/first.log";
    reliability::ChildGame first(Args("0.5", "3"), log);
    ASSERT_EQ(first.Wait(), 0) << reliability::ReadText(log);
    std::string output = reliability::ReadText(log);
    EXPECT_NE(output.find("is damaged"), std::string::npos) << output;

    std::string moved;
    // The end of the name is chosen at run time, so the file is found by its prefix.
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) moved = e.path().filename().string();
    ASSERT_FALSE(moved.empty()) << output;
    EXPECT_EQ(reliability::ReadText(data + "/" + moved), garbage);
    int status = 0;
    // Asked for the moved file by name, the tool must fail with status 1 and name that file.
    EXPECT_FALSE(Show({"--file", moved}, &status));
    EXPECT_EQ(status, 1);
    EXPECT_NE(showErr.find(moved), std::string::npos) << showErr;

    // Asked for the folder, the tool succeeds and reports the moved store on its error stream.
    std::optional<engine::json::Json> afterFirst = Show({});
    ASSERT_TRUE(afterFirst) << showErr;
    EXPECT_NE(showErr.find("damaged store moved aside: " + moved), std::string::npos) << showErr;
    const std::string guid = (*afterFirst)["Player_tovk"]["GUID"];

    const std::string log2 = dir.path() + "/second.log";
    reliability::ChildGame second(Args("0.5", "4"), log2);
    ASSERT_EQ(second.Wait(), 0) << reliability::ReadText(log2);
    EXPECT_EQ(reliability::ReadText(log2).find("is damaged"), std::string::npos);
    std::optional<engine::json::Json> afterSecond = Show({});
    ASSERT_TRUE(afterSecond) << showErr;
    // The seeds differ, so an equal GUID comes from the stored record and not from two alike
    // starts.
    EXPECT_EQ((*afterSecond)["Player_tovk"]["GUID"], guid) << "the first run's player goes on";
}

TEST_F(StoreFaults, AFolderThatCannotBeWrittenLoadsTheSaveReadOnly) {
    StorePlayed();
    const std::string before = reliability::ReadText(data + "/prefs.db");
    // The game runs as a user for whom the permissions hold; it writes its
    // record dump into a folder of its own.
    const std::string out = dir.path() + "/out";
    fs::create_directories(out);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(out, fs::perms::all);
    for (const auto& e : fs::directory_iterator(data))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string script = out + "/dump.txt";
    std::ofstream(script) << "wait 25\ndump " << out << "/record.json\n";

    const std::string log = out + "/game.log";
    reliability::ChildGame game({"--headless", "--autoplay", "0.5", "--data-dir", data, "--seed", "3", "--server", root,
                                 "--script", script},
                                log, true);
    int status = game.Wait();
    std::string output = reliability::ReadText(log);
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
    // The session could not be stored: the run says so last and fails.
    ASSERT_EQ(status, 5) << output;
    EXPECT_NE(output.find("game: progress not stored:"), std::string::npos) << output;
    EXPECT_NE(output.find("its values are loaded read-only"), std::string::npos) << output;
    EXPECT_NE(output.find("progress of this session is not stored yet"), std::string::npos) << output;
    std::optional<engine::json::Json> dumped = engine::json::Parse(reliability::ReadText(out + "/record.json"));
    ASSERT_TRUE(dumped) << output;
    EXPECT_EQ((*dumped)["GUID"], "a-played-record") << "the stored record was not the one played";
    EXPECT_GE((*dumped)["GameLevel"].get<int>(), 36);
    EXPECT_EQ(reliability::ReadText(data + "/prefs.db"), before);

    std::optional<engine::json::Json> shown = Show({});
    ASSERT_TRUE(shown) << showErr;
    EXPECT_EQ((*shown)["Player_tovk"]["GameLevel"], 37);
}

TEST_F(StoreFaults, ASecondCopyOnTheSameFolderIsRefused) {
    StorePlayed();
    const std::string log = dir.path() + "/first.log";
    reliability::ChildGame first(Args("5", "3"), log);
    // The first copy holds the folder once it has written itself into the lock file.
    const std::string pid = std::to_string(first.pid()) + "\n";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The whole text is compared, newline included, so a number written in part does not pass: for
    // 1234, "12" is not enough. After 30 seconds the wait gives up.
    while (reliability::ReadText(data + "/" + engine::DataFolderLock::kFileName) != pid &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(first.Running()) << reliability::ReadText(log);

    const std::string log2 = dir.path() + "/second.log";
    reliability::ChildGame second(Args("0.5", "4"), log2);
    EXPECT_EQ(second.Wait(), engine::DataFolderLock::kInUseExitStatus);
    std::string output = reliability::ReadText(log2);
    EXPECT_NE(output.find("is in use by another copy of the game (process " + std::to_string(first.pid()) + ")"),
              std::string::npos)
        << output;
    EXPECT_TRUE(first.Running()) << "the first copy plays on";
    // Kill also reaps the child, so the first process is gone before the third starts on the
    // folder.
    first.Kill();

    // The kill leaves nothing that blocks the next start.
    reliability::ChildGame third(Args("0.1", "5"), dir.path() + "/third.log");
    EXPECT_EQ(third.Wait(), 0) << reliability::ReadText(dir.path() + "/third.log");
}

}  // namespace

// A disk filled to its last 16 KB before the game starts: the save loads, the
// player is told, and once the space is freed the session is stored.
TEST_F(StoreFaults, AFullDiskAtStartLoadsTheSaveAndStoresTheSessionOnceFreed) {
    SmallDisk disk(data, "1m");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.error() << "); needs root";
    StorePlayed(20);
    disk.LeaveFree(16 * 1024);
    // A look at the full folder shows the save and leaves the folder as it was.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename() != "filler") files[e.path().filename().string()] = reliability::ReadText(e.path());
    std::optional<engine::json::Json> looked = Show({});
    ASSERT_TRUE(looked) << showErr;
    EXPECT_EQ((*looked)["Player_tovk"]["GameLevel"], 20);
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename() != "filler") after[e.path().filename().string()] = reliability::ReadText(e.path());
    EXPECT_EQ(after, files) << "the look changed the folder";

    const std::string log = dir.path() + "/full.log";
    reliability::ChildGame game(Args("30", "3"), log);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (reliability::ReadText(log).find("not stored yet") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    disk.Empty();
    ASSERT_EQ(game.Wait(), 0) << reliability::ReadText(log);
    const std::string output = reliability::ReadText(log);
    EXPECT_NE(output.find("progress of this session is not stored yet (the disk is full"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("game: progress not stored"), std::string::npos) << output;

    std::optional<engine::json::Json> shown = Show({});
    ASSERT_TRUE(shown) << showErr;
    EXPECT_EQ((*shown)["Player_tovk"]["GUID"], "a-played-record") << "the save was not the one played on";
    EXPECT_GT((*shown)["Player_tovk"]["GameLevel"].get<int>(), 20) << output;
}

// With the record's size and the margin free a session is stored; with less a
// run says on its last line that its progress is lost, and fails.
TEST_F(StoreFaults, ASessionIsStoredWithTheRecordsSizeAndTheMarginFree) {
    SmallDisk disk(data, "1m");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.error() << "); needs root";
    const std::string log = dir.path() + "/margin.log";
    {
        reliability::ChildGame first(Args("2", "3"), log);
        ASSERT_EQ(first.Wait(), 0) << reliability::ReadText(log);
    }
    std::optional<engine::json::Json> before = Show({});
    ASSERT_TRUE(before) << showErr;
    // A copy of the save without its journal: the next commit needs the
    // journal's room again, one copy of the record's pages.
    fs::remove(data + "/prefs.db-journal");
    const int64_t record = static_cast<int64_t>(fs::file_size(data + "/prefs.db"));

    disk.LeaveFree(record + engine::PlayerPrefs::kMarginBytes);
    {
        reliability::ChildGame second(Args("2", "4"), log);
        ASSERT_EQ(second.Wait(), 0) << reliability::ReadText(log);
    }
    std::optional<engine::json::Json> after = Show({});
    ASSERT_TRUE(after) << showErr;
    EXPECT_GT((*after)["Player_tovk"]["GameLevel"].get<int>(), (*before)["Player_tovk"]["GameLevel"].get<int>());

    // No room at all for a new player: the run fails and says why last.
    fs::remove_all(data + "/prefs.db");
    fs::remove_all(data + "/prefs.db-journal");
    disk.Empty();
    disk.LeaveFree(0);
    reliability::ChildGame third(Args("0.5", "5"), log);
    EXPECT_EQ(third.Wait(), 5);
    std::string output = reliability::ReadText(log);
    while (!output.empty() && output.back() == '\n') output.pop_back();
    const std::string last = output.substr(output.rfind('\n') + 1);
    EXPECT_EQ(last.rfind("game: progress not stored:", 0), 0u) << output;
}
