/*
 * Tests the prize draw both through its panel and by calling the player's record and the prize
 * table directly. Where the pool matters, a small hand-written one replaces it before the panel
 * opens, so the outcome of a draw is known in advance. A draw runs from the button, through a
 * video unless it is the free one, to the moving light and the reward notice. It changes the
 * remaining turns, the chip counters and the draw counts of the current round, and those counts
 * decide when the next round begins. The address form and the closed activity are covered at the
 * end.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/activities/win_phone/win_phone_view.h"
#include "game/foundation/tables/win_phone_misc_tbl.h"
#include "game/foundation/tables/win_phone_turntable_rewards_tbl.h"
#include "game/rewards/reward_view.h"
#include "tests/game/activities/activities_fixture.h"

using namespace game;

namespace {

// One prize row in short form. A limit above 0 is the number of draws allowed in the round, 0
// means the row cannot be drawn, and -1 sets no cap.
struct Prize {
    int round, index, type, count, weight, limit;
};

// Writes the rows as the JSON array that SetTable() takes. The name is a fixed letter, so nothing
// needs escaping.
std::string PrizeRows(std::initializer_list<Prize> prizes) {
    std::string rows = "[";
    for (const Prize& p : prizes) {
        // A length above 1 means that something already follows the opening bracket, so a comma is
        // due.
        if (rows.size() > 1) rows += ",";
        rows += "{\"round\":" + std::to_string(p.round) + ",\"rewardIndex\":" + std::to_string(p.index) +
                ",\"rewardType\":" + std::to_string(p.type) + ",\"rewardName\":\"P\",\"count\":" +
                std::to_string(p.count) + ",\"weight\":" + std::to_string(p.weight) +
                ",\"maxDrawCount\":" + std::to_string(p.limit) + "}";
    }
    return rows + "]";
}

// A round of eight cells where only the cell `only` (a type-2 chip) can be drawn.
std::string OnlyCell(int only, int round = 1) {
    std::string rows = "[";
    for (int i = 0; i < 8; ++i) {
        if (i) rows += ",";
        // PrizeRows() returns a whole array for the one row: substr(1) drops its opening bracket
        // and pop_back() the closing one, leaving the bare object. With only = 5, cell 5 gets type
        // 2, weight 10 and no cap, while cell 0 gets type 1 with weight and limit 0.
        rows += PrizeRows({{round, i, i == only ? 2 : (i % 8) + 1, 1, i == only ? 10 : 0,
                            i == only ? -1 : 0}})
                    .substr(1);
        rows.pop_back();
    }
    return rows + "]";
}

class WinPhoneTest : public activitiestest::ActivitiesFixture {
protected:
    // The live record by reference; tests write to it to set up a situation without playing
    // through it.
    WinPhoneData& Data() { return Player().WinPhoneData; }
    std::shared_ptr<WinPhoneTurntableRewardsTbl> Prizes() {
        return TableManager::GetTable<WinPhoneTurntableRewardsTbl>();
    }
    WinPhoneView* OpenPanel() { return Open<WinPhoneView>("ui_winPhone"); }
    // Presses the draw button and lets the light come to rest and the prize show.
    bool Draw(WinPhoneView* view) {
        // False if the button cannot be clicked, or if the light has not stopped and the notice
        // has not opened within 10 s. For a draw that needs a video, the video must finish within
        // that time too.
        if (!world.Click("ui_winPhone/Window/Board/TurnBtn")) return false;
        return world.RunUntil([&] { return !view->Spinning() && CurrentPanel() == "ui_reward"; }, 10.f);
    }
    // Adds up the progress of all goals of type 10. With no such goal in the record it stays 0, so
    // tests that measure attempts add one first.
    int SevenDH() {
        int sum = 0;
        for (const auto& goal : Player().SevenGoalDatas.Goals)
            if (goal.Type == 10) sum += goal.CurrentProgress;  // DH
        return sum;
    }
};

}  // namespace

TEST_F(WinPhoneTest, TheFirstDrawOfTheDayIsFreeAndTheLightStopsOnThePrize) {
    SetTable("WinPhoneTurntableRewards", OnlyCell(5));
    WinPhoneView* view = OpenPanel();
    ASSERT_NE(view, nullptr);
    // Builds the expected label from the localized text by replacing the three characters of {0}
    // with the 10 turns of a fresh day.
    EXPECT_EQ(view->TurnCount->text, Text("win_phone_left_times").replace(
                                         Text("win_phone_left_times").find("{0}"), 3, "10"));
    EXPECT_FALSE(Shown(view->TurnAdObj));
    ASSERT_TRUE(Draw(view));
    EXPECT_EQ(VideoCalls(), 0) << "free";
    EXPECT_EQ(view->LitCell(), 5);
    EXPECT_EQ(Player().WinPhoneTurnCount, 9);
    EXPECT_EQ(Data().PlayCount, 1);
    EXPECT_EQ(Data().JDChipCount1, 1);
    EXPECT_EQ(Data().CurrentRound, 2) << "its only drawable row was drawn: the pool moved on";
    auto* notice = Current<RewardView>();
    EXPECT_EQ(notice->Type(), ERewardType::WinPhone_JD50Chip);
    EXPECT_TRUE(notice->FollowsVideo());
    EXPECT_EQ(Saved().WinPhoneData.JDChipCount1, 1) << "saved";
    EXPECT_EQ(view->TurnBtn->gameObject()->GetComponent<engine::Image>()->sprite, "ui_btn_kscj");
    // Read with activeSelf because the reward notice is now in front of the panel. The free draw
    // is spent, so the button has changed to its video form.
    EXPECT_TRUE(view->TurnAdObj->activeSelf());
    // Items count from 0 and chip types from 1, so the type-2 chip sits at index 1.
    EXPECT_EQ(view->DHRedItems[1]->ClipCount->text, "1/99");
}

TEST_F(WinPhoneTest, LaterDrawsNeedACompletedVideoAndTheLastLeavesNone) {
    SetTable("WinPhoneTurntableRewards", OnlyCell(2));
    // With 1 turn left this is no longer the free first draw, so a video is required.
    Player().WinPhoneTurnCount = 1;
    // Gives SevenDH() a goal to measure; its target of 100 is far above the two attempts made
    // here.
    Player().SevenGoalDatas.Goals.push_back({1, SevenGoalType::DH, 0, 100, 0});
    WinPhoneView* view = OpenPanel();
    int attempts = SevenDH();

    host->SetNextVideoOutcome(hosts::VideoOutcome::Cancel);
    ASSERT_TRUE(world.Click("ui_winPhone/Window/Board/TurnBtn"));
    WatchVideo();
    EXPECT_EQ(Player().WinPhoneTurnCount, 1) << "no draw without the video";
    EXPECT_EQ(Data().PlayCount, 0);

    ASSERT_TRUE(Draw(view));
    EXPECT_EQ(LastPlacement(), static_cast<int>(AdType::WinPhone));
    EXPECT_EQ(Player().WinPhoneTurnCount, 0);
    EXPECT_EQ(Data().PlayCount, 1);
    EXPECT_EQ(SevenDH(), attempts + 2) << "both attempts count toward the goal, the cancelled one too";

    // Closes the reward notice so that the draw button can be clicked again.
    ui()->CloseUI();
    world.RunSeconds(0.5f);
    int videos = VideoCalls();
    ASSERT_TRUE(world.Click("ui_winPhone/Window/Board/TurnBtn"));
    EXPECT_EQ(TipText(), Text("win_phone_no_drawtimes"));
    // With no turns left the tip comes before any video is asked for.
    EXPECT_EQ(VideoCalls(), videos);
}

// A prize is cut to what still fits: 97 + 5 and 99 + 2 both end at 99, while 98 + 1 reaches it
// exactly and 0 + 3 is untouched. DoPlay() is called on the record itself, without a panel or a
// light.
TEST_F(WinPhoneTest, ChipsNeverGoAboveNinetyNine) {
    const struct {
        int type, before, count, after;
    } cases[] = {{1, 97, 5, 99}, {4, 99, 2, 99}, {8, 0, 3, 3}, {7, 98, 1, 99}};
    for (const auto& c : cases) {
        *Data().ChipCounter(c.type) = c.before;
        WinPhoneTurntableRewardsConfig row;
        row.rewardType = c.type;
        row.count = c.count;
        row.rewardIndex = 3;
        Data().DoPlay(row);
        EXPECT_EQ(Data().ChipCount(c.type), c.after) << c.type;
    }
    // Opened after the cases, so the panel shows the type-1 counter that the first case left at
    // 99.
    WinPhoneView* view = OpenPanel();
    EXPECT_EQ(view->DHRedItems[0]->ClipCount->text, "99/99");
    EXPECT_FLOAT_EQ(view->DHRedItems[0]->ClipSlider->value(), 1.f) << "full: no more of them can come";
}

// The round ends when the rows with a limit are used up and the uncapped row has been drawn at
// least once. The row with limit 0 does not hold it back.
TEST_F(WinPhoneTest, ThePoolMovesOnWhenItsLimitedRowsAreUsedUp) {
    SetTable("WinPhoneTurntableRewards",
             PrizeRows({{1, 0, 1, 1, 10, 1}, {1, 1, 2, 1, 10, 1}, {1, 2, 4, 1, 10, -1},
                        {1, 3, 5, 1, 10, 0}, {2, 0, 4, 1, 10, -1}}));
    auto prizes = Prizes();
    // Counts are kept by reward index: this records one draw of row 0, which is all its limit
    // allows.
    Data().ChangeWinPhoneDrawCount(0, 1);
    Data().ChangeWinPhoneDrawCount(1, 1);
    EXPECT_FALSE(prizes->UpdateTurntableRewardPoolRound(Data())) << "the money row was never drawn";
    Data().ChangeWinPhoneDrawCount(2, 1);
    EXPECT_TRUE(prizes->UpdateTurntableRewardPoolRound(Data()));
    EXPECT_EQ(Data().CurrentRound, 2);
    // The counts must be emptied with the change of round, since round 2 uses index 0 again for a
    // different row.
    EXPECT_TRUE(Data().DrawCountList.empty());
    EXPECT_FALSE(prizes->UpdateTurntableRewardPoolRound(Data())) << "nothing drawn in round 2 yet";

    Data().CurrentRound = WinPhoneMiscTbl::MAX_ROUND;
    Data().ChangeWinPhoneDrawCount(0, 1);
    EXPECT_FALSE(Data().UpdateRewardPool()) << "never past the last round";
    EXPECT_EQ(Data().CurrentRound, WinPhoneMiscTbl::MAX_ROUND);
}

// Each key is the running sum of the weights: 5, then 5 + 3 = 8, then 8 + 2 = 10. Row 3 adds 0 and
// lands on 10 again, replacing row 2, which is why four rows give three keys.
TEST_F(WinPhoneTest, DrawKeysFollowTheWeightsAndFullRowsGiveWayToTheMoneyRow) {
    SetTable("WinPhoneTurntableRewards",
             PrizeRows({{1, 0, 1, 1, 5, -1}, {1, 1, 2, 1, 3, -1}, {1, 2, 3, 1, 2, -1},
                        {1, 3, 4, 1, 0, 2}}));
    auto prizes = Prizes();
    auto keys = prizes->TurntableRewardKeys(Data());
    ASSERT_EQ(keys.size(), 3u) << "the weight-0 money row takes the third row's key";
    EXPECT_EQ(keys.at(5)->rewardIndex, 0);
    EXPECT_EQ(keys.at(8)->rewardIndex, 1);
    EXPECT_EQ(keys.at(10)->rewardIndex, 3);

    // Every chip row full (sign-in chips count against the cap), the money row used up.
    auto misc = TableManager::GetTable<WinPhoneMiscTbl>();
    int cap = misc->list.front().huaWeiChipMax;
    Data().HasSignCount = 1;
    int signed1 = misc->GetSignPhoneCount(1);
    // Chips from signing in move the threshold up: a counter of cap - 1 + signed1 counts as full,
    // one less does not. With a cap of 99 and 2 such chips, 100 is full and 99 is not.
    for (int type : {1, 2, 3}) *Data().ChipCounter(type) = cap - 1 + signed1;
    EXPECT_TRUE(WinPhoneTurntableRewardsTbl::ChipIsFull(*keys.at(5), Data()));
    *Data().ChipCounter(1) = cap - 2 + signed1;
    EXPECT_FALSE(WinPhoneTurntableRewardsTbl::ChipIsFull(*keys.at(5), Data()));
    *Data().ChipCounter(1) = cap - 1 + signed1;
    // Two draws use up the money row's limit of 2, so the random pick has nothing left and returns
    // null.
    Data().ChangeWinPhoneDrawCount(3, 2);
    EXPECT_EQ(prizes->RandomTurntableReward(Data()), nullptr);
    ASSERT_NE(prizes->FallbackReward(Data()), nullptr);
    // The fallback still names the money row, although its limit is used up.
    EXPECT_EQ(prizes->FallbackReward(Data())->rewardIndex, 3);
}

// Row 0 has had its single draw and row 1 has limit 0, so the round is empty. The check comes
// before the video, the turn count and the goal progress, so none of them changes.
TEST_F(WinPhoneTest, ARoundWithNothingToWinRefusesTheDrawAndCostsNothing) {
    SetTable("WinPhoneTurntableRewards", PrizeRows({{1, 0, 1, 1, 10, 1}, {1, 1, 2, 1, 10, 0}}));
    Data().ChangeWinPhoneDrawCount(0, 1);
    Player().WinPhoneTurnCount = 5;  // a video draw
    Player().SevenGoalDatas.Goals.push_back({1, SevenGoalType::DH, 0, 100, 0});
    WinPhoneView* view = OpenPanel();
    int attempts = SevenDH();
    ASSERT_TRUE(world.Click("ui_winPhone/Window/Board/TurnBtn"));
    // Would play out a video if one had been started; the count below shows that none was.
    WatchVideo();
    EXPECT_EQ(TipText(), Text("win_phone_noReward"));
    EXPECT_EQ(VideoCalls(), 0) << "no video spent";
    EXPECT_EQ(Player().WinPhoneTurnCount, 5) << "no draw counted";
    EXPECT_EQ(SevenDH(), attempts);
    EXPECT_EQ(Data().PlayCount, 0);
    EXPECT_FALSE(view->Spinning());
}

// The two rows outside the board hold 2000 of the total weight of 2001. If they stayed in the
// draw, the light would almost surely be sent to a cell that does not exist, so stopping on cell 3
// shows that they were left out.
TEST_F(WinPhoneTest, APrizeRowOffTheBoardIsSkippedWithALogLineAndTheDrawLands) {
    // A bad download: the heaviest rows name cells 9 and -1 of an eight-cell board.
    SetTable("WinPhoneTurntableRewards", PrizeRows({{1, 9, 2, 1, 1000, -1},
                                                    {1, -1, 2, 1, 1000, -1},
                                                    {1, 3, 2, 1, 1, -1},
                                                    {1, 4, 1, 1, 0, 0}}));
    WinPhoneView* view = OpenPanel();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Draw(view)) << "the light comes to rest";
    EXPECT_EQ(view->LitCell(), 3);
    EXPECT_FALSE(Shown(view->Mask)) << "input is free again";
    EXPECT_TRUE(world.log().ContainsError("rewardIndex 9 skipped"));
    EXPECT_TRUE(world.log().ContainsError("rewardIndex -1 skipped"));
}

// Lengths are counted in characters, not bytes: a Chinese character takes three bytes in UTF-8,
// yet an address of 11 is refused and one of 12 accepted. Each bad entry is followed by a good one
// in the same field, so the form ends up complete.
TEST_F(WinPhoneTest, TheAddressFormKeepsOnlyValidEntriesAndNeverLogsThem) {
    WinPhoneView* view = OpenPanel();
    ASSERT_TRUE(world.Click("ui_winPhone/Window/Address"));
    ASSERT_TRUE(Shown(view->AddressGo));
    const struct {
        engine::InputField* field;
        const char* text;
        bool kept;
        const char* tip;
    } cases[] = {
        {view->PhoneInput, "1380013800", false, "请输入正确的手机号"},    // 10 characters
        {view->PhoneInput, "13800138000", true, ""},                     // 11
        {view->AddressInput, "北京市海淀区中关村大街", false, "请输入正确的地址"},  // 11 characters
        {view->AddressInput, "北京市海淀区中关村大街1号", true, ""},         // 12
        {view->NameInput, "", false, "请输入名字"},
        {view->NameInput, "李四", true, ""},
    };
    for (const auto& c : cases) {
        c.field->SetText(c.text);
        // Ends the edit by hand, as if the player had left the field; this is the event that
        // checks the entry.
        c.field->onEndEdit.Invoke(c.text);
        if (!c.kept) {
            EXPECT_EQ(TipText(), c.tip) << c.text;
        }
    }
    ASSERT_TRUE(world.Click("ui_winPhone/Window/AddressGo/Box/GetMessageBtn"));
    EXPECT_EQ(TipText(), "保存成功");
    // The saved order is name, phone, address, which differs from the order of entry above.
    std::vector<std::string> expected{"李四", "13800138000", "北京市海淀区中关村大街1号"};
    EXPECT_EQ(Player().AddressList, expected);
    world.Step(3);
    EXPECT_EQ(Saved().AddressList, expected) << "saved at once";
    // Looks for fragments, so part of an entry in a log line is caught too, and so is the refused
    // ten-digit number.
    for (const auto& line : world.log().Lines())
        for (const std::string secret : {"13800138000", "中关村", "1380013800"})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

// The panel still opens after the end time but shows the tip. Turn() is then called directly, and
// the turns stay at 10 with no play counted.
TEST_F(WinPhoneTest, AClosedActivityRefusesOnEntryAndOnADraw) {
    TableManager::GetTable<WinPhoneMiscTbl>()->list.front().endTime = "2025-12-31 23:59:59";
    WinPhoneView* view = OpenPanel();
    EXPECT_EQ(TipText(), Text("win_phoneNotOpen"));
    view->Turn();
    EXPECT_EQ(Player().WinPhoneTurnCount, 10);
    EXPECT_EQ(Data().PlayCount, 0);
}
