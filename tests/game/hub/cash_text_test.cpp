// Cash as a player reads it: yuan exact to the unit in normal mode, diamonds
// and never a cash word in audit mode, on the counters and popups alike.
#include "game/data/cash_text.h"

#include <gtest/gtest.h>

#include "game/activities/level_up_reward/level_up_popups.h"
#include "game/cash/get_money_view.h"
#include "game/rewards/reward_support.h"
#include "tests/game/hub/hub_fixture.h"

namespace {

// Checks the cash formatter directly, and then as two popups and the hub's counter show its
// result. Ten thousand units make one yuan, and the popups are opened with raw units, so 314 has
// to come out as 0.0314. A second fixture starts in audit mode, where the unit count is printed
// undivided with the diamond word.
class CashTextTest : public hubtest::HubFixture {};

// At least two decimals stay and further ones appear only when needed: 10000 reads 1.00, 12345
// reads 1.2345 and 10 reads 0.001.
TEST_F(CashTextTest, UnitsReadAsYuanExactToTheUnit) {
    struct Case {
        int64_t units;
        const char* text;
    } cases[] = {
        {6447, "0.6447元"}, {10000, "1.00元"}, {12345, "1.2345元"}, {314, "0.0314元"}, {10, "0.001元"},
        {0, "0.00元"},      {-3000, "-0.30元"}, {250000000, "25000.00元"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::CashText(c.units), c.text) << c.units;
    EXPECT_EQ(game::CashTextOfYuan(0.3), "0.30元");
}

TEST_F(CashTextTest, ThePopupOfAPacketSaysHowManyYuanItHolds) {
    ui()->ShowUI("ui_getmoney", {314, game::EGetMoneyType::Task});
    auto* popup = Current<game::GetMoneyView>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->MoneyCount->text, "0.0314元");
}

TEST_F(CashTextTest, TheLevelUpCashPopupReadsAsCashNotGold) {
    ui()->ShowUI("ui_getAuditMoney", {500, game::EGetMoneyType::Sell, game::rewards::Action{}, game::rewards::Action{}});
    auto* popup = Current<game::GetAuditMoneyView>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->MoneyCount->text, "0.05元");
    EXPECT_EQ(popup->MoneyIcon->sprite, "ui_icon_hb");
}

class AuditCashTextTest : public hubtest::HubFixture {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the flag is in place when the
    // hub is built.
    AuditCashTextTest() { startInAudit = true; }
};

TEST_F(AuditCashTextTest, AuditModeShowsDiamondsAndNoCashWord) {
    for (int64_t units : {int64_t{6447}, int64_t{0}, int64_t{10000}}) {
        std::string text = game::CashText(units);
        EXPECT_EQ(text, std::to_string(units) + "钻石");
        for (const char* word : {"元", "红包", "现金"}) EXPECT_EQ(text.find(word), std::string::npos) << text;
    }
    Player().Money = 6447;
    world.RunSeconds(1.f);
    EXPECT_EQ(hub->Money->text, "6447钻石");
}

}  // namespace
