// The table check over the shipped content and over copies of it with one
// fault a designer could make.
#include "game/foundation/table_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/scenes/panel_catalogue.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk, so offsets found in the text and the copy
// written back differ from the source only by the damage. A file that can't be opened gives an
// empty string, not an error.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The panel names the check accepts in a window column, taken from the catalogue itself, so a
// newly added panel needs no change here.
std::set<std::string> Panels() {
    std::set<std::string> panels;
    for (const game::PanelEntry& entry : game::PanelCatalogue()) panels.insert(entry.name);
    return panels;
}

// Puts one problem on each line, for the message of a failed expectation.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The damage cases below build on this one: they blame each reported line on the single fault they
// wrote, which holds only while the undamaged content gives no lines at all.
TEST(TableCheckTest, ShippedContentHasNoProblems) {
    std::vector<std::string> problems = game::TableCheck::Run(PROJECT_ASSETS_DIR, Panels());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// One fault written into a copy of the content: the first match of pattern
// (every match when all) in file becomes replacement.
struct Damage {
    // Becomes the test's name once other characters turn into underscores, and it must still be
    // unique then, as GoogleTest rejects two parameters of one suite with the same name.
    const char* name;
    // Path below the assets root. It is also the prefix that every reported line must carry, so a
    // fault has to be one that the check blames on this file alone.
    const char* file;
    // An ECMAScript regular expression, matched against the undamaged text. It is searched a
    // second time to work out "{line}", and goes unused when cut is set.
    const char* pattern;
    // A regex format string, so a $ in it would be read as a reference to the match. Empty deletes
    // the matched text.
    const char* replacement;
    bool all;
    // Only "{line}" is filled in; other braces, such as "{N}" or "{9}", are compared as they
    // stand.
    const char* expected;  // the start of the line the check must print
    bool cut = false;      // the file cut after the line at half its length, in place of the replacement
};

// The patterns follow the spacing and row order of the shipped files, and the number after a file
// name in a table's message is a row counted from 1. The row blamed may differ from the row
// changed: giving row 7 the picture "hero_8" is reported at row 8, where that picture turns up the
// second time. Likewise, turning Level 72 into 74 is reported as 72 missing. A JSON table cut in
// half no longer parses, while a cut string table still reads line by line and is faulted for the
// keys it lost.
const Damage kDamages[] = {
    {"wrong type", "Config/Hero.json", R"("Attack": 10,)", R"("Attack": "ten",)", false,
     "Config/Hero.json:1: column Attack has the wrong type"},
    {"missing column", "Config/Hero.json", R"("Critical": 5, )", "", false,
     "Config/Hero.json:1: column Critical is missing"},
    {"out of range", "Config/Level.json", R"("num": 4,)", R"("num": -4,)", false,
     "Config/Level.json:1: num is -4, less than 1"},
    {"chance above 100", "Config_Audit/Hero.json", R"("MergeRedPocketPro": \d+)", R"("MergeRedPocketPro": 140)",
     false, "Config_Audit/Hero.json:1: MergeRedPocketPro is 140, outside 0..100"},
    {"unknown hero level", "Config/Level.json", R"("level": 1,)", R"("level": 99,)", false,
     "Config/Level.json:1: hero level 99 is not in the hero table"},
    {"hero level gap", "Config/Hero.json", R"("Level": 72,)", R"("Level": 74,)", false,
     "Config/Hero.json: hero level 72 is missing"},
    {"unknown enemy kind", "Config_Audit/Level.json", R"("type": 1,)", R"("type": 77,)", false,
     "Config_Audit/Level.json:1: enemy type 77 is not in the enemy table"},
    // (a level no role or merge reward shows, so that only its own row is blamed)
    {"unknown sprite", "Config/Hero.json", R"("ImageName": "hero_7")", R"("ImageName": "hero_none")", false,
     "Config/Hero.json:7: ImageName names the sprite \"hero_none\""},
    {"two levels, one picture", "Config/Hero.json", R"("ImageName": "hero_7")", R"("ImageName": "hero_8")", false,
     "Config/Hero.json:8: ImageName \"hero_8\" is also the picture of hero level 7"},
    {"a role that is no hero", "Config/HeroUpgrade.json", R"("roleSpine": "hero_2")", R"("roleSpine": "enemy_1")",
     false, "Config/HeroUpgrade.json:2: roleSpine \"enemy_1\" is no hero's ImageName"},
    {"a merge reward showing another level", "Config_Audit/LevelUpReward.json", R"("Icon": "hero_5")",
     R"("Icon": "hero_6")", false, "Config_Audit/LevelUpReward.json:1: Icon \"hero_6\" is not the picture of hero level 5"},
    {"unknown panel", "Config/Task.json", R"("window": "ui_getFreeEnergy")", R"("window": "ui_nowhere")", false,
     "Config/Task.json:1: window names the panel \"ui_nowhere\""},
    {"string key missing", "Text/zhhans_audit.txt", R"(common_ok = [^\n]*\n)", "", false,
     "Text/zhhans_audit.txt: lacks the key common_ok of Text/zhhans.txt"},
    {"string arguments differ", "Text/zhhans_audit.txt", R"(money_rule1 = [^\n]*)", "money_rule1 = {1}", false,
     "Text/zhhans_audit.txt:{line}: the text of money_rule1 takes other {N} arguments"},
    {"not a key = value line", "Text/zhhans.txt", R"(common_ok = )", "common_ok ", false,
     "Text/zhhans.txt:5: not a \"key = value\" line"},
    {"weights all zero", "Config/Roulette.json", R"("weight": \d+)", R"("weight": 0)", true,
     "Config/Roulette.json: the weights of the wheel are all zero or negative"},
    {"lottery prize off the board", "Config/WinPhoneTurntableRewards.json", R"("rewardIndex": 3,)",
     R"("rewardIndex": 9,)", false,
     "Config/WinPhoneTurntableRewards.json:4: rewardIndex is 9, outside 0..7"},
    {"wheel segment that does not exist", "Config_Audit/Roulette.json", R"("index": 1,)",
     R"("index": -1,)", false, "Config_Audit/Roulette.json:2: index is -1, outside 0..7"},
    {"negative weight", "Config/ZhanBu.json", R"("weight": \d+)", R"("weight": -3)", false,
     "Config/ZhanBu.json:1: weight is negative"},
    {"withdrawal costs short of its count", "Config/WithDraw.json", R"("costAdCoin": "10", "songCount": "", "maxCount": 1)",
     R"("costAdCoin": "10", "songCount": "", "maxCount": 2)", false, "Config/WithDraw.json:5: costAdCoin lists 1 costs for a maxCount of 2"},
    {"withdrawal cost not a number", "Config_Audit/WithDraw.json", R"("costAdCoin": "3")",
     R"("costAdCoin": "five")", false, "Config_Audit/WithDraw.json:4: costAdCoin must be a comma list"},
    {"sets disagree in columns", "Config_Audit/Sign.json", R"("rewardIcon")", R"("rewardPicture")", true,
     "Config_Audit/Sign.json: lacks the column rewardIcon of Config/Sign.json"},
    {"not JSON", "Config/Shop.json", R"(\]\s*$)", "", false, "Config/Shop.json: not JSON"},
    {"a cut hero table", "Config/Hero.json", "", "", false, "Config/Hero.json: not JSON", true},
    {"a cut level table", "Config_Audit/Level.json", "", "", false, "Config_Audit/Level.json: not JSON", true},
    {"an argument number past any int", "Text/zhhans_audit.txt", R"(adcdtiming = [^\n]*)",
     "adcdtiming = {4294967296}", false, "Text/zhhans_audit.txt:{line}: the text of adcdtiming takes an argument above {9}"},
    {"an empty string table", "Text/zhhans.txt", R"([\s\S]+)", "", false, "Text/zhhans.txt: holds no texts"},
    {"a cut string table", "Text/zhhans.txt", "", "", false, "Text/zhhans.txt: lacks the key", true},
    {"a withdrawal id of 0", "Config/WithDraw.json", R"("id": 1,)", R"("id": 0,)", false,
     "Config/WithDraw.json:1: id 0 is outside 1..99"},
    {"a withdrawal id of 150", "Config_Audit/WithDraw.json", R"("id": 11,)", R"("id": 150,)", false,
     "Config_Audit/WithDraw.json:4: id 150 is outside 1..99"},
    {"a daily-benefit id twice", "Config/WithDrawVideo.json", R"("id": 2,)", R"("id": 1,)", false,
     "Config/WithDrawVideo.json:2: daily-benefit id 1 given twice"},
    {"a negative skill award", "Config/TheStudySkill.json", R"("AwardCount": [\d.]+)", R"("AwardCount": -5)",
     false, "Config/TheStudySkill.json:1: AwardCount is -5, less than 0"},
    {"a gap in technology ids", "Config/Technology.json", R"("TechID": 2,)", R"("TechID": 9,)", false,
     "Config/Technology.json: TechID 2 is missing"},
};

class TableCheckDamageTest : public ::testing::TestWithParam<Damage> {};

// Damages a private copy of the content, runs the check over it and wants the expected line among
// the problems, with no line about another file.
TEST_P(TableCheckDamageTest, FindsTheFaultWithItsFileAndRow) {
    const Damage& d = GetParam();
    testsupport::TempDir dir;
    fs::path root(dir.path());
    // The whole content is copied, not just the damaged file, because the check compares files
    // with each other, such as levels with the hero table or an audit table with its normal twin.
    for (const char* folder : {"Config", "Config_Audit", "Text", "Atlas"})
        fs::copy(fs::path(PROJECT_ASSETS_DIR) / folder, root / folder, fs::copy_options::recursive);
    fs::copy_file(fs::path(PROJECT_ASSETS_DIR) / "settings.json", root / "settings.json");

    fs::path file = root / d.file;
    std::string before = Read(file);
    // The cut keeps everything up to and including the last newline at or before the middle. For
    // "ab\ncd\nef\n", 9 characters long, the search starts at 4, finds the newline at 2 and keeps
    // "ab\n". With no newline in that half, rfind gives npos, npos + 1 wraps to 0 and the file
    // becomes empty.
    std::string after = d.cut ? before.substr(0, before.rfind('\n', before.size() / 2) + 1)
                              : std::regex_replace(before, std::regex(d.pattern), d.replacement,
                                                   d.all ? std::regex_constants::format_default
                                                         : std::regex_constants::format_first_only);
    // Stops a case whose pattern no longer matches the shipped text, or whose file could not be
    // read; otherwise the check would run over sound content and the failure would point at the
    // wrong place.
    ASSERT_NE(before, after) << "the damage did not apply";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the check reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << after;

    // "{line}" stands for the line of the file where the damage went, so that a
    // text added above it does not move the expectation.
    std::string expected = d.expected;
    if (size_t at = expected.find("{line}"); at != std::string::npos) {
        std::smatch m;
        // Searches the undamaged text, since the match may be gone from the damaged one. The first
        // match is also the one that was replaced.
        ASSERT_TRUE(std::regex_search(before, m, std::regex(d.pattern)));
        auto line = 1 + std::count(before.begin(), before.begin() + m.position(0), '\n');
        expected.replace(at, 6, std::to_string(line));
    }
    std::vector<std::string> problems = game::TableCheck::Run(root.string(), Panels());
    bool found = false;
    // A prefix is enough, so an expectation can leave out how the message ends.
    for (const std::string& line : problems) found = found || line.starts_with(expected);
    EXPECT_TRUE(found) << "expected a line starting \"" << expected << "\", got:\n" << Joined(problems);
    // Nothing else of the content is blamed for the fault.
    for (const std::string& line : problems) EXPECT_TRUE(line.starts_with(d.file)) << line;
}

INSTANTIATE_TEST_SUITE_P(Faults, TableCheckDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "chance above 100" becomes "chance_above_100". The cast matters
                             // because isalnum is undefined for negative char values.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A missing root is reported once, rather than once for each table that can't be found under it.
TEST(TableCheckTest, AMissingFolderIsOneProblem) {
    testsupport::TempDir dir;
    std::vector<std::string> problems = game::TableCheck::Run(dir.path() + "/none", Panels());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("the assets folder is missing"), std::string::npos);
}

}  // namespace
