// The store-review build as the game program plays it (game --audit): the
// reviewer's script of the hub and every hub button's panel, and an autoplay
// player's twenty minutes watched every second, show no cash; the player
// spins the review wheel, buys in the shop, exchanges the ingots for the gold
// that research takes, and waters the orchard.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/game/frontend/game_run.h"
#include "tests/support/test_world.h"

namespace {

// The count of `what` in the summary's entry of that panel, -1 when absent.
int Tally(const std::string& output, const std::string& panel, const std::string& what) {
    std::smatch m;
    std::regex entry(panel + " opened [0-9]+[^;\n]*?, " + what + " ([0-9]+)");
    return std::regex_search(output, m, entry) ? std::stoi(m[1]) : -1;
}

TEST(AuditProgram, TheReviewersScriptSeesNoCashOnTheHubOrAnyPanel) {
    testsupport::TempDir dir;
    std::string script = testsupport::ReadText(std::string(PROJECT_ASSETS_DIR) + "/../scripts/play/audit.txt");
    ASSERT_FALSE(script.empty());
    script = std::regex_replace(script, std::regex("/tmp/audit-"), dir.path() + "/audit-");
    std::string path = frontend::WriteScript(dir, script);
    frontend::Outcome run =
        frontend::RunGame("--headless --audit --seed 1 --data-dir " + dir.path() + "/data --script " + path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("tables: 31 loaded (audit set)"), std::string::npos) << run.output;
    EXPECT_EQ(frontend::Joined(frontend::UnexpectedErrors(run.output)), "");
    for (const char* shot : {"hub", "hub-bags", "RouletteBtn", "shopBtn", "WinPhoneBtn", "yuanbaoBtn"})
        EXPECT_FALSE(testsupport::ReadText(dir.path() + "/audit-" + shot + ".png").empty()) << shot;
}

TEST(AuditProgram, AnAutoplayPlayerPlaysTheReviewEconomyAndNeverSeesCash) {
    testsupport::TempDir dir;
    std::string script = "wait-for UIManager 30\n";
    for (int second = 0; second < 19 * 60; ++second) script += "wait 1\nexpect-no-cash\n";
    std::string path = frontend::WriteScript(dir, script);
    frontend::Outcome run = frontend::RunGame("--headless --audit --seed 3 --autoplay 20 --clock \"2026-03-02 09:00:00\" "
                                              "--data-dir " + dir.path() + "/data --script " + path);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(frontend::Joined(frontend::UnexpectedErrors(run.output)), "");
    EXPECT_GT(Tally(run.output, "ui_roulette", "spun"), 0) << run.output;
    EXPECT_GT(Tally(run.output, "ui_shop", "bought"), 0) << run.output;
    EXPECT_GT(Tally(run.output, "ui_savemoneybox", "ingots exchanged"), 0) << run.output;
    EXPECT_GT(Tally(run.output, "ui_research", "levels bought"), 0) << run.output;
    EXPECT_GT(Tally(run.output, "ui_bonus", "watered"), 0) << run.output;
}

}  // namespace
