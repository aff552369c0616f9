#include "engine/io/prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "engine/sys/device.h"
#include "engine/sys/log.h"
#include "tests/support/failing_vfs.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("prefs_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        PlayerPrefs::Open(dir_.string());
    }
    void TearDown() override {
        PlayerPrefs::Close();
        fs::remove_all(dir_);
    }

    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir_.string());
    }

    // Runs one query on the closed database file and returns its first column.
    std::string QueryFile(const char* sql) {
        sqlite3* db = nullptr;
        std::string result;
        if (sqlite3_open_v2((dir_ / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW) {
                auto text = sqlite3_column_text(s, 0);
                if (text) result = reinterpret_cast<const char*>(text);
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return result;
    }

    fs::path dir_;
};

}  // namespace

TEST_F(PrefsTest, ValuesSurviveCloseAndOpen) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> strings[] = {
        {"Player_tovk", "c2F2ZWQ="},
        {"it's \"quoted\"", "'); DROP TABLE prefs; --"},
        {"中文键 ключ 🎮", "值 значение ✓"},
        {"", "empty key"},
        {"empty value", ""},
        {"nul\0key"s, "nul\0value"s},
        {"nul", "differs from the key with a zero byte"},
        {"large", std::string(1 << 20, 'x')},
    };
    for (const auto& [k, v] : strings) ASSERT_TRUE(PlayerPrefs::SetString(k, v));
    ASSERT_TRUE(PlayerPrefs::SetInt("Version_tovk", -2147483647 - 1));
    ASSERT_TRUE(PlayerPrefs::SetInt("sound", 1));
    ASSERT_TRUE(PlayerPrefs::SetFloat("volume", 0.1f));
    ASSERT_TRUE(PlayerPrefs::SetString("replaced", "first"));
    ASSERT_TRUE(PlayerPrefs::SetString("replaced", "second"));

    Reopen();
    for (const auto& [k, v] : strings) EXPECT_EQ(PlayerPrefs::GetString(k, "missing"), v) << k;
    EXPECT_EQ(PlayerPrefs::GetInt("Version_tovk"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetInt("sound"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("replaced"), "second");
    EXPECT_NE(QueryFile("PRAGMA journal_mode"), "wal");
}

TEST_F(PrefsTest, ReadingAsAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetString("text", "5");
    PlayerPrefs::SetInt("number", 5);
    PlayerPrefs::SetFloat("real", 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("text", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("text", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("number", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("number", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("real", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");

    // Setting another type replaces the value and its type.
    PlayerPrefs::SetInt("text", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("text"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("text", "d"), "d");
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndSortedKeys) {
    for (const char* k : {"b", "a", "Energy", "energyitem0", "中"}) PlayerPrefs::SetInt(k, 1);
    EXPECT_EQ(PlayerPrefs::Keys(),
              (std::vector<std::string>{"Energy", "a", "b", "energyitem0", "中"}));
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));

    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never set");
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PrefsTest, UsesTheDataDirectoryWhenNotOpened) {
    const std::string previous = engine::Device::DataDirectory();
    fs::path data = dir_ / "data";
    PlayerPrefs::Close();
    engine::Device::SetDataDirectory(data.string());
    PlayerPrefs::SetString("ID_tovk", "x");
    PlayerPrefs::Close();
    engine::Device::SetDataDirectory(previous);

    EXPECT_TRUE(fs::exists(data / "prefs.db"));
    PlayerPrefs::Open(data.string());
    EXPECT_EQ(PlayerPrefs::GetString("ID_tovk"), "x");
    EXPECT_FALSE(PlayerPrefs::InMemory());
}

TEST_F(PrefsTest, NoFolderFallsBackToMemory) {
    PlayerPrefs::Close();
    fs::create_directories(dir_);
    // A file where the folder should be.
    std::ofstream(dir_ / "blocker") << "a file";
    engine::ScopedLogCapture log;
    PlayerPrefs::Open((dir_ / "blocker" / "sub").string());
    EXPECT_TRUE(log->ContainsError("PlayerPrefs: cannot open"));
    EXPECT_TRUE(PlayerPrefs::InMemory());
    EXPECT_EQ(PlayerPrefs::Status().health, engine::PrefsHealth::InMemory);
    EXPECT_TRUE(PlayerPrefs::SetInt("sound", 0));
    EXPECT_EQ(PlayerPrefs::GetInt("sound", 1), 0);
    EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"sound"});
    EXPECT_FALSE(PlayerPrefs::Flush());
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndANewStoreUsed) {
    PlayerPrefs::Close();
    const std::string garbage(4096, 'g');
    std::ofstream(dir_ / "prefs.db") << garbage;
    {
        engine::ScopedLogCapture log;
        PlayerPrefs::Open(dir_.string());
        EXPECT_TRUE(log->ContainsError("is damaged"));
    }
    engine::PrefsStatus status = PlayerPrefs::Status();
    EXPECT_EQ(status.health, engine::PrefsHealth::Stored);
    ASSERT_FALSE(status.movedAside.empty());
    EXPECT_EQ(fs::path(status.movedAside).parent_path(), dir_);
    EXPECT_EQ(fs::path(status.movedAside).filename().string().rfind("prefs.db.damaged-", 0), 0u);
    EXPECT_EQ(ReadAll(status.movedAside), garbage);  // kept as it was, for the operator

    ASSERT_TRUE(PlayerPrefs::SetString("Player_tovk", "new progress"));
    Reopen();
    EXPECT_TRUE(PlayerPrefs::Status().movedAside.empty());
    EXPECT_EQ(PlayerPrefs::GetString("Player_tovk"), "new progress");
    EXPECT_EQ(QueryFile("PRAGMA integrity_check"), "ok");
}

TEST_F(PrefsTest, WhatADamagedFileStillHoldsIsCarriedIntoTheNewStore) {
    for (int i = 0; i < 200; ++i) PlayerPrefs::SetString("filler" + std::to_string(i), std::string(300, 'f'));
    PlayerPrefs::SetString("Player_tovk", "kept progress");
    PlayerPrefs::Close();
    // A page of the table's index overwritten: the check finds it, some rows still read.
    std::fstream f(dir_ / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096 * 3);
    f << std::string(64, '\xff');
    f.close();

    PlayerPrefs::Open(dir_.string());
    engine::PrefsStatus status = PlayerPrefs::Status();
    ASSERT_FALSE(status.movedAside.empty()) << "the damage was not found";
    EXPECT_EQ(status.health, engine::PrefsHealth::Stored);
    size_t carried = PlayerPrefs::Keys().size();
    EXPECT_GT(carried, 0u);
    Reopen();
    EXPECT_EQ(PlayerPrefs::Keys().size(), carried);  // stored in the new file
    EXPECT_EQ(QueryFile("PRAGMA integrity_check"), "ok");
}

// A newer set of a key replaces the queued older one: the older value is never
// committed, and a read sees the newer value at once.
TEST_F(PrefsTest, QueuedSetsAreReplacedByNewerOnesAndCommittedTogether) {
    ASSERT_TRUE(PlayerPrefs::Flush());
    const uint64_t commits = PlayerPrefs::Status().commits;
    PlayerPrefs::HoldWrites(true);
    PlayerPrefs::SetString("a", "first");
    PlayerPrefs::SetInt("b", 1);
    PlayerPrefs::SetString("a", "second");
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::DeleteKey("c");
    EXPECT_EQ(PlayerPrefs::GetString("a"), "second");
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::Status().pending, 3u);  // a, b and the deletion of c
    EXPECT_FALSE(PlayerPrefs::Flush());            // held: nothing is committed
    PlayerPrefs::HoldWrites(false);
    ASSERT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::Status().commits, commits + 1);
    EXPECT_EQ(PlayerPrefs::Status().pending, 0u);

    PlayerPrefs::HoldWrites(true);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("d", 4);
    EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"d"});
    PlayerPrefs::HoldWrites(false);
    Reopen();
    EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"d"});
}

// A value set to be made later is made once however often it is set, with
// the state of the moment it is needed, and before anything set after it.
TEST_F(PrefsTest, AValueMadeLaterIsMadeOnceWhenNeededAndInTheOrderOfTheSets) {
    int state = 0, made = 0;
    auto later = [&] {
        PlayerPrefs::SetStringLater("record", [&]() -> std::optional<std::string> {
            ++made;
            return "state " + std::to_string(state);
        });
    };
    for (state = 1; state <= 5; ++state) later();
    state = 6;  // changed after the last set, before the value is made
    EXPECT_EQ(made, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 0);  // reading another key makes nothing
    EXPECT_EQ(made, 0);
    EXPECT_EQ(PlayerPrefs::Status().pending, 1u);
    EXPECT_EQ(PlayerPrefs::GetString("record"), "state 6");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(PlayerPrefs::GetString("record"), "state 6");
    EXPECT_EQ(made, 1);

    // Another set after it: the waiting value is made first, so the store
    // goes through the states in the order of the sets.
    ASSERT_TRUE(PlayerPrefs::Flush());
    PlayerPrefs::HoldWrites(true);
    state = 7;
    later();
    PlayerPrefs::SetInt("after", 1);
    EXPECT_EQ(made, 2);
    state = 8;
    later();  // a set of the same key after another key: a second value, not a replacement
    PlayerPrefs::SetInt("after", 2);
    EXPECT_EQ(made, 3);
    PlayerPrefs::HoldWrites(false);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("record"), "state 8");
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 2);

    // Nothing made leaves the stored value; the store's own settle and a close make what waits.
    PlayerPrefs::SetStringLater("record", [] { return std::optional<std::string>(); });
    PlayerPrefs::Settle();
    EXPECT_EQ(PlayerPrefs::GetString("record"), "state 8");
    state = 9;
    later();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("record"), "state 9");
}

// Sets of many keys in turn land in the order they were made: after every
// commit the file holds a state the sets went through.
TEST_F(PrefsTest, CommittedStatesFollowTheOrderOfTheSets) {
    for (int i = 0; i < 2000; ++i) {
        PlayerPrefs::SetString("step" + std::to_string(i % 10), std::to_string(i));
        PlayerPrefs::SetInt("last", i);
    }
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("last"), 1999);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(PlayerPrefs::GetString("step" + std::to_string(k)), std::to_string(1990 + k));
}

TEST_F(PrefsTest, AFullDiskKeepsTheSetsAndStoresThemWhenSpaceReturns) {
    PlayerPrefs::Close();
    testsupport::FailingVfs disk;
    PlayerPrefs::Open(dir_.string());
    PlayerPrefs::SetString("Player_tovk", "before");
    ASSERT_TRUE(PlayerPrefs::Flush());

    engine::ScopedLogCapture log;
    disk.FailAfter(0);
    PlayerPrefs::SetString("Player_tovk", "older");
    EXPECT_FALSE(PlayerPrefs::Flush());
    engine::PrefsStatus status = PlayerPrefs::Status();
    EXPECT_EQ(status.health, engine::PrefsHealth::Retrying);
    EXPECT_NE(status.error.find("full"), std::string::npos) << status.error;
    EXPECT_EQ(status.pending, 1u);
    // Newer sets join the kept ones; the newest value of a key wins.
    PlayerPrefs::SetString("Player_tovk", "newest");
    PlayerPrefs::SetInt("Version_tovk", 7);
    EXPECT_FALSE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::GetString("Player_tovk"), "newest");
    EXPECT_EQ(log->ErrorCount(), 1u) << "the failure is logged once, not at every attempt";
    EXPECT_GT(disk.refused(), 0);

    disk.Unlimited();
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::Status().health, engine::PrefsHealth::Stored);
    EXPECT_TRUE(log->Contains("are stored in"));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("Player_tovk"), "newest");
    EXPECT_EQ(PlayerPrefs::GetInt("Version_tovk"), 7);
    PlayerPrefs::Close();
    EXPECT_EQ(QueryFile("PRAGMA integrity_check"), "ok");
}

// A save needs little more room than the record: the journal holds one copy of
// the pages a commit changes and stays in place, and the file does not grow
// while the game saves the same large record over and over.
TEST_F(PrefsTest, StoringARecordAgainNeedsNoNewRoom) {
    const std::string record(20000, 'r');
    int64_t journal = 0, file = 0;
    for (int i = 0; i < 300; ++i) {
        PlayerPrefs::SetString("Player_tovk", record + std::to_string(i % 10));
        ASSERT_TRUE(PlayerPrefs::Flush());
        std::error_code ec;
        journal = std::max<int64_t>(journal, static_cast<int64_t>(fs::file_size(dir_ / "prefs.db-journal", ec)));
        file = std::max<int64_t>(file, static_cast<int64_t>(fs::file_size(dir_ / "prefs.db")));
    }
    EXPECT_LE(journal, static_cast<int64_t>(record.size()) + PlayerPrefs::kMarginBytes);
    EXPECT_LE(file, static_cast<int64_t>(record.size()) + PlayerPrefs::kMarginBytes);
    EXPECT_FALSE(fs::exists(dir_ / "prefs.db-wal"));
}

// A disk that is full when the store opens: the save loads, what is set waits
// in memory, and it is stored once there is room, without reopening.
TEST_F(PrefsTest, AStoreOpenedOnAFullDiskLoadsTheSaveAndStoresWhenSpaceReturns) {
    PlayerPrefs::SetString("Player_tovk", "level 20");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::Close();
    testsupport::FailingVfs disk;
    disk.FailAfter(0);
    PlayerPrefs::Open(dir_.string());
    EXPECT_EQ(PlayerPrefs::GetString("Player_tovk"), "level 20");
    PlayerPrefs::SetString("Player_tovk", "level 1826");
    PlayerPrefs::DeleteKey("gone");
    EXPECT_FALSE(PlayerPrefs::Flush());
    engine::PrefsStatus status = PlayerPrefs::Status();
    EXPECT_NE(status.health, engine::PrefsHealth::Stored);
    EXPECT_TRUE(status.diskFull) << status.error;
    EXPECT_GT(status.pending, 0u);

    disk.Unlimited();
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::Status().health, engine::PrefsHealth::Stored);
    EXPECT_TRUE(PlayerPrefs::Close());
    PlayerPrefs::Open(dir_.string());
    EXPECT_EQ(PlayerPrefs::GetString("Player_tovk"), "level 1826");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
}

// A new player on a disk with no room: no file can be made, the session runs
// in memory, and everything set goes into a new store once one can be made.
TEST_F(PrefsTest, AStoreThatCannotBeMadeIsMadeOnceThereIsRoom) {
    PlayerPrefs::Close();
    fs::remove_all(dir_);
    testsupport::FailingVfs disk;
    disk.FailAfter(0);
    PlayerPrefs::Open(dir_.string());
    EXPECT_NE(PlayerPrefs::Status().health, engine::PrefsHealth::Stored);
    PlayerPrefs::SetString("Player_tovk", "a new player");
    EXPECT_FALSE(PlayerPrefs::Flush());
    EXPECT_FALSE(PlayerPrefs::Close()) << "the lost sets are reported";

    PlayerPrefs::Open(dir_.string());
    PlayerPrefs::SetString("Player_tovk", "a new player");
    PlayerPrefs::SetInt("Version_tovk", 3);
    disk.Unlimited();
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_TRUE(PlayerPrefs::Close());
    PlayerPrefs::Open(dir_.string());
    EXPECT_EQ(PlayerPrefs::GetString("Player_tovk"), "a new player");
    EXPECT_EQ(PlayerPrefs::GetInt("Version_tovk"), 3);
}

// The stored values of a folder that cannot be written load read-only, and
// nothing is written there. Root writes anywhere, so the check runs as an
// unprivileged user in a child process.
TEST_F(PrefsTest, AFolderThatCannotBeWrittenLoadsReadOnly) {
    PlayerPrefs::SetString("Player_tovk", "stored progress");
    PlayerPrefs::Close();
    const std::string before = ReadAll(dir_ / "prefs.db");
    fs::permissions(dir_ / "prefs.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        PlayerPrefs::Open(dir_.string());
        if (PlayerPrefs::Status().health != engine::PrefsHealth::ReadOnly) ::_exit(11);
        if (PlayerPrefs::GetString("Player_tovk") != "stored progress") ::_exit(12);
        PlayerPrefs::SetString("Player_tovk", "this session");
        if (PlayerPrefs::GetString("Player_tovk") != "this session") ::_exit(13);
        if (PlayerPrefs::Flush()) ::_exit(14);
        PlayerPrefs::Close();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user to drop to, 11 not read-only, 12 value not loaded, "
                                         "13 set not kept in memory, 14 flush claimed a commit";
    EXPECT_EQ(ReadAll(dir_ / "prefs.db"), before);
}

// A folder that becomes writable while the game runs: what the session set
// and deleted read-only is written over the file at the next flush. The
// folder belongs to an unprivileged user who opens it read-only and then
// gives themselves write access.
TEST_F(PrefsTest, AFolderThatBecomesWritableGetsTheSessionsChanges) {
    PlayerPrefs::SetString("Player_tovk", "stored progress");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::SetInt("kept", 2);
    PlayerPrefs::Close();
    const uid_t nobody = 65534;
    for (const auto& e : fs::directory_iterator(dir_)) {
        ASSERT_EQ(::chown(e.path().c_str(), nobody, nobody), 0);
        fs::permissions(e.path(), fs::perms::owner_read);
    }
    ASSERT_EQ(::chown(dir_.c_str(), nobody, nobody), 0);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(10);
        PlayerPrefs::Open(dir_.string());
        if (PlayerPrefs::Status().health != engine::PrefsHealth::ReadOnly) ::_exit(11);
        PlayerPrefs::SetString("Player_tovk", "this session");
        PlayerPrefs::DeleteKey("gone");
        if (PlayerPrefs::Flush()) ::_exit(12);
        fs::permissions(dir_, fs::perms::owner_all);
        for (const auto& e : fs::directory_iterator(dir_))
            fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write);
        if (!PlayerPrefs::Flush()) ::_exit(13);
        if (PlayerPrefs::Status().health != engine::PrefsHealth::Stored) ::_exit(14);
        if (!PlayerPrefs::Close()) ::_exit(15);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "10 no user to drop to, 11 not read-only, 12 flush claimed a commit, "
                                         "13 not stored once writable, 14 not healthy, 15 close lost sets";
    PlayerPrefs::Open(dir_.string());
    EXPECT_EQ(PlayerPrefs::GetString("Player_tovk"), "this session");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);
}

// A child process sets keys in a loop, as frames would, and after every tenth
// set waits for the writer and reports the sets committed through a pipe; it
// is killed at a random moment. Every reported set must be there afterwards,
// in a database that passes its integrity check, and what is there is a state
// the sets went through: every key up to the stored "last" is present.
TEST_F(PrefsTest, EveryFinishedSetSurvivesAKill) {
    PlayerPrefs::Close();
    std::mt19937 rng(20260102);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string prefix = "r" + std::to_string(round) + "_";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            PlayerPrefs::Open(dir_.string());
            for (int32_t i = 0; i < 1000000; ++i) {
                if (!PlayerPrefs::SetString(prefix + std::to_string(i), "value " + std::to_string(i)))
                    ::_exit(2);
                if (!PlayerPrefs::SetInt(prefix + "last", i)) ::_exit(2);
                if (i % 10 != 9) continue;
                if (!PlayerPrefs::Flush()) ::_exit(2);
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(fds[1]);

        int32_t lastReported = -1;
        std::string pending;
        auto drain = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            char buf[4096];
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) return false;
            pending.append(buf, static_cast<size_t>(n));
            while (pending.size() >= sizeof(int32_t)) {
                std::memcpy(&lastReported, pending.data(), sizeof(int32_t));
                pending.erase(0, sizeof(int32_t));
            }
            return true;
        };

        // Wait for the first report, then let the child run for a random while.
        auto start = std::chrono::steady_clock::now();
        while (lastReported < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            drain(100);
        ASSERT_GE(lastReported, 0) << "the child reported no set";
        auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 250)(rng));
        while (std::chrono::steady_clock::now() < until) drain(5);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (drain(0)) {
        }
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early with " << WEXITSTATUS(status);

        PlayerPrefs::Open(dir_.string());
        ASSERT_FALSE(PlayerPrefs::InMemory());
        const int32_t stored = PlayerPrefs::GetInt(prefix + "last", -1);
        EXPECT_GE(stored, lastReported);
        int missing = 0;
        for (int32_t i = 0; i <= stored; ++i) {
            if (PlayerPrefs::GetString(prefix + std::to_string(i)) != "value " + std::to_string(i))
                ++missing;
        }
        EXPECT_EQ(missing, 0) << "of " << stored + 1 << " sets before the stored last one";
        PlayerPrefs::Close();
        EXPECT_EQ(QueryFile("PRAGMA integrity_check"), "ok");
    }
}

// A kill in the middle of a commit leaves part of it in the file and the old
// pages in the journal. A look then must read what the game's next open loads
// (the journal played back), never the half-written commit, and write nothing
// beside the store.
TEST_F(PrefsTest, ALookAtACommitCutOffReadsTheStateTheGameWillLoad) {
    ASSERT_TRUE(PlayerPrefs::SetString("record", "stored"));
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(PlayerPrefs::SetString("pad" + std::to_string(i), std::string(2000, 'p')));
    ASSERT_TRUE(PlayerPrefs::Flush());
    PlayerPrefs::Close();

    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A transaction whose pages spill into the file before it commits (a
        // one-page cache), then the end of the process without a commit.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dir_ / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) ::_exit(2);
        for (const char* sql : {"PRAGMA cache_size=1", "BEGIN",
                                "UPDATE prefs SET value = 'half-written' WHERE CAST(key AS TEXT) = 'record'",
                                "UPDATE prefs SET value = zeroblob(2000) WHERE CAST(key AS TEXT) LIKE 'pad%'"})
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(3);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);

    auto listing = [this] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();
    const auto journalSize = fs::file_size(dir_ / "prefs.db-journal");
    ASSERT_TRUE(PlayerPrefs::OpenFile((dir_ / "prefs.db").string()));
    EXPECT_EQ(PlayerPrefs::GetString("record"), "stored");
    PlayerPrefs::Close();
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(fs::file_size(dir_ / "prefs.db-journal"), journalSize) << "the journal is left for the game";

    PlayerPrefs::Open(dir_.string());
    EXPECT_EQ(PlayerPrefs::GetString("record"), "stored");
}
