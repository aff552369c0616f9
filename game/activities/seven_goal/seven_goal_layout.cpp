/*
 * Builds the widget tree of the seven-day goal panel and stores each widget in the public field
 * through which the view uses it. Window, prize area, day strip and goal list are created at once.
 * Rows and tabs are only registered as templates, whose build functions run when the view
 * instantiates them. The texts that depend on data start empty and are filled by the view and its
 * items.
 */
#include "game/activities/seven_goal/seven_goal_layout.h"

#include "game/activities/progress_row.h"
#include "game/activities/seven_goal/seven_goal_item.h"
#include "game/activities/seven_goal/seven_goal_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 920};
// Seven tabs side by side fill the strip: every day in view, none cut.
constexpr glm::vec2 kDay{84, 80};
// The view sets the tabs 88 apart, so seven take 616 of these 620 units, and a tab 84 wide leaves
// a gap of 4. Change the tab width, the spacing in the view and this width together.
constexpr float kStripWidth = 620.f;

// Puts the component on the template root, where the view's GetComponent looks for it, and hands
// it the parts of the shared progress row.
void BuildRow(engine::GameObject& root) {
    auto* item = root.AddComponent<SevenGoalItem>();
    progressrow::Parts parts = progressrow::Build(
        root, {"ItemImage", "MoneyDesc", "Desc", "ProgressSlider", "ProgressText"});
    item->ItemImage = parts.icon;
    item->MoneyDesc = parts.rewardName;
    item->Desc = parts.desc;
    item->ProgressSlider = parts.progress;
    item->ProgressText = parts.progressText;
    // All three buttons and the mark are created for each row; RefreshData later picks the one
    // that fits the goal's status.
    item->GotoButton = progressrow::SlotButton(root, "GotoButton", "btn_blue", "前往");
    item->WatchButton = progressrow::SlotButton(root, "WatchButton", "ui_btn_ad", "看视频");
    item->GetButton = progressrow::SlotButton(root, "GetButton", "ui_btn_lq_1", "领取");
    item->Got = progressrow::ClaimedMark(root, "Got");
}

void BuildDay(engine::GameObject& root) {
    root.transform().size = kDay;
    auto* tab = root.AddComponent<DayItem>();
    tab->Button = layout::Button("Button", &root, {0, 0}, kDay, "");
    // The button's own image is clear and serves as the tap area. Both pictures above it have
    // raycastTarget off so that they don't take the tap from it.
    tab->Button->gameObject()->GetComponent<engine::Image>()->color = engine::colors::clear;
    engine::GameObject* button = tab->Button->gameObject();
    auto* off = layout::Image("UnClickObj", button, {0, 0}, kDay, "ui_day_off");
    off->raycastTarget = false;
    tab->UnClickObj = off->gameObject();
    // Each label hangs under its own picture, so SetClick switches picture and text together.
    tab->DayText2 =
        layout::Label("DayText2", tab->UnClickObj, {0, 0}, kDay, "", 21, engine::colors::white);
    auto* on = layout::Image("ClickObj", button, {0, 0}, kDay, "ui_day_on");
    on->raycastTarget = false;
    tab->ClickObj = on->gameObject();
    tab->DayText1 =
        layout::Label("DayText1", tab->ClickObj, {0, 0}, kDay, "", 22, engine::colors::white);
    // Child of the button and not of either picture, so the red point stays visible whether or not
    // the tab is selected.
    tab->RedPoint = layout::RedPoint("RedPoint", button);
}

}  // namespace

UIBase* BuildSevenGoalView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "七日目标");
    auto* view = panel->AddComponent<SevenGoalView>();
    // The frame must contain a child named "CloseBtn" with a Button, as the result of the lookup
    // is used unchecked.
    view->CloseButton = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    view->Anima = window->AddComponent<engine::LegacyAnimation>();
    // The clip belongs to closing, where the view plays it by name; it must not start when the
    // panel opens.
    view->Anima->playAutomatically = false;
    view->Anima->AddClip("popBack", 0.4f);

    view->ProgressText1 =
        layout::Label("ProgressText1", window, {-90, 350}, {420, 36}, "", 26, progressrow::kInk);
    view->Progress1 = layout::Slider("Progress1", window, {-90, 312}, {420, 24});
    view->PrizeText =
        layout::Label("PrizeText", window, {-90, 276}, {420, 30}, "", 20, progressrow::kMuted);
    view->DrawButton =
        layout::Button("DrawButton", window, {225, 318}, {160, 76}, "btn_yellow", "提现");

    // The day strip: a horizontal list from its left edge.
    auto* strip = layout::Node("DayScroll", window, {-kStripWidth / 2, 200}, {kStripWidth, 90});
    // With the pivot on the left edge, x = -310 is where the strip begins, and its children count
    // x from 0 to 620. That is why the viewport image is centred at 310.
    strip->transform().pivot = {0.f, 0.5f};
    strip->AddComponent<engine::RectMask>();
    view->DayScroll = strip->AddComponent<engine::ScrollRect>();
    layout::Image("Viewport", strip, {kStripWidth / 2, 0}, {kStripWidth, 90}, "",
                  engine::colors::clear);
    // Starts with width 0; InitDayItemView sets the real width once the tabs exist. The left pivot
    // makes it grow to the right.
    view->DayTransform = layout::Node("DayTransform", strip, {0, 0}, {0, 90});
    view->DayTransform->transform().pivot = {0.f, 0.5f};
    view->DayScroll->content = view->DayTransform;
    view->DayScroll->horizontal = true;
    view->DayScroll->vertical = false;
    view->DayItem = engine::Template{"DayItem", BuildDay};

    view->ItemTransform = layout::ScrollList("ItemScroll", "ItemTransform", window, {0, 145},
                                             {progressrow::kRow.x, 555});
    // One node in two roles: the view parents rows to ItemTransform and scrolls back to the top
    // through RectTransform.
    view->RectTransform = view->ItemTransform;
    // The ScrollRect sits on the parent of the content node that ScrollList returns.
    view->ItemScroll =
        view->ItemTransform->transform().parent()->gameObject().GetComponent<engine::ScrollRect>();
    view->SevenGoalItem = engine::Template{"SevenGoalItem", BuildRow};
    return view;
}

}  // namespace game
