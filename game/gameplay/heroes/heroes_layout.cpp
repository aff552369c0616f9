/*
 * Builds the upgrade and handbook panels in code. Each builder makes a root node, puts a framed
 * window in it, adds the view component to the root and stores the created widgets in the view's
 * pointers, which the view reads once it is initialised and entered. Texts created empty are
 * filled by the view when it binds its data. Handbook rows are not created here: the view gets a
 * template and instantiates it for each hero.
 */
#include "game/gameplay/heroes/heroes_layout.h"

#include "game/gameplay/heroes/hand_book_view.h"
#include "game/gameplay/heroes/upgrade_view.h"
#include "game/ui/layout.h"
#include "game/ui/panel_frame.h"

namespace game {

namespace {

constexpr engine::Color kRowColor{0.98f, 0.9f, 0.74f, 1.f};
constexpr engine::Color kBrown{0.45f, 0.3f, 0.18f, 1.f};

// Expects a window from BuildPanelFrame: it must have a child named CloseBtn that carries a
// Button.
engine::Button* FrameCloseButton(engine::GameObject* window) {
    return window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
}

engine::Image* Picture(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                       glm::vec2 size, const std::string& sprite = "",
                       engine::Color color = engine::colors::white) {
    auto* image = layout::Image(name, parent, pos, size, sprite, color);
    // Pictures do not catch taps. The money icon lies on the upgrade button, and a tap on it has
    // to reach that button.
    image->raycastTarget = false;
    return image;
}

// One attribute line: label on the left, value on the right.
HeroAttrItem* BuildAttr(engine::GameObject* window, int index, float y) {
    auto* row = Picture("Attr" + std::to_string(index + 1), window, {0, y}, {480, 54}, "panel_bg",
                        kRowColor)
                    ->gameObject();
    auto* item = row->AddComponent<HeroAttrItem>();
    // Label and value each take 220 of the 480 width and meet at the middle: the label spans -220
    // to 0, the value 0 to 220, leaving 20 free at both ends.
    item->Name = layout::Label("Name", row, {-110, 0}, {220, 44}, "", 28, kBrown);
    item->Name->alignment = engine::Text::Align::Left;
    item->Value = layout::Label("Value", row, {110, 0}, {220, 44}, "", 30);
    item->Value->alignment = engine::Text::Align::Right;
    item->Value->bold = true;
    return item;
}

// One hero level: portrait with its level, name, attack and critical chance.
void BuildHandBookItem(engine::GameObject& root) {
    // 10 smaller than the view's 200 by 250 cell in both directions, which is the gap between
    // neighbouring rows.
    root.transform().size = {190, 240};
    Picture("Bg", &root, {0, 0}, {190, 240}, "panel_bg", kRowColor);
    auto* item = root.AddComponent<HandBookItem>();
    item->Head = Picture("Head", &root, {0, 50}, {120, 120});
    // Spans x -89 to -39 and y 81 to 115, so it overlaps the upper left corner of the portrait,
    // which begins at x = -60 and ends at y = 110.
    auto* badge = Picture("LvBg", &root, {-64, 98}, {50, 34}, "ui_level_badge");
    // A child of the badge, so position 0, 0 centres the number on the badge and not on the row.
    item->Lv = layout::Label("Lv", badge->gameObject(), {0, 0}, {50, 34}, "", 22,
                             engine::colors::white);
    item->Name = layout::Label("Name", &root, {0, -32}, {180, 34}, "", 22);
    item->Name->bold = true;
    item->Attack = layout::Label("Attack", &root, {0, -66}, {180, 30}, "", 20, kBrown);
    item->Speed = layout::Label("Speed", &root, {0, -96}, {180, 30}, "", 20, kBrown);
}

}  // namespace

UIBase* BuildUpgradeView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {640, 860}, "英雄强化");
    auto* view = panel->AddComponent<UpgradeView>();
    view->CloseBtn = FrameCloseButton(window);
    view->Name = layout::Label("Name", window, {0, 330}, {400, 50}, "", 34);
    view->Name->bold = true;
    Picture("RoleBg", window, {0, 170}, {240, 240}, "panel_bg", kRowColor);
    view->RoleImage = Picture("RoleImage", window, {0, 170}, {200, 200});
    // UpgradeView::Init wires Left to step -1 and Right to step 1.
    view->Left = layout::Button("Left", window, {-230, 170}, {80, 80}, "btn_blue", "<");
    view->Right = layout::Button("Right", window, {230, 170}, {80, 80}, "btn_blue", ">");
    view->LevelText = layout::Label("LevelText", window, {0, 34}, {200, 32}, "", 28, kBrown);
    // A role's upgrades act on several hero levels, not only the one pictured.
    view->RoleHeroes = layout::Label("RoleHeroes", window, {0, 2}, {560, 26}, "", 20, kBrown);
    // The lines sit at y -45, -109, -173 and -237; at 54 high they are 10 apart, and the last ends
    // at -264, above the button's top edge at -295. Their order in Attrs matters, since BindValue
    // pairs line i with attribute i of the role.
    for (int i = 0; i < 4; ++i)
        view->Attrs.push_back(BuildAttr(window, i, -45.f - 64.f * static_cast<float>(i)));
    view->UpgradeBtn = layout::Button("UpgradeBtn", window, {0, -340}, {300, 90}, "btn_yellow");
    // Icon, caption and price are children of the button, so their positions count from its centre
    // and they move with it.
    auto* upgrade = view->UpgradeBtn->gameObject();
    view->MoneyIcon = Picture("MoneyIcon", upgrade, {-95, 0}, {44, 44}, "ui_icon_hb");
    layout::Label("Caption", upgrade, {-20, 0}, {110, 44}, "强化", 30, engine::colors::white);
    view->Diamond = layout::Label("Diamond", upgrade, {80, 0}, {120, 44}, "", 28);
    return view;
}

UIBase* BuildHandBookView(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {660, 900}, "英雄图鉴");
    auto* view = panel->AddComponent<HandBookView>();
    view->CloseBtn = FrameCloseButton(window);

    // The dividend of one hero, with the button to the dividend tree.
    view->EveryDayObj = Picture("EveryDayObj", window, {0, 320}, {600, 110}, "panel_bg", kRowColor)
                            ->gameObject();
    // This and the widgets below are children of EveryDayObj, so the view hides the whole dividend
    // box by hiding that one object.
    view->circlImage = Picture("circlImage", view->EveryDayObj, {-245, 0}, {80, 80}, "ui_icon_hb")
                           ->gameObject();
    view->Title = layout::Label("Title", view->EveryDayObj, {-65, 26}, {270, 36}, "", 20, kBrown);
    view->Title->alignment = engine::Text::Align::Left;
    // Fits between its neighbours with 2 to spare on each side: the title ends at x = 70, this
    // spans 72 to 148 and the button starts at 150.
    view->EveryDayMoney = layout::Label("EveryDayMoney", view->EveryDayObj, {110, 26}, {76, 36}, "", 22);
    view->EveryDayMoney->bold = true;
    view->Desc = layout::Label("Desc", view->EveryDayObj, {-35, -22}, {330, 34}, "", 21, kBrown);
    view->Desc->alignment = engine::Text::Align::Left;
    view->BonusBtn = layout::Button("BonusBtn", view->EveryDayObj, {215, 0}, {130, 70}, "btn_green", "分红");

    // How far the player has come.
    view->Slider = layout::Slider("Slider", window, {-60, 230}, {440, 26});
    view->ProgressRate = layout::Label("ProgressRate", window, {230, 230}, {130, 40}, "", 28);
    view->CircleMonster = layout::Node("CircleMonster", window, {0, 230});

    // Equals the view's 3 columns of 200, so a change to Columns or Cell.x below needs a matching
    // width here.
    constexpr float kWidth = 600.f;
    // Both lists end above the frame's bottom rim, not over it.
    view->halfGrid = layout::ScrollList("halfScroll", "halfGrid", window, {0, 190}, {kWidth, 590});
    // ScrollList returns the content object that takes the rows; the ScrollRect sits on its
    // parent.
    view->halfScroll = view->halfGrid->parent()->GetComponent<engine::ScrollRect>();
    // Starts 180 higher than the half list and is 180 taller, using the space of the dividend box
    // and progress bar that the view hides in this mode. Both lists end at y = -400.
    view->fullGrid = layout::ScrollList("fullScroll", "fullGrid", window, {0, 370}, {kWidth, 770});
    view->fullScroll = view->fullGrid->parent()->GetComponent<engine::ScrollRect>();
    // Only a starting state: OnEnter shows one list and hides the other at each opening.
    view->fullScroll->gameObject()->SetActive(false);
    view->Columns = 3;
    view->Cell = {200.f, 250.f};
    // The view checks that the template has a builder before it creates rows from it.
    view->MainHandbook = engine::Template{"MainHandbook", BuildHandBookItem};
    return view;
}

}  // namespace game
