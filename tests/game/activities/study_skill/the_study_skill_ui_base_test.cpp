// Skill studies: prices by level, the balance that must exceed the price,
// a fractional price per level, the daily counters and their reset.
#include <gtest/gtest.h>

#include "game/activities/study_skill/the_study_skill_ui_base.h"
#include "game/activities/task/task_grid_item.h"
#include "game/activities/task/task_view.h"
#include "game/foundation/tables/research_value_tbl.h"
#include "tests/game/activities/activities_fixture.h"

using namespace game;

namespace {

class StudySkillTest : public activitiestest::ActivitiesFixture {
protected:
    // The two rows replace the skill table before a test opens the panel, so the panel lists just
    // these. Ids must stay 1, 2 in table order, because Row() turns an id into a list position.
    void SetUp() override {
        ActivitiesFixture::SetUp();
        Rows<TheStudySkillTbl>() = {
            {1, "攻击", "ui_icon_yj_01", 300, 1, 50.f, 0, 0, "提升攻击"},
            {2, "暴击", "ui_icon_yj_02", 300, 1, 2.5f, 0, 2, "提升暴击"},
        };
    }
    TheStudySkillUIBase* OpenSkills() {
        return Open<TheStudySkillUIBase>(TheStudySkillUIBase::PanelName);
    }
    static std::string Format(const char* key, const std::string& a, const std::string& b, const std::string& c) {
        return LocalizationManager::Instance()->GetStringFormat(key, a, b, c);
    }
    // Null while another panel, or none, is current. The id is one-based, so Row(2) reads
    // Items()[1], and an id beyond the table makes at() throw.
    TheStudySkillItem* Row(int id) {
        auto* view = Current<TheStudySkillUIBase>();
        return view ? view->Items().at(static_cast<size_t>(id - 1)) : nullptr;
    }
};

// The price is the per-level figure times the current level: 50 units at level 1, 100 at level 2.
// Labels divide by 10000, which gives 0.005元 and 0.01元.
TEST_F(StudySkillTest, PricesGrowWithTheLevelAndTheBalanceMustExceedThePrice) {
    // With AtkUp at 5 the effect text gains 0.5% for each level above the first, so level 1 reads
    // 0% now and 0.5% next, and level 2 reads 0.5% and 1%.
    Rows<ResearchValueTbl>().at(0).AtkUp = 5.f;
    Player().Money = 50;
    ASSERT_NE(OpenSkills(), nullptr);
    TheStudySkillItem* row = Row(1);
    ASSERT_EQ(row->gameObject()->name(), "TheStudySkillItem1");
    EXPECT_EQ(row->StudyName->text, "攻击");
    EXPECT_EQ(row->LvText->text, "lv1");
    EXPECT_EQ(row->NeedNum->text, "0.005元");
    // The row tells what the skill gives the battle now and after one more level.
    EXPECT_EQ(row->Desc->text, Format("studyskill_effect", "提升攻击", "0%", "0.5%"));

    ASSERT_TRUE(world.Click("TheStudySkillItem1/StudyBtn"));
    EXPECT_EQ(TipText(), Text("TheStudySkillNeedMonryNotEnough")) << "exactly the price is not enough";
    EXPECT_EQ(Player().Money, 50);
    EXPECT_EQ(Player().StudyCountList[0], 1);

    Player().Money = 51;
    ASSERT_TRUE(world.Click("TheStudySkillItem1/StudyBtn"));
    EXPECT_EQ(Player().Money, 1);
    // The stored record is checked as well as the live one; a raise that changed only memory would
    // fail here.
    EXPECT_EQ(Saved().StudyCountList[0], 2);
    EXPECT_EQ(Saved().Money, 1);
    EXPECT_EQ(row->LvText->text, "lv2");
    EXPECT_EQ(row->NeedNum->text, "0.01元");
    EXPECT_EQ(row->Desc->text, Format("studyskill_effect", "提升攻击", "0.5%", "1%"));
    EXPECT_EQ(TipText(), LocalizationManager::Instance()->GetStringFormat(
                             "TheStudySkillFinishStudyToReward", "攻击"));
}

// Level 3 at 2.5 a level uses two different prices. The label and the balance check take 7.5,
// while the charge cuts 2.5 to 2 first and takes 6, so a balance of 8 ends at 2.
TEST_F(StudySkillTest, AFractionalPricePerLevelIsCutBeforeItIsCharged) {
    Player().StudyCountList[1] = 3;
    Player().Money = 7;
    ASSERT_NE(OpenSkills(), nullptr);
    TheStudySkillItem* row = Row(2);
    EXPECT_EQ(row->NeedNum->text, "0.0008元") << "7.5 units, the balance must be above it";
    row->DoStudy();
    EXPECT_EQ(Player().StudyCountList[1], 3) << "7 is not above 7.5";

    Player().Money = 8;
    row->DoStudy();
    EXPECT_EQ(Player().Money, 2) << "3 x (int) 2.5";
    EXPECT_EQ(Player().StudyCountList[1], 4);
}

// Three raises take skill 2 from level 1 to 4, yet its daily count ends at 2, the figure in its
// table row.
TEST_F(StudySkillTest, LimitedSkillsCountTheirUsesUntilTheDailyReset) {
    Player().Money = 1000;
    ASSERT_NE(OpenSkills(), nullptr);
    for (int i = 0; i < 3; ++i) Row(2)->DoStudy();
    Row(1)->DoStudy();
    EXPECT_EQ(Player().StudyCountList[1], 4) << "the daily count never blocks a raise";
    EXPECT_EQ(Player().StudySkillData.GetData(2).TodayCurrentStudyCount, 2);
    EXPECT_EQ(Saved().StudySkillData.GetData(2).TodayCurrentStudyCount, 2);
    // Set by hand so that the zero expected after newDay() shows the state being cleared along
    // with the count.
    Player().StudySkillData.GetData(2).StudyState = 3;

    Player().StudySkillData.newDay();
    EXPECT_EQ(Player().StudySkillData.GetData(2).TodayCurrentStudyCount, 0);
    EXPECT_EQ(Player().StudySkillData.GetData(2).StudyState, 0);
}

TEST_F(StudySkillTest, OpensByItsPanelKeyAndTheCloseButtonClosesIt) {
    ASSERT_NE(OpenSkills(), nullptr);
    EXPECT_EQ(CurrentPanel(), "ui_studyskill");
    ASSERT_TRUE(world.Click("ui_studyskill/Window/CloseBtn"));
    // Gives the closing panel time to go; an empty name from CurrentPanel() means that no panel is
    // left.
    world.RunSeconds(0.6f);
    EXPECT_EQ(CurrentPanel(), "");
}

TEST_F(StudySkillTest, TheKillTaskGoesToThePanelThroughItsConfiguredKey) {
    // The shipped task table points the daily kill task at the panel.
    auto* tasks = Open<TaskView>("ui_task");
    ASSERT_NE(tasks, nullptr);
    TaskGridItem* kill = nullptr;
    for (TaskGridItem* row : tasks->Rows())
        if (row->TaskId() == "106") kill = row;
    ASSERT_NE(kill, nullptr);
    // The go button is pressed on the row itself, so the panel opened next comes from the task's
    // own table entry.
    kill->OnClickGoto();
    world.RunSeconds(0.3f);
    ASSERT_NE(Current<TheStudySkillUIBase>(), nullptr);
    EXPECT_EQ(Current<TheStudySkillUIBase>()->Items().size(), 2u);
}

}  // namespace
