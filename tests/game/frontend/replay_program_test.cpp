// A run recorded with --record and played again with --replay, as a bug report
// would be: the same store at the end, no services, and a tape that is
// damaged, of another seed or content, or that the game no longer follows is
// refused or reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "engine/io/data_folder_lock.h"
#include "engine/io/prefs.h"
#include "engine/replay/run_tape.h"
#include "tests/game/frontend/game_run.h"

namespace {

using frontend::Outcome;
using frontend::ReadText;
using frontend::RunGame;
using frontend::WriteScript;

// The boot through the real-name form, the guide's merge, two buys merged,
// and two rewarded videos of the seven-day goals: one watched, one cancelled.
std::string RecordedScript() {
    // Each "ad" line comes before the click it is meant for, because it sets how the next video
    // ends and is used up by that video. TheTapeHoldsTheRunsOutsideInput later looks for both
    // outcomes on the tape, so dropping either line here breaks that test.
    return std::string(frontend::kBootScript) + frontend::kCloseEntryPanels +
           "click BuyBtn\nwait 0.5\nclick BuyBtn\nwait 0.5\n"
           "drag PackageGrid/0 PackageGrid/2\nwait 1\n"
           // A cash popup the merge may have opened.
           "close-panels 10\nwait 0.5\n"
           "click SevenGoalBtn\nwait 0.5\n"
           "ad complete\nclick WatchButton\nwait 5\n"
           "ad cancel\nclick WatchButton\nwait 5\n";
}

// Reads a finished run's store from its data folder. PlayerPrefs is opened and closed by static
// calls, so the folders are read one after another, and the values are copied out before Close.
// Call it once the game program has ended, or the snapshot may miss what the run still had to
// write.
std::vector<engine::StoreValue> StoreOf(const std::string& dataDir) {
    engine::PlayerPrefs::Open(dataDir);
    auto values = engine::tape::SnapshotStore();
    engine::PlayerPrefs::Close();
    return values;
}

// One recording and one replay of it are made for the whole suite and shared by its tests. The
// set-up asserts nothing, so a test that builds on one of these runs checks its status first.
// Tests change copies of the tape, never run.tape itself, which keeps them independent of the
// order they run in.
class RecordedRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder comes first, since Path() reads dir_ in every line below.
        dir_ = new testsupport::TempDir;
        // A file that is there already, readable by all, is narrowed to its owner.
        std::ofstream(Path("run.tape")) << "old";
        ::chmod(Path("run.tape").c_str(), 0644);
        std::string script = WriteScript(*dir_, RecordedScript());
        // Only the recording is given a seed. The replay below names none and has to take 11 from
        // the tape, and its data folder is another one, so that the two stores can be compared
        // afterwards.
        record_ = new Outcome(RunGame("--headless --seed 11 --data-dir " + Path("recorded") +
                                      " --script " + script + " --record " + Path("run.tape")));
        replay_ = new Outcome(
            RunGame("--headless --data-dir " + Path("replayed") + " --replay " + Path("run.tape")));
    }
    static void TearDownTestSuite() {
        delete replay_;
        delete record_;
        delete dir_;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite, as dir_ is null before and dangling
    // after.
    static std::string Path(const std::string& name) { return dir_->path() + "/" + name; }
    static std::string Tape() { return ReadText(Path("run.tape")); }

    // Plays a tape into a new data folder.
    static Outcome Replay(const std::string& tapeText, const std::string& name,
                          const std::string& more = "") {
        // The name picks both the tape file and the data folder, so each call in the suite needs a
        // name of its own; "seed" gives seed.tape and seed-data. A repeated name would replay into
        // a folder an earlier run may have left a save in. The stream is a temporary, closed at
        // the end of its statement, so the whole tape is on disk before the game opens it.
        std::string file = Path(name + ".tape");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << tapeText;
        return RunGame("--headless --data-dir " + Path(name + "-data") + " --replay " + file + " " +
                       more);
    }

    // Static because googletest makes a new fixture object for each test, while these must outlive
    // them all.
    static testsupport::TempDir* dir_;
    static Outcome* record_;
    static Outcome* replay_;
};
testsupport::TempDir* RecordedRun::dir_ = nullptr;
Outcome* RecordedRun::record_ = nullptr;
Outcome* RecordedRun::replay_ = nullptr;

TEST_F(RecordedRun, TheTapeHoldsTheRunsOutsideInput) {
    ASSERT_EQ(record_->status, 0) << record_->output;
    std::string tape = Tape();
    // The form's typed text, the real-name answer, the videos' host answers
    // and outcomes, and the run's end.
    EXPECT_NE(tape.find(" p text " + engine::tape::Encode("张三") + "\n"), std::string::npos);
    EXPECT_NE(tape.find("realNameAuth"), std::string::npos);
    EXPECT_NE(tape.find(" p app ad complete\n"), std::string::npos);
    EXPECT_NE(tape.find(" p app ad cancel\n"), std::string::npos);
    EXPECT_TRUE(std::regex_search(tape, std::regex(" s host SDKManager ")));
    // The closing line carries a number and 32 lower-case hex digits; a run that stopped before
    // writing them would fail here.
    EXPECT_TRUE(std::regex_search(tape, std::regex("\nend [0-9]+ [0-9a-f]{32}\n$")));
}

TEST_F(RecordedRun, TheTapeIsReadableByItsOwnerOnly) {
    ASSERT_EQ(record_->status, 0) << record_->output;
    struct stat st {};
    ASSERT_EQ(::stat(Path("run.tape").c_str(), &st), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits. The set-up
    // left an old file of mode 0644 at this path, so 0600 shows that an existing file is narrowed,
    // not merely that a new one is created so.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RecordedRun, ARunRefusedForAFolderInUseKeepsTheEarlierRecording) {
    std::string folder = Path("held");
    std::filesystem::create_directories(folder);
    engine::DataFolderLock holder;
    // The lock is held by this process until the test returns, so the game started below finds the
    // folder in use. The old text surviving shows that the tape is not emptied before the lock is
    // tried.
    ASSERT_EQ(holder.Acquire(folder), engine::DataFolderLock::Result::Held);
    std::string tape = Path("kept.tape");
    std::ofstream(tape) << "an earlier run";
    Outcome refused = RunGame("--headless --seconds 1 --data-dir " + folder + " --record " + tape);
    EXPECT_EQ(refused.status, engine::DataFolderLock::kInUseExitStatus) << refused.output;
    EXPECT_EQ(ReadText(tape), "an earlier run");
}

TEST_F(RecordedRun, TheReplayEndsInTheSameStore) {
    ASSERT_EQ(record_->status, 0) << record_->output;
    ASSERT_EQ(replay_->status, 0) << replay_->output;
    EXPECT_NE(replay_->output.find("the store ends as the recorded run's did"), std::string::npos)
        << replay_->output;
    auto recorded = StoreOf(Path("recorded"));
    auto replayed = StoreOf(Path("replayed"));
    // Two empty stores would compare equal, so the recorded one must hold something.
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(replayed, recorded);
    // The player record itself, byte for byte.
    auto record = [](const std::vector<engine::StoreValue>& values) {
        // Gives the value of the first key that starts with "Player", or an empty string when
        // there is none, which is why the result is checked for being empty before the two are
        // compared.
        for (const auto& v : values)
            if (v.key.starts_with("Player")) return v.value;
        return std::string();
    };
    ASSERT_FALSE(record(recorded).empty());
    EXPECT_EQ(record(replayed), record(recorded));
}

TEST_F(RecordedRun, TheReplayAsksNoServices) {
    ASSERT_EQ(replay_->status, 0) << replay_->output;
    // The recording must have this folder, or its absence after the replay would prove nothing.
    EXPECT_TRUE(std::filesystem::exists(Path("recorded/devservices")));
    EXPECT_FALSE(std::filesystem::exists(Path("replayed/devservices")));
    EXPECT_EQ(replay_->output.find("dev services on"), std::string::npos) << replay_->output;
}

TEST_F(RecordedRun, ADamagedTapeIsRefused) {
    ASSERT_EQ(record_->status, 0) << record_->output;
    const std::string tape = Tape();
    // Changes the first match only, so each case has a single fault. A pattern that matches
    // nothing returns the tape unchanged; the replay would then succeed and the case fail on its
    // status, so a stale pattern does not go unnoticed.
    auto replaceFirst = [](std::string text, const std::string& pattern, const std::string& with) {
        return std::regex_replace(text, std::regex(pattern), with,
                                  std::regex_constants::format_first_only);
    };
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
        const char* says;
    };
    // Each case spoils a fresh copy of the good tape. For "cut-short", adding 4 to the position of
    // "\nend " keeps the newline and the word "end" but drops everything after it. "out-of-order"
    // removes the end line and appends an event at frame 0, behind later ones.
    const Case cases[] = {
        {"empty", [](const std::string&) { return std::string(); }, "empty"},
        {"other-file", [](const std::string&) { return std::string("hello\n"); },
         "not a recording"},
        {"other-format",
         [&](const std::string& t) { return replaceFirst(t, "run-tape 1\n", "run-tape 7\n"); },
         "format 7"},
        {"other-build",
         [&](const std::string& t) {
             return replaceFirst(t, "\nbuild [0-9a-f]+\n", "\nbuild 00\n");
         },
         "another build"},
        {"cut-short", [](const std::string& t) { return t.substr(0, t.rfind("\nend ") + 4); },
         "cut short"},
        {"bad-frame",
         [&](const std::string& t) { return replaceFirst(t, "\n[0-9]+ p down ", "\nx p down "); },
         "frame number"},
        {"far-point",
         [&](const std::string& t) { return replaceFirst(t, " p down [^ ]+ ", " p down 1e30 "); },
         "coordinate"},
        {"bad-text",
         [&](const std::string& t) { return replaceFirst(t, " p text [^\n]+\n", " p text %ZZ\n"); },
         "text"},
        {"unknown-event",
         [&](const std::string& t) { return replaceFirst(t, " p down ", " p explode "); },
         "unknown event"},
        {"step-input",
         [&](const std::string& t) { return replaceFirst(t, " p down ", " s down "); },
         "cannot come"},
        {"out-of-order",
         [](const std::string& t) { return t.substr(0, t.rfind("end ")) + "0 p key A\n"; },
         "out of order"},
        {"after-end", [](const std::string& t) { return t + "1 p key A\n"; }, "after the end"},
        {"bad-store",
         [&](const std::string& t) {
             // The extra value goes in just ahead of the "events" line, where it is read as part
             // of the store, and "many" is no integer.
             return replaceFirst(t, "\nevents\n", "\nstore i Gold many\nevents\n");
         },
         "stored int"},
    };
    for (const Case& c : cases) {
        Outcome out = Replay(c.damage(tape), c.name);
        // Status 2 means the tape was refused; a replay that started and then strayed ends with 1,
        // as in ARunThatGoesAnotherWayIsReported.
        EXPECT_EQ(out.status, 2) << c.name << "\n" << out.output;
        EXPECT_NE(out.output.find(c.says), std::string::npos) << c.name << "\n" << out.output;
        // Refused before the data folder is touched.
        EXPECT_FALSE(std::filesystem::exists(Path(std::string(c.name) + "-data/prefs.db")))
            << c.name;
    }
}

TEST_F(RecordedRun, AnotherSeedIsRefused) {
    ASSERT_EQ(record_->status, 0) << record_->output;
    Outcome out = Replay(Tape(), "seed", "--seed 12");
    EXPECT_EQ(out.status, 2) << out.output;
    EXPECT_NE(out.output.find("recorded with seed 11, not 12"), std::string::npos) << out.output;
    // The recorded seed itself is taken.
    EXPECT_EQ(Replay(Tape(), "same-seed", "--seed 11").status, 0);
}

TEST_F(RecordedRun, OtherContentIsRefused) {
    ASSERT_EQ(record_->status, 0) << record_->output;
    std::string assets = Path("assets");
    std::filesystem::copy(PROJECT_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    // No existing file is changed: one more file in the copied tree is enough to make the content
    // differ. The copy keeps the project's own assets untouched.
    std::ofstream(assets + "/Text/extra.txt") << "a designer's new line\n";
    Outcome out = Replay(Tape(), "content", "--assets " + assets);
    EXPECT_EQ(out.status, 2) << out.output;
    EXPECT_NE(out.output.find("other content"), std::string::npos) << out.output;
}

TEST_F(RecordedRun, AnotherSaveIsRefused) {
    ASSERT_EQ(record_->status, 0) << record_->output;
    // The recording began on an empty folder, while this one holds the save it ended with.
    // TheReplayEndsInTheSameStore reads the same folder, so the refusal must also leave it
    // unchanged.
    Outcome out =
        RunGame("--headless --data-dir " + Path("recorded") + " --replay " + Path("run.tape"));
    EXPECT_EQ(out.status, 2) << out.output;
    EXPECT_NE(out.output.find("another save"), std::string::npos) << out.output;
}

TEST_F(RecordedRun, ARunThatGoesAnotherWayIsReported) {
    ASSERT_EQ(record_->status, 0) << record_->output;
    // Without the press on the start button the boot never asks for the
    // version, whose recorded answer then has no request to go to.
    std::string tape = Tape();
    std::smatch press;
    // Finds the first press whose release is on the very next line. The match takes in the newline
    // before the pair and the one after it.
    ASSERT_TRUE(
        std::regex_search(tape, press, std::regex("\n[0-9]+ p down [^\n]+\n[0-9]+ p up [^\n]+\n")));
    // One newline is put back so that the lines around the removed pair stay separate. The match
    // holds iterators into tape, so its position and length have to be read before the text
    // changes, as they are here while the arguments are evaluated.
    tape.replace(static_cast<size_t>(press.position(0)), static_cast<size_t>(press.length(0)),
                 "\n");
    Outcome out = Replay(tape, "diverged");
    // The tape is still well formed, so it is accepted and played, and the difference shows only
    // during the run: status 1, not 2.
    EXPECT_EQ(out.status, 1) << out.output;
    EXPECT_NE(out.output.find("went another way"), std::string::npos) << out.output;
}

}  // namespace

namespace {

// The autoplay player records too: its choices draw from a generator of its own,
// so a replay without it finds the game's draws where they were.
TEST(RecordedAutoplay, TheReplayEndsInTheSameStore) {
    testsupport::TempDir dir;
    const std::string tape = dir.path() + "/autoplay.tape";
    Outcome record = RunGame("--headless --seed 21 --autoplay 2 --data-dir " + dir.path() +
                             "/recorded --record " + tape);
    ASSERT_EQ(record.status, 0) << record.output;
    // Neither --seed nor --autoplay is passed: the seed and the player's input both have to come
    // from the tape.
    Outcome replay = RunGame("--headless --data-dir " + dir.path() + "/replayed --replay " + tape);
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_NE(replay.output.find("the store ends as the recorded run's did"), std::string::npos)
        << replay.output;
    auto recorded = StoreOf(dir.path() + "/recorded");
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(StoreOf(dir.path() + "/replayed"), recorded);
}

}  // namespace
