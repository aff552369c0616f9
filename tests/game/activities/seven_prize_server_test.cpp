// The seven-day prize against the dev game server: paid once the server
// accepts it, booked in its ledger as a seven-day prize with the amount of the
// shipped prize table, and never paid twice.
#include <gtest/gtest.h>

#include "game/activities/seven_goal/seven_goal_view.h"
#include "tests/game/cash/cash_panel_fixture.h"

namespace {

class SevenPrizeServerTest : public cashtest::CashPanelTest {};

TEST_F(SevenPrizeServerTest, ThePrizeIsBookedAsASevenDayPrizeAndPaidOnce) {
    game::TableManager::RefreshTbl(
        "SevenGoalWithDrawItem", R"([{"id":2,"maxProgress":40,"amount":1.0,"actualAmount":1.0}])");
    auto& goals = Player().SevenGoalDatas;
    goals.WithDraws = {game::WithDrawInfo(2, 1)};
    goals.CurrentProgress = 40;
    auto* view = Open<game::SevenGoalView>("ui_sevengoal");
    ASSERT_NE(view, nullptr);
    view->GotoDraw();
    ASSERT_TRUE(Await([&] { return !util->WithdrawPending(); }));
    Settle();
    EXPECT_EQ(goals.GetWithDrawInfo(2)->Status, 2);
    view->GotoDraw();
    EXPECT_FALSE(util->WithdrawPending()) << "a drawn prize asks for nothing more";

    // A player whose answer was lost asks again: accepted, and not paid a second time.
    goals.GetWithDrawInfo(2)->Status = 1;
    view->GotoDraw();
    ASSERT_TRUE(Await([&] { return !util->WithdrawPending(); }));
    Settle();
    EXPECT_EQ(goals.GetWithDrawInfo(2)->Status, 2);

    services_.Stop();
    std::string error;
    auto entries = devservices::ReadLedger(
        (std::filesystem::path(dataDir_.path()) / "services").string(), &error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().row, 2);
    EXPECT_EQ(entries->front().ordinal, 1);
    EXPECT_EQ(entries->front().typeText, game::SevenGoalView::PrizeWithdrawType);
    EXPECT_EQ(entries->front().kind, "seven_goal");
    EXPECT_NEAR(entries->front().amount, 0.1, 1e-6) << "the shipped prize table's amount";
}

}  // namespace
