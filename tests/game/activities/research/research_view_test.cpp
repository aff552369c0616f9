// The research panel: rows of a new player, buying with gold, the top level
// and a short purse, and closing.
#include <gtest/gtest.h>

#include "game/activities/research/research_view.h"
#include "game/activities/study_skill/the_study_skill_ui_base.h"
#include "tests/game/activities/activities_fixture.h"

using namespace game;

namespace {

// Swaps the shipped research tables for tiny ones before a panel opens, so that prices, gains and
// the top level are known numbers.
class ResearchViewTest : public activitiestest::ActivitiesFixture {
protected:
    void SetUp() override {
        ActivitiesFixture::SetUp();
        // Two levels; line n costs 10 x n at level 1 and 100 x n at level 2.
        auto& costs = Rows<ResearchTbl>();
        // The list belongs to the loaded table, so the shipped rows have to go first; any left
        // over would raise the top level above 2.
        costs.clear();
        for (int level : {1, 2}) {
            int f = level == 1 ? 10 : 100;
            costs.push_back({level, f, 2 * f, 3 * f, 4 * f, 5 * f, 6 * f});
        }
        Rows<ResearchValueTbl>() = {{2.f, 1.f, 5.f, 2.f, 2.f, 2.f}};
    }
    ResearchView* OpenResearch() { return Open<ResearchView>("ui_research"); }
    // Ids start at 1 and the list at 0. An id outside the list throws instead of reading past its
    // end.
    static ResearItem* Row(ResearchView* view, int id) {
        return view->Items().at(static_cast<size_t>(id - 1));
    }
};

TEST_F(ResearchViewTest, ANewPlayerSeesSixLinesAtLevelZeroPricedAtLevelOne) {
    ResearchView* view = OpenResearch();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Items().size(), 6u);
    for (int id = 1; id <= 6; ++id) {
        ResearItem* row = Row(view, id);
        SCOPED_TRACE(id);
        EXPECT_EQ(row->ID, id);
        EXPECT_EQ(row->Level->text, "Lv.0");
        // The row shows the level already owned but the price of the next one, so level 0 goes
        // with the level 1 price.
        EXPECT_EQ(row->ConsumeLabel->text, std::to_string(10 * id));
        EXPECT_EQ(row->Icon->sprite, "ui_icon_yj_0" + std::to_string(id));
        EXPECT_EQ(row->Name->text, Text("research_name_" + std::to_string(id)));
        // Only the number is looked for, as the words round it come from the string table.
        EXPECT_NE(row->DesLabel->text.find("0.0"), std::string::npos) << row->DesLabel->text;
    }
}

TEST_F(ResearchViewTest, BuyingSpendsGoldRaisesTheLineAndSaves) {
    Player().Gold = 1000;
    ResearchView* view = OpenResearch();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(world.Click("ui_research/Window/Scroll/Grid/ResearItem1/BuyBtn"));
    EXPECT_EQ(Player().Gold, 990);
    // Saved() decodes the stored record, so a purchase that changed only the player in memory
    // would fail here.
    EXPECT_EQ(Saved().GetResearchLevel(1), 1);
    EXPECT_EQ(Saved().Gold, 990);
    EXPECT_EQ(Row(view, 1)->Level->text, "Lv.1");
    EXPECT_EQ(Row(view, 1)->ConsumeLabel->text, "100") << "the price of level 2";
    // One level at a gain of 2 reads 2.0.
    EXPECT_NE(Row(view, 1)->DesLabel->text.find("2.0"), std::string::npos);
}

TEST_F(ResearchViewTest, TheDescriptionShowsTheEffectInPercentWithOneDecimal) {
    // Per-level gain 2 at level 5: 0.1, shown as 10.0.
    Player().ResearshList = {{1, 5}};
    // 2 x 5 / 100 = 0.1: the getter returns a fraction, and the panel turns it back into percent.
    EXPECT_FLOAT_EQ(Player().GetResearshInfoByID(1), 0.1f);
    ResearchView* view = OpenResearch();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Row(view, 1)->DesLabel->text,
              LocalizationManager::Instance()->GetStringFormat("research_des_1", "10.0"));
}

TEST_F(ResearchViewTest, AtTheTopLevelTheLineIsRefusedAndNothingIsSpent) {
    Player().Gold = 1000;
    ResearchView* view = OpenResearch();
    ASSERT_NE(view, nullptr);
    ResearItem* row = Row(view, 2);
    row->OnClickBuy();
    row->OnClickBuy();
    EXPECT_EQ(Player().GetResearchLevel(2), 2);
    EXPECT_EQ(Player().Gold, 1000 - 20 - 200);
    EXPECT_EQ(row->ConsumeLabel->text, Text("research_price_max")) << "no row above the top";

    // 780 gold is left, far more than any price paid so far, so the refusal can only come from the
    // level.
    row->OnClickBuy();
    EXPECT_EQ(TipText(), Text("research_max_level"));
    EXPECT_EQ(Player().GetResearchLevel(2), 2);
    EXPECT_EQ(Player().Gold, 780);
}

TEST_F(ResearchViewTest, ShortOfGoldShowsTheTipAndChangesNothing) {
    Player().Gold = 29;
    ResearchView* view = OpenResearch();
    ASSERT_NE(view, nullptr);
    Row(view, 3)->OnClickBuy();  // costs 30
    EXPECT_EQ(TipText(), Text("research_no_gold"));
    EXPECT_EQ(Player().Gold, 29);
    EXPECT_EQ(Player().GetResearchLevel(3), 0);

    // Exactly the price is enough.
    Player().Gold = 30;
    Row(view, 3)->OnClickBuy();
    EXPECT_EQ(Player().Gold, 0);
    EXPECT_EQ(Player().GetResearchLevel(3), 1);
}

TEST_F(ResearchViewTest, ClosingPlaysPopBackAndClosesOnceHalfASecondLater) {
    // A panel underneath makes a double close visible: if both presses counted, ui_task would be
    // gone as well.
    ui()->ShowUI("ui_task");
    ResearchView* view = OpenResearch();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(world.Click("ui_research/Window/CloseBtn"));
    // The second press falls inside the closing animation, while the panel is still the current
    // one.
    ASSERT_TRUE(world.Click("ui_research/Window/CloseBtn"));
    EXPECT_FALSE(view->Scroll->enabled());
    EXPECT_EQ(view->Anima->CurrentState(), "popBack");
    EXPECT_EQ(CurrentPanel(), "ui_research");
    // Just past the half second after which the panel closes.
    world.RunSeconds(0.6f);
    EXPECT_EQ(CurrentPanel(), "ui_task") << "the second press does not close the panel beneath";

    // Opened again, it refreshes the rows it already has.
    Player().ResearshList = {{4, 1}};
    // The same view object comes back, so opening must undo what closing did: the scroll is
    // switched on again, the levels are read afresh, and the rows stay six instead of being added
    // a second time.
    ResearchView* again = OpenResearch();
    ASSERT_EQ(again, view);
    EXPECT_EQ(view->Items().size(), 6u);
    EXPECT_EQ(Row(view, 4)->Level->text, "Lv.1");
    EXPECT_TRUE(view->Scroll->enabled());
}

}  // namespace

namespace {

TEST_F(ResearchViewTest, TheSkillButtonOpensTheSkillStudies) {
    // A lasting way in: the research panel is on the hub every day, whatever the tasks.
    ASSERT_NE(OpenResearch(), nullptr);
    ASSERT_TRUE(world.Click("ui_research/Window/SkillBtn"));
    world.Step();
    EXPECT_NE(Current<TheStudySkillUIBase>(), nullptr);
}

}  // namespace
