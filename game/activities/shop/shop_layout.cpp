/*
 * Builds the shop panel: a framed window with a hint line and a scrolling list, whose widgets are
 * stored in the fields of ShopView. The offer rows are not created here; the view receives a
 * template whose build function makes one row with its ShopItem component.
 */
#include "game/activities/shop/shop_layout.h"

#include "game/activities/shop/shop_view.h"
#include "game/foundation/ui_localize.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr glm::vec2 kWindow{660, 900};
// 14 less than the view's row height, which leaves a gap between rows stacked at that height.
constexpr glm::vec2 kRow{600, ShopView::kRowHeight - 14};

void BuildShopRow(engine::GameObject& root) {
    root.transform().size = kRow;
    auto* bg = layout::Image("Bg", &root, {0, 0}, kRow, "ui_list_row", {1.f, 1.f, 1.f, 1.f});
    bg->raycastTarget = false;
    auto* item = root.AddComponent<ShopItem>();
    item->awardTypeIcon = layout::Image("awardTypeIcon", &root, {-230, 0}, {96, 96});
    item->awardTypeIcon->raycastTarget = false;
    item->Name = layout::Label("Name", &root, {-60, 22}, {240, 44}, "", 30);
    item->Name->alignment = engine::Text::Align::Left;
    item->studyCount =
        layout::Label("studyCount", &root, {-60, -26}, {240, 36}, "", 24, {0.55f, 0.4f, 0.3f, 1.f});
    item->studyCount->alignment = engine::Text::Align::Left;
    item->BuyButton = layout::Button("BuyButton", &root, {190, 0}, {190, 84}, "btn_yellow");
    // Child of the buy button, so the price disappears with it when the button is hidden.
    item->Price = layout::Label("Price", item->BuyButton->gameObject(), {0, 0}, {180, 60}, "", 30,
                                engine::colors::white);
    // Same place and size as BuyButton, so a row should show just one of the two.
    item->AdBuyButton =
        layout::Button("AdBuyButton", &root, {190, 0}, {190, 84}, "ui_btn_ad", "看视频领取");
}

}  // namespace

UIBase* BuildShopView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, kWindow, "商店");
    auto* view = panel->AddComponent<ShopView>();
    // Relies on the frame having a child "CloseBtn" with a Button; the result is not checked.
    view->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    // The string table of the mode says what the shop sells for.
    layout::Label("Hint", window, {0, kWindow.y / 2 - 105}, {560, 36}, "", 24, {0.5f, 0.4f, 0.3f, 1.f})
        ->gameObject()
        ->AddComponent<UILocalize>()
        ->LanguageKey = "shop_hint";
    // The list starts at y = 310, just below the hint, whose lower edge is at 327, and measures
    // 620 by 680.
    view->ContentTrans =
        layout::ScrollList("Scroll", "ContentTrans", window, {0, kWindow.y / 2 - 140}, {kWindow.x - 40, kWindow.y - 220});
    // ScrollList returns the content node; the ScrollRect is on its parent.
    view->Scroll = view->ContentTrans->parent()->GetComponent<engine::ScrollRect>();
    view->shopItemGo = engine::Template{"ShopItem", BuildShopRow};
    return view;
}

}  // namespace game
