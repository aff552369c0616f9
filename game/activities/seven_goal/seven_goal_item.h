#pragma once
// One goal row of the seven-day panel, and one day tab of its day strip.
#include <string>

#include "engine/ui/widgets.h"
#include "game/activities/seven_goal/seven_goal_content.h"
#include "game/ui/ui_base.h"

namespace game {

class SevenGoalView;

class SevenGoalItem : public UIItemBase {
public:
    engine::Image* ItemImage = nullptr;
    engine::Text* Desc = nullptr;
    engine::Text* MoneyDesc = nullptr;
    engine::Button* GotoButton = nullptr;
    engine::Button* GetButton = nullptr;
    engine::Button* WatchButton = nullptr;
    engine::GameObject* Got = nullptr;
    engine::Slider* ProgressSlider = nullptr;
    engine::Text* ProgressText = nullptr;

    void Awake() override;
    // The reward as the row shows it: its name with the amount the claim pays.
    static std::string RewardText(const SevenGoalItemContent& content);
    void BindData(const SevenGoalItemContent& content, SevenGoalView* view);
    void RefreshData(const SevenGoalItemContent& content);
    // Where the goal is done: a video for an ad goal, else the panel of its kind
    // or back to the board.
    void Goto();
    void Get();

    int Day() const { return _day; }
    int Type() const { return _type; }

private:
    // After a completed video of an ad goal: its progress, a save, the row and
    // the day red points redrawn.
    void AdWatched();

    SevenGoalView* _sevenGoalView = nullptr;
    int _day = 0;
    int _type = 0;
};

class DayItem : public UIItemBase {
public:
    engine::Text* DayText1 = nullptr;
    engine::Text* DayText2 = nullptr;
    engine::Button* Button = nullptr;
    engine::GameObject* ClickObj = nullptr;
    engine::GameObject* UnClickObj = nullptr;
    engine::GameObject* RedPoint = nullptr;

    void Awake() override;
    void BindData(int day, SevenGoalView* view);
    // "一" .. "七" for days 1..7; "一" for any other number.
    static const char* ConvertDayNum(int day);
    void SetClick(bool clicked);
    void Click();
    int Day() const { return _day; }

private:
    int _day = 0;
    SevenGoalView* _sevenGoalView = nullptr;
};

}  // namespace game
