#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/io/prefs.h"
#include "engine/io/prefs_writer.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

// The store where there are no threads (a browser page): nothing is committed
// until Flush, each commit is followed by one call of the listener, and
// closing commits what is still queued.
class PrefsInlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("prefs_inline_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        engine::prefs::PrefsWriter::CommitInline(true, [this] { ++persisted_; });
        PlayerPrefs::Open(dir_.string());
    }
    void TearDown() override {
        PlayerPrefs::Close();
        engine::prefs::PrefsWriter::CommitInline(false);
        fs::remove_all(dir_);
    }

    fs::path dir_;
    int persisted_ = 0;
};

TEST_F(PrefsInlineTest, CommitsOnlyInFlushAndTellsTheListenerOncePerCommit) {
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetString("name", "张三");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);  // read from memory before any commit
    engine::PrefsStatus before = PlayerPrefs::Status();
    EXPECT_EQ(before.commits, 0u);
    EXPECT_EQ(before.pending, 2u);
    EXPECT_EQ(persisted_, 0);

    ASSERT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::Status().commits, 1u);
    EXPECT_EQ(PlayerPrefs::Status().pending, 0u);
    EXPECT_EQ(persisted_, 1);

    // Nothing queued: no commit, nothing to carry on.
    ASSERT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::Status().commits, 1u);
    EXPECT_EQ(persisted_, 1);

    PlayerPrefs::Close();
    PlayerPrefs::Open(dir_.string());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "张三");
}

TEST_F(PrefsInlineTest, ClosingCommitsWhatIsQueued) {
    PlayerPrefs::SetInt("gold", 120);
    PlayerPrefs::DeleteKey("missing");
    PlayerPrefs::Close();
    EXPECT_EQ(persisted_, 1);
    PlayerPrefs::Open(dir_.string());
    EXPECT_EQ(PlayerPrefs::GetInt("gold"), 120);
}

}  // namespace
