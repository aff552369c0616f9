/*
 * Builds the object trees of the reward popups in code. Each builder makes a node, puts a framed
 * window in it, adds the view component to the node and then stores the new widgets in the view's
 * public pointers, which the view works with from then on. The shared sizes and helpers at the top
 * keep the popups alike; only the item list has a window size of its own.
 */
#include "game/rewards/rewards_layout.h"

#include "game/rewards/ad_reward_view.h"
#include "game/rewards/get_free_energy_view.h"
#include "game/rewards/get_free_gold.h"
#include "game/rewards/get_item_list.h"
#include "game/rewards/get_item_view.h"
#include "game/rewards/reward_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{600, 600};
constexpr glm::vec2 kClaim{300, 90};
// Heights grow upward: a notice has its icon at 100, the amount at -10, the description at -80 and
// the claim button below them at -180.
constexpr float kClaimY = -180.f;

engine::Button* FrameCloseButton(engine::GameObject* window) {
    // Relies on BuildPanelFrame having put a child named CloseBtn with a Button into the window;
    // the result of the lookup is used without a test.
    return window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
}

engine::Image* Icon(const std::string& name, engine::GameObject* window, glm::vec2 pos) {
    auto* icon = layout::Image(name, window, pos, {120, 120});
    // The picture is only for show and must not catch taps.
    icon->raycastTarget = false;
    return icon;
}

// The picture, amount and description of a notice, top to bottom.
struct NoticeParts {
    engine::Image* icon;
    engine::Text* amount;
    engine::Text* description;
};

// The object names are parameters because the views differ: two notices use ItemIcon and Num, the
// free energy popup iconImage and Count. The values are returned in the field order of
// NoticeParts. Amount and description have the same type, so swapping them would still compile and
// put each text in the other's place.
NoticeParts BuildNoticeParts(engine::GameObject* window, const std::string& iconName,
                             const std::string& amountName) {
    return {Icon(iconName, window, {0, 100}),
            layout::Label(amountName, window, {0, -10}, {400, 60}, "", 48),
            layout::Label("Des", window, {0, -80}, {520, 50}, "", 28)};
}

}  // namespace

UIBase* BuildRewardView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "恭喜获得");
    auto* view = panel->AddComponent<RewardView>();
    view->CloseBtn = FrameCloseButton(window);
    auto parts = BuildNoticeParts(window, "ItemIcon", "Num");
    view->ItemIcon = parts.icon;
    view->Num = parts.amount;
    view->Des = parts.description;
    // Kept as a GameObject and not as a Text, because RewardView switches the whole line off when
    // it opens.
    view->Mes = layout::Label("Mes", window, {0, -125}, {520, 40}, "", 24)->gameObject();
    view->SureButton =
        layout::Button("SureButton", window, {0, kClaimY}, kClaim, "ui_btn_get", "确定");
    return view;
}

UIBase* BuildGetItemView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "恭喜获得");
    auto* view = panel->AddComponent<GetItemView>();
    view->CloseBtn = FrameCloseButton(window);
    // This popup has no description line, so it places its icon and count itself and does not use
    // BuildNoticeParts.
    view->Icon = Icon("Icon", window, {0, 90});
    view->Count = layout::Label("Count", window, {0, -30}, {400, 60}, "", 48);
    view->GetBtn = layout::Button("GetBtn", window, {0, kClaimY}, kClaim, "ui_btn_get", "领取");
    // Both claim buttons lie on the same spot. GetItemView::OnEnter activates exactly one of them,
    // so they never show together once the popup has been entered.
    view->AdGetBtn =
        layout::Button("AdGetBtn", window, {0, kClaimY}, kClaim, "ui_btn_ad", "看视频领取");
    return view;
}

UIBase* BuildAdRewardView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "看视频领奖励");
    auto* view = panel->AddComponent<AdRewardView>();
    view->CloseBtn = FrameCloseButton(window);
    auto parts = BuildNoticeParts(window, "ItemIcon", "Num");
    view->ItemIcon = parts.icon;
    view->Num = parts.amount;
    view->Des = parts.description;
    // Only one claim button is built here, so it needs no partner on the same spot as in the item
    // popup.
    view->AdSureButton =
        layout::Button("AdSureButton", window, {0, kClaimY}, kClaim, "ui_btn_ad", "看视频领取");
    return view;
}

UIBase* BuildGetFreeEnergyView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "免费体力");
    auto* view = panel->AddComponent<GetFreeEnergyView>();
    view->CloseBtn = FrameCloseButton(window);
    auto parts = BuildNoticeParts(window, "iconImage", "Count");
    view->iconImage = parts.icon;
    view->Count = parts.amount;
    view->Des = parts.description;
    view->SureBtn =
        layout::Button("SureBtn", window, {0, kClaimY}, kClaim, "ui_btn_ad", "看视频领取");
    return view;
}

UIBase* BuildGetFreeGold(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "免费金币");
    auto* view = panel->AddComponent<GetFreeGold>();
    view->CloseBtn = FrameCloseButton(window);
    // The picture is fixed, so its sprite is set here and the view gets no pointer to it.
    Icon("Icon", window, {0, 100})->sprite = "ui_icon_jb";
    view->Count = layout::Label("Count", window, {0, -10}, {400, 60}, "", 48);
    view->SureBtn =
        layout::Button("SureBtn", window, {0, kClaimY}, kClaim, "ui_btn_ad", "看视频领取");
    return view;
}

UIBase* BuildGetItemList(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    // The window is larger than the shared one and its frame title is empty, as an image named
    // Title takes that place.
    auto* window = BuildPanelFrame(panel, {640, 700}, "");
    auto* view = panel->AddComponent<GetItemList>();
    view->CloseBtn = FrameCloseButton(window);
    view->Title = layout::Image("Title", window, {0, 300}, {300, 70});
    view->Title->raycastTarget = false;
    view->Transform = layout::Node("Transform", window, {0, 90}, {560, 260});
    // The lambda sizes the root it is given to 130 by 160 and hangs an icon and a number on it. It
    // captures nothing, so it does not depend on this window or view.
    view->ItemTemplate = engine::Template{
        "Item", [](engine::GameObject& root) {
            root.transform().size = {130, 160};
            layout::Image("icon", &root, {0, 20}, {100, 100})->raycastTarget = false;
            layout::Label("num", &root, {0, -55}, {130, 40}, "", 28);
        }};
    view->Desc = layout::Label("Desc", window, {0, -90}, {560, 50}, "", 28);
    view->Desc1 = layout::Label("Desc1", window, {0, -140}, {560, 40}, "", 24);
    // Placed lower than kClaimY, since Desc1 at -140 with a height of 40 would otherwise run into
    // a 90 high button at -180.
    view->SureButton = layout::Button("SureButton", window, {0, -240}, kClaim, "ui_btn_lq_1");
    return view;
}

}  // namespace game
