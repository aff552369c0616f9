// A cash withdrawal played through the game program against its in-process dev
// services: a player with the cash for the 0.3 yuan tier binds WeChat through the
// desktop host, passes the daily gate on the third day, cancels one video and
// completes the next; the record, its history row and the server's ledger agree.
#include <gtest/gtest.h>

#include "devservices/ledger.h"
#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_settings.h"
#include "tests/game/frontend/game_run.h"
#include "tests/game/frontend/stored_record.h"

namespace {

using frontend::Outcome;
using frontend::RunGame;
using frontend::WriteScript;

TEST(WithdrawProgram, APaidWithdrawalAgreesInTheRecordTheHistoryAndTheLedger) {
    testsupport::TempDir dir;
    const std::string data = dir.path() + "/data", d = dir.path();
    // Registration on 2 March.
    std::string first = WriteScript(
        dir, std::string("clock 2026-03-02 09:00:00\n") + frontend::kBootScript + "quit\n",
        "first.txt");
    Outcome registered = RunGame("--headless --seed 4 --data-dir " + data + " --script " + first);
    ASSERT_EQ(registered.status, 0) << registered.output;
    frontend::SetStoredMembers(data, {{"Money", 5000}});  // the cash for the first tier

    const std::string press = "click ui_withdraw/Window/GetMoneyBtn\nframes 2\n";
    std::string second = WriteScript(
        dir,
        "clock 2026-03-02 10:00:00\n"
        "expect-scene start\nwait-for StartBtn\nwait 0.5\nclick StartBtn\n"
        "wait-for UIManager 15\nexpect-scene main\n"
        "wait-for ui_bonus/Window/CloseBtn 5\nclick ui_bonus/Window/CloseBtn\n"
        "wait-for ui_sign/Window/CloseBtn 5\nclick ui_sign/Window/CloseBtn\nwait 0.5\n"
        "click WithdrawBtn\nwait 0.5\n" +
            press +  // binds WeChat through the desktop host
            "wait 1.5\n"
            "click ui_withdraw/Window/RedContent/WithDrawToggle1\n" +
            press +  // the registration day only arms the daily gate
            "clock +86400\n" + press +  // and so does the first later day
            "clock +86400\n"
            "ad cancel\n" +
            press + "wait 3\ndump " + d + "/cancelled.json\n" + "ad complete\n" + press +
            "wait 4\n"
            "screenshot " +
            d + "/paid.png\ndump " + d + "/paid.json\n",
        "second.txt");
    Outcome run = RunGame("--headless --seed 4 --data-dir " + data + " --script " + second);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("rewarded video 4 will cancel"), std::string::npos) << run.output;

    auto cancelled = engine::json::Json::parse(frontend::ReadText(d + "/cancelled.json"), nullptr, false);
    auto paid = engine::json::Json::parse(frontend::ReadText(d + "/paid.json"), nullptr, false);
    ASSERT_FALSE(cancelled.is_discarded());
    ASSERT_FALSE(paid.is_discarded());
    EXPECT_TRUE(cancelled.at("BindWeChat").get<bool>());
    // The cancelled video moved nothing.
    EXPECT_GE(cancelled.at("Money").get<int64_t>(), 5000);
    EXPECT_EQ(cancelled.at("TotalWithDrawCount"), 0);
    EXPECT_TRUE(cancelled.at("WithDrawData").at("WithDrawRecordList").empty());
    // The completed one paid the first tier's 1000 money units (0.1 yuan; a kill or
    // two may have paid meanwhile), counted once, with one history row.
    const int64_t before = cancelled.at("Money").get<int64_t>();
    EXPECT_GE(paid.at("Money").get<int64_t>(), before - 1000);
    EXPECT_LT(paid.at("Money").get<int64_t>(), before - 1000 + 500);
    EXPECT_EQ(paid.at("TotalWithDrawCount"), 1);
    const auto& withdrawals = paid.at("WithDrawData");
    ASSERT_EQ(withdrawals.at("WithDrawList").size(), 1u);
    EXPECT_EQ(withdrawals.at("WithDrawList")[0].at("id"), 1);
    ASSERT_EQ(withdrawals.at("WithDrawRecordList").size(), 1u);
    const auto& row = withdrawals.at("WithDrawRecordList")[0];
    EXPECT_FLOAT_EQ(row.at("Rmb").get<float>(), -1000.f);
    EXPECT_EQ(row.at("RedPocketType"), 10);
    EXPECT_EQ(row.at("Time").get<std::string>().substr(0, 10), "2026-03-04");

    // The server's ledger holds the same one payout: tier 1, first withdrawal.
    std::string error;
    auto ledger = devservices::ReadLedger(data + "/devservices", &error);
    ASSERT_TRUE(ledger) << error;
    ASSERT_EQ(ledger->size(), 1u);
    EXPECT_EQ(ledger->at(0).kind, "tier");
    EXPECT_EQ(ledger->at(0).row, 1);
    EXPECT_EQ(ledger->at(0).ordinal, 1);
    EXPECT_EQ(ledger->at(0).playerId, paid.at("GUID").get<std::string>());
    EXPECT_NEAR(ledger->at(0).amount, 0.1, 1e-6);
}

}  // namespace
