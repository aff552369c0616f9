/*
 * Builds the guide's overlay: a dimming picture that holds the guide's own buy button, two cells,
 * withdrawal button, hand, speech bubble and drag picture. BuildGuide stores each part in the
 * GuideManager and leaves it hidden, and the manager then shows the parts step by step. The parts
 * lie over their counterparts in the grid and the hub, so those have to be built first. Creation
 * order is drawing order, with the dragged hero on top.
 */
#include "game/guide/guide_layout.h"

#include <cmath>

#include "engine/core/time.h"
#include "game/gameplay/grid/package_grid.h"
#include "game/gameplay/grid/package_grid_layout.h"
#include "game/guide/guide_manager.h"
#include "game/ui/layout.h"

namespace game {

namespace {

constexpr float kCell = 150.f;

// The pointing hand of the last step, bobbing towards its button.
class GuidePointer : public engine::Component {
public:
    // Taken once at Start, so the hand must have been placed by then.
    void Start() override { _home = transform().localPosition; }
    void Update() override {
        _time += engine::Time::deltaTime;
        // Counted from the stored home and not from the last position, so it cannot drift. The
        // swing is 10 units up and down, one round taking 2π / 6, about 1.05 seconds.
        transform().localPosition = _home + glm::vec3(0.f, 10.f * std::sin(_time * 6.f), 0.f);
    }

private:
    glm::vec3 _home{0.f};
    float _time = 0;
};

GuideItem* BuildGuideCell(const char* name, engine::GameObject* parent, glm::vec2 pos) {
    auto* back = layout::Image(name, parent, pos, {kCell - 6, kCell - 6}, "ui_grid_cell");
    auto* cell = back->gameObject()->AddComponent<GuideItem>();
    BuildCellParts(back->gameObject(), cell);
    // Both pointers name one image, so ShowItemTrans sets its sprite once.
    cell->Hero = cell->HeroImage;
    back->gameObject()->SetActive(false);
    return cell;
}

// The world position is used as a local one inside the overlay, so the origins of the two must
// coincide. The fallback serves when no object of that name is found.
glm::vec2 WorldOf(const char* name, glm::vec2 fallback) {
    engine::GameObject* obj = engine::GameObject::Find(name);
    return obj ? glm::vec2(obj->transform().position()) : fallback;
}

}  // namespace

GuideManager* BuildGuide(engine::GameObject* root, PackageGrid* grid) {
    auto* obj = layout::Node("GuideManager", root, {0, 0}, layout::kScreen);
    auto* guide = obj->AddComponent<GuideManager>();
    guide->Grid = grid;
    // The overlay dims the scene and takes every touch that misses its own parts.
    auto* overlay = layout::Image("Guide", obj, {0, 0}, layout::kScreen, "", {0.f, 0.f, 0.f, 0.45f});
    guide->Guide = overlay->gameObject();

    guide->BuyButton = layout::Button("GuideBuyBtn", guide->Guide, kBuyButtonPosition, {260, 100}, "ui_btn_buy");
    layout::Label("Text", guide->BuyButton->gameObject(), {20, 0}, {200, 80}, "购买英雄", 30, engine::colors::white);
    guide->BuyButton->gameObject()->SetActive(false);
    guide->MergeItem1 = BuildGuideCell("MergeItem1", guide->Guide, CellPosition(0));
    guide->MergeItem2 = BuildGuideCell("MergeItem2", guide->Guide, CellPosition(1));

    glm::vec2 draw = WorldOf("WithdrawBtn", {300, 470});
    guide->DrawButton = layout::Button("DrawButton", guide->Guide, draw, {84, 68}, "ui_btn_withdraw");
    guide->DrawButton->gameObject()->SetActive(false);
    // 80 to the left just clears the button: the half widths are 42 and 36, together 78.
    auto* hand = layout::Image("DrawAni", guide->Guide, draw + glm::vec2(-80, 0), {72, 72}, "ui_guide_hand");
    hand->raycastTarget = false;
    hand->gameObject()->AddComponent<GuidePointer>();
    guide->DrawAni = hand->gameObject();
    guide->DrawAni->SetActive(false);

    // The words keep clear of the bubble's round ends.
    guide->Dialog = layout::Node("Dialog", guide->Guide, {0, 0}, {460, 130});
    guide->DialogBg = layout::Image("DialogBg", guide->Dialog, {0, 0}, {460, 130}, "tips_bg");
    guide->DialogBg->raycastTarget = false;
    // Beside the bubble and not inside it, because the last step turns the bubble upside down and
    // the words must stay upright.
    guide->DialogText = layout::Label("DialogText", guide->Dialog, {0, 0}, {385, 110}, "", 26);
    guide->Dialog->SetActive(false);

    // Drawn last: the hero in the finger.
    guide->DragItem = layout::Node("DragItem", guide->Guide, {0, 0}, {130, 130});
    // Must not catch the pointer, or the drop would hit the dragged picture and not the cell
    // below. It also has to remain the first child, where OnBeginDrag looks for it.
    layout::Image("Image", guide->DragItem, {0, 0}, {130, 130})->raycastTarget = false;
    guide->DragItem->SetActive(false);
    // Only the overlay is hidden; the GuideManager object stays active, so its Update can bring
    // the overlay back.
    guide->Guide->SetActive(false);
    return guide;
}

}  // namespace game
