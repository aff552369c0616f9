// An hour of game time of autoplay in one run, for the build under
// AddressSanitizer and UBSan (`make soak`): no error report, a normal end, and
// memory that stays flat once the first minutes are played. Elsewhere it is
// skipped unless PROJECT_SOAK is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/reliability/child_game.h"
#include "tests/support/test_world.h"

namespace {

TEST(Soak, AnHourOfAutoplayWithoutAnErrorReportAndWithFlatMemory) {
    if (!std::getenv("PROJECT_SOAK")) GTEST_SKIP() << "set PROJECT_SOAK=1 (make soak) to run it";
    testsupport::TempDir dir;
    // A small quarantine, so that freed memory held back for checks does not
    // read as growth.
    setenv("ASAN_OPTIONS", "quarantine_size_mb=16:detect_leaks=1:abort_on_error=0", 1);
    const std::string log = dir.path() + "/soak.log";
    reliability::ChildGame game(
        {"--headless", "--autoplay", "60", "--data-dir", dir.path() + "/data", "--seed", "11"},
        log);
    ASSERT_TRUE(game.started());
    std::vector<long> rss;
    while (game.Running()) {
        if (long kb = game.RssKb()) rss.push_back(kb);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::string output = reliability::ReadText(log);
    EXPECT_EQ(game.exitStatus(), 0)
        << output.substr(output.size() > 20000 ? output.size() - 20000 : 0);
    for (const char* report : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"})
        EXPECT_EQ(output.find(report), std::string::npos) << report << "\n"
                                                          << output.substr(output.find(report));
    EXPECT_NE(output.find("autoplay: 60 min"), std::string::npos)
        << "the hour was not played to its end";

    // Samples are taken at a steady pace of game time; past the first fifth the
    // peak may not climb more than a tenth (and 16 MB) over the first fifth's.
    ASSERT_GE(rss.size(), 10u) << "too few memory samples";
    size_t fifth = rss.size() / 5;
    long early = *std::max_element(rss.begin(), rss.begin() + static_cast<long>(fifth));
    long late = *std::max_element(rss.begin() + static_cast<long>(fifth), rss.end());
    std::printf("soak: %zu samples, peak %ld kB in the first fifth, %ld kB after\n", rss.size(),
                early, late);
    EXPECT_LE(late, early + early / 10 + 16 * 1024)
        << "memory grows: " << early << " kB -> " << late << " kB";
}

}  // namespace
