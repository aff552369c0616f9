/*
 * Checks how resource names become files, against a small tree written afresh for each test. The
 * fixture builds the tree under the temporary folder, points the static Resources root at it and
 * puts the former root back afterwards, so later tests in the process see the root they expect.
 * The tests cover single names, whole folders, and paths that must be refused with a logged error
 * rather than simply reported as missing.
 */
#include "engine/io/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/sys/log.h"

using engine::Resources;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = Resources::Root();
        root_ = fs::temp_directory_path() / ("resources_" + std::to_string(::getpid()));
        // The folder name is fixed for the process, so whatever an earlier run with the same
        // process id left behind has to go first.
        fs::remove_all(root_);
        Write("Text/zhhans.txt", "\xEF\xBB\xBF{\"k\":\"v\"}");
        Write("Config/HeroTbl.json", "[1]");
        Write("Config/Alpha.txt", "alpha");
        Write("Config/Same.json", "json copy");
        Write("Config/Same.txt", "txt copy");
        Write("Config/Same.bytes", "bytes copy");
        Write("Config/icon.png", "\x89PNG");
        Write("Config/.gitkeep", "");
        Write("Config/Nested/Deep.txt", "deep");
        // The length is given because the data begins with a zero byte; built from the bare
        // literal, the string would be empty.
        Write("Data/blob.bin", std::string("\0\1\2", 3));
        Write("secret.txt", "outside the folder");
        Resources::SetRoot(root_.string());
    }
    void TearDown() override {
        Resources::SetRoot(previousRoot_);
        fs::remove_all(root_);
    }

    // Creates the parent folders as needed. The stream is a temporary, so the file is closed and
    // complete when the statement ends.
    void Write(const std::string& rel, const std::string& bytes) {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    fs::path root_;
    std::string previousRoot_;
};

}  // namespace

TEST_F(ResourcesTest, LoadsByNameWithoutExtension) {
    struct Case {
        const char* path;
        std::optional<std::string> text;
    } cases[] = {
        {"Text/zhhans", "{\"k\":\"v\"}"},  // byte order mark removed
        {"Config/HeroTbl", "[1]"},
        {"Config/Same", "txt copy"},       // .txt wins over .json and .bytes
        {"./Config/Alpha", "alpha"},
        {"Config/icon", "\x89PNG"},        // any extension
        {"Data/blob", std::string("\0\1\2", 3)},
        {"Config/Missing", std::nullopt},
        {"Config/HeroTbl.json", std::nullopt},  // names carry no extension
        {"Config", std::nullopt},               // a folder is not a resource
        {"", std::nullopt},
    };
    // Exists has to agree with LoadText in every case, so one table serves both.
    for (const auto& c : cases) {
        EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
        EXPECT_EQ(Resources::Exists(c.path), c.text.has_value()) << c.path;
    }
    // LoadBytes returns the file unchanged, while LoadText drops the three bytes of the mark.
    EXPECT_EQ(Resources::LoadBytes("Text/zhhans"), "\xEF\xBB\xBF{\"k\":\"v\"}");
}

TEST_F(ResourcesTest, LoadAllTextTakesTextFilesDirectlyInFolderSortedByName) {
    auto all = Resources::LoadAllText("Config");
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& a : all) got.emplace_back(a.name, a.text);
    // Same appears once although three files carry that name, and icon.png, .gitkeep and
    // Nested/Deep.txt are left out.
    std::vector<std::pair<std::string, std::string>> want = {
        {"Alpha", "alpha"}, {"HeroTbl", "[1]"}, {"Same", "txt copy"}};
    EXPECT_EQ(got, want);

    engine::ScopedLogCapture log;
    EXPECT_TRUE(Resources::LoadAllText("NoSuchFolder").empty());
    EXPECT_EQ(log->ErrorCount(), 0u);  // the caller decides whether that is an error
}

TEST_F(ResourcesTest, RefusesPathsLeavingTheRoot) {
    const std::string outside = (root_ / "secret").string();
    const char* refused[] = {"../secret", "Config/../secret", "Config/../../etc/passwd",
                             "/etc/passwd", "..", "Text/.."};
    // A new capture for each path keeps the message of one refusal from satisfying the check of
    // the next.
    for (const char* path : refused) {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_FALSE(Resources::LoadBytes(path)) << path;
        EXPECT_FALSE(Resources::Exists(path)) << path;
        EXPECT_TRUE(log->ContainsError("refused")) << path;
    }
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(Resources::LoadText(outside));
        EXPECT_TRUE(log->ContainsError("refused"));
    }
    {
        engine::ScopedLogCapture log;
        // 11 characters, the zero byte and 13 more make 25. Cut at the zero byte the name would be
        // the existing Text/zhhans, so the refusal shows that the whole string is examined.
        EXPECT_FALSE(Resources::LoadText(std::string("Text/zhhans\0/../../secret", 25)));
        EXPECT_TRUE(log->ContainsError("refused"));
    }
    for (const char* folder : {"..", "Config/../..", "/tmp"}) {
        engine::ScopedLogCapture log;
        EXPECT_TRUE(Resources::LoadAllText(folder).empty()) << folder;
        EXPECT_TRUE(log->ContainsError("refused")) << folder;
    }
}
