/*
 * Builds the sign-in panel in code: window, seven day boxes, sign button, online bar with its four
 * steps, and the button that claims them. The builder stores the widgets in SignView, SignDayItem
 * and OnlineProcessItem, which later find them through those pointers. Day numerals, amounts and
 * minutes start empty and the check marks hidden; the BindValue methods fill them in.
 */
#include "game/activities/sign/sign_layout.h"

#include <string>

#include "game/activities/sign/online_process_item.h"
#include "game/activities/sign/sign_day_item.h"
#include "game/activities/sign/sign_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 920};
constexpr glm::vec2 kDay{130, 160};
constexpr engine::Color kInk{0.30f, 0.22f, 0.15f, 1.f};
// The bar's marks carry the online steps; the last step's box, centred on the
// bar's end, must stay inside the window's rim.
constexpr float kBarLeft = -225.f, kBarWidth = 450.f, kBarY = -175.f;
// The last step is centred at x 225, so with half its width of 104 it ends at 277, inside the
// window's half width of 330.
constexpr glm::vec2 kStep{104, 130};

engine::Image* Picture(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                       glm::vec2 size, const std::string& sprite = "") {
    auto* image = layout::Image(name, parent, pos, size, sprite);
    // Pictures must not catch clicks, or the icon and check mark lying on a step's button would
    // block it.
    image->raycastTarget = false;
    return image;
}

SignDayItem* BuildDay(engine::GameObject* window, int day, glm::vec2 pos) {
    auto* root = layout::Node("SignDay" + std::to_string(day), window, pos, kDay);
    auto* item = root->AddComponent<SignDayItem>();
    item->Bg = Picture("Bg", root, {0, 0}, kDay, "ui_sign_day");
    // Lies exactly over Bg; SignDayItem::BindValue decides which of the two shows.
    item->SelectBg = Picture("SelectBg", root, {0, 0}, kDay, "ui_sign_today")->gameObject();
    layout::Label("DayPrefix", root, {-26, 56}, {30, 36}, "第", 24, kInk);
    item->DayNum = layout::Label("DayNum", root, {0, 56}, {30, 36}, "", 24, kInk);
    layout::Label("DaySuffix", root, {26, 56}, {30, 36}, "天", 24, kInk);
    item->Icon = Picture("Icon", root, {0, 2}, {64, 64});
    item->DayReward = layout::Label("DayReward", root, {0, -52}, {120, 34}, "", 24, kInk);
    item->Gou = Picture("Gou", root, {38, -20}, {48, 48}, "ui_gou")->gameObject();
    item->Gou->SetActive(false);
    return item;
}

// Returns the step's button and hands its item back through out, because OnlineProcessItem keeps
// the two in separate members.
engine::Button* BuildStep(engine::GameObject* window, int k, OnlineRewardItem** out) {
    static constexpr float kMarks[] = {0.25f, 0.5f, 0.75f, 1.f};
    // The steps stand at x -112.5, 0, 112.5 and 225. The marks must equal those in
    // OnlineProcessItem::FillAmount, or the bar would not end at the step just reached.
    float x = kBarLeft + kBarWidth * kMarks[k];
    auto* button = layout::Button("OnlineBtn" + std::to_string(k + 1), window, {x, -270},
                                  kStep, "ui_sign_day");
    engine::GameObject* root = button->gameObject();
    auto* item = root->AddComponent<OnlineRewardItem>();
    item->Time = layout::Label("Time", root, {0, 46}, {kStep.x, 30}, "", 22, kInk);
    item->Icon = Picture("Icon", root, {0, 0}, {56, 56});
    item->Num = layout::Label("Num", root, {0, -46}, {kStep.x, 30}, "", 22, kInk);
    item->Gou = Picture("Gou", root, {32, -14}, {40, 40}, "ui_gou")->gameObject();
    item->Gou->SetActive(false);
    *out = item;
    return button;
}

}  // namespace

UIBase* BuildSignView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "每日签到");
    auto* view = panel->AddComponent<SignView>();
    // The result is used unchecked, so the panel frame has to provide a child of exactly this
    // name.
    view->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    view->Anima = window->AddComponent<engine::LegacyAnimation>();
    // The clip is started by SignView::ClickClose, not by the panel appearing.
    view->Anima->playAutomatically = false;
    view->Anima->AddClip("popBack", 0.4f);

    for (int day = 1; day <= 7; ++day) {
        // Days 1 to 4 stand at x -225, -75, 75 and 225; days 5 to 7 form a centred second row at
        // -150, 0 and 150.
        glm::vec2 pos = day <= 4 ? glm::vec2{-225.f + 150.f * static_cast<float>(day - 1), 285.f}
                                 : glm::vec2{-150.f + 150.f * static_cast<float>(day - 5), 105.f};
        // The order matters: SignView::BindValue treats entry i as day i + 1.
        view->SignDayItemList.push_back(BuildDay(window, day, pos));
    }
    view->SignButton =
        layout::Button("SignButton", window, {0, -45}, {300, 80}, "btn_green", "签到");

    layout::Label("OnlineTitle", window, {0, -125}, {560, 36}, "今日在线时长奖励", 26, kInk);
    // Has to sit on the same object as SignView, which looks it up there with GetComponent.
    auto* online = panel->AddComponent<OnlineProcessItem>();
    Picture("OnlineBar", window, {kBarLeft + kBarWidth / 2, kBarY}, {kBarWidth, 22}, "ui_bar_bg");
    online->OnlineProcess = Picture("OnlineProcess", window, {kBarLeft + kBarWidth / 2, kBarY},
                                    {kBarWidth, 22}, "ui_bar_fill");
    online->OnlineProcess->type = engine::Image::Type::Filled;
    online->OnlineProcess->fillMethod = engine::Image::FillMethod::Horizontal;
    online->OnlineProcess->fillAmount = 0.f;
    // Sized before the addresses of its slots are taken; growing the vector later could move the
    // slots BuildStep writes to.
    online->Items.resize(4);
    online->OnlineBtn1 = BuildStep(window, 0, &online->Items[0]);
    online->OnlineBtn2 = BuildStep(window, 1, &online->Items[1]);
    online->OnlineBtn3 = BuildStep(window, 2, &online->Items[2]);
    online->OnlineBtn4 = BuildStep(window, 3, &online->Items[3]);
    view->OnlineButton =
        layout::Button("OnlineButton", window, {0, -395}, {300, 72}, "btn_yellow", "领取在线奖励");
    return view;
}

}  // namespace game
