#include "engine/io/prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/sys/device.h"
#include "engine/sys/log.h"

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
    EXPECT_EQ(QueryFile("PRAGMA journal_mode"), "wal");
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

TEST_F(PrefsTest, UnopenableStoreFallsBackToMemory) {
    PlayerPrefs::Close();
    fs::create_directories(dir_);
    // A file where the folder should be, and a prefs.db that is not a database.
    std::ofstream(dir_ / "blocker") << "a file";
    fs::create_directories(dir_ / "garbage");
    const std::string garbage(4096, 'g');
    std::ofstream(dir_ / "garbage" / "prefs.db") << garbage;

    for (const fs::path& target : {dir_ / "blocker" / "sub", dir_ / "garbage"}) {
        SCOPED_TRACE(target.string());
        engine::ScopedLogCapture log;
        PlayerPrefs::Open(target.string());
        EXPECT_TRUE(log->ContainsError("PlayerPrefs: cannot open"));
        EXPECT_TRUE(PlayerPrefs::InMemory());
        EXPECT_TRUE(PlayerPrefs::SetInt("sound", 0));
        EXPECT_EQ(PlayerPrefs::GetInt("sound", 1), 0);
        EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"sound"});
        PlayerPrefs::Close();
    }
    std::ifstream in(dir_ / "garbage" / "prefs.db");
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);  // the unreadable file is left for inspection
}

// A child process sets keys in a loop and reports each finished set through a
// pipe; it is killed at a random moment. Every reported set must be there
// afterwards, in a database that passes its integrity check.
TEST_F(PrefsTest, EveryFinishedSetSurvivesAKill) {
    PlayerPrefs::Close();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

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
        EXPECT_GE(PlayerPrefs::GetInt(prefix + "last", -1), lastReported);
        int missing = 0;
        for (int32_t i = 0; i <= lastReported; ++i) {
            if (PlayerPrefs::GetString(prefix + std::to_string(i)) != "value " + std::to_string(i))
                ++missing;
        }
        EXPECT_EQ(missing, 0) << "of " << lastReported + 1 << " reported sets";
        PlayerPrefs::Close();
        EXPECT_EQ(QueryFile("PRAGMA integrity_check"), "ok");
    }
}
