/*
 * Builds the hub's object tree and stores the parts that change at run time in the MainPage
 * component's pointers. BuildMainPage makes the root, the component and the two mode groups, then
 * runs one helper for each region; the helpers hang widgets under either the hub or a group, so
 * the groups have to exist first. Siblings made later are drawn above earlier ones, which makes
 * the order of calls part of the layout. Positions are measured from the screen's centre, and
 * several constants are shared so that flying pictures end exactly on their counter icons.
 */
#include "game/gameplay/hub/main_page_layout.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "game/cash/audit_markers.h"
#include "game/gameplay/battle/battle_field_layout.h"
#include "game/gameplay/hub/fly_red.h"
#include "game/gameplay/hub/fx_main_view.h"
#include "game/gameplay/hub/jump_money.h"
#include "game/gameplay/hub/main_page.h"
#include "game/ui/layout.h"

namespace game {

namespace {

constexpr float kTopRow = 605.f;
constexpr float kSideX = 318.f;
constexpr glm::vec2 kSideButton{68.f, 68.f};
// The inner edge of a side button is at 318 - 34 = 284, and the outer edge at 352 stays inside the
// 360 half width of the top bar.
static_assert(kSideX - kSideButton.x / 2 >= BattleFieldShape::ClearHalfWidth,
              "the side buttons must not cover what the battle shows");
constexpr float kBottomRow = -610.f;
constexpr glm::vec2 kBottomButton{110.f, 60.f};
constexpr glm::vec2 kCounter{150.f, 44.f};
constexpr glm::vec2 kGoldCounter{160.f, 44.f};
// With the centres set further down, the four counters span -276 to -126, -118 to 42, 50 to 200
// and 208 to 356. That is a gap of 8 between neighbours, so widening one means moving the others.
constexpr glm::vec2 kEnergyCounter{148.f, 44.f};
constexpr float kJumpSeconds = 1.0f;

// Pictures give up the pointer, so one laid over a button leaves the tap to the button.
engine::Image* Picture(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                       glm::vec2 size, const std::string& sprite = "") {
    auto* image = layout::Image(name, parent, pos, size, sprite);
    image->raycastTarget = false;
    return image;
}

// The text starts empty; whoever holds the returned pointer fills it in.
engine::Text* Caption(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                      glm::vec2 size, int fontSize = 26) {
    return layout::Label(name, parent, pos, size, "", fontSize, engine::colors::white);
}

// A hidden red point in the button's top-right corner.
engine::GameObject* RedPoint(const std::string& name, engine::Button* button) {
    // The offset is taken from the button's own size: a 68 by 68 side button puts the point at
    // (26, 26), where its 22 units reach 3 past the edge. The 150 by 44 ingot counter puts it at
    // (67, 14).
    glm::vec2 size = button->transform().size;
    auto* red = Picture(name, button->gameObject(), {size.x / 2 - 8, size.y / 2 - 8}, {22, 22},
                        "ui_red_point");
    red->gameObject()->SetActive(false);
    return red->gameObject();
}

// side is -1 for the left column and 1 for the right. Slots run downwards in steps of 76, which
// leaves 8 between buttons: slot 0 is at y 470 and slot 5 at 470 - 380 = 90.
engine::Button* SideButton(const std::string& name, engine::GameObject* parent, int side, int slot,
                           const std::string& sprite) {
    return layout::Button(name, parent, {side * kSideX, 470.f - slot * 76.f}, kSideButton, sprite);
}

// Six slots fill the row evenly: slot 0 is centred at -295 and slot 5 at -295 + 590 = 295, with 8
// units between neighbours.
engine::Button* BottomButton(const std::string& name, engine::GameObject* parent, int slot,
                             const std::string& sprite) {
    return layout::Button(name, parent, {-295.f + slot * 118.f, kBottomRow}, kBottomButton, sprite);
}

// The top row, left to right: head, money, gold with its add button, ingots
// and energy, each counter an icon at its left end and its number beside it.
constexpr float kMoneyX = -201.f, kGoldX = -38.f, kYuanbaoX = 125.f, kEnergyX = 282.f;
// Shared by both money icons, the end point of the flying packets and the spark burst, so they
// move together.
constexpr glm::vec2 kMoneyIcon{kMoneyX - 53.f, kTopRow};
// Also the target of the flying energy picture, which must land on the icon.
constexpr glm::vec2 kEnergyIcon{kEnergyX - 54.f, kTopRow};

// Needs both mode groups in place, since the head button and the money icons go into them; the
// numbers themselves hang on the hub and show in either mode.
void BuildCounters(MainPage* page, engine::GameObject* hub) {
    page->HeadBtn =
        layout::Button("HeadBtn", page->noauditGOB, {-318, 580}, {72, 72}, "ui_btn_head");

    // Money: a red packet outside audit mode, a diamond in it (its background
    // is drawn before the two groups).
    page->MoneyIcon = Picture("MoneyIcon", page->noauditGOB, kMoneyIcon, {44, 44}, "ui_icon_hb")->gameObject();
    // No pointer is kept: the diamond appears and disappears with its group.
    Picture("AuditMoneyIcon", page->auditGOB, kMoneyIcon, {44, 44}, "ui_icon_zs");
    // Cash reads as yuan to the unit ("0.0053元"): the counter's room beside its icon, a smaller size.
    page->Money = Caption("Money", hub, {kMoneyX + 23.f, kTopRow}, {112, 40}, 20);
    // A child of the hub and not of a group, so the end point stays active whichever icon is
    // showing.
    page->FlyEndPoint = layout::Node("FlyEndPoint", hub, kMoneyIcon);
    // A burst of sparks over the money icon when a packet is paid; nothing
    // shows once it has played.
    page->FlyRed2 = layout::Node("FlyRed2", hub, kMoneyIcon, {80, 80});
    auto* burst = page->FlyRed2->AddComponent<engine::ParticleEffect>();
    burst->duration = 0.6f;
    burst->startLifetime = 0.3f;
    page->FlyRed2->SetActive(false);

    Picture("GoldBg", hub, {kGoldX, kTopRow}, kGoldCounter, "ui_counter_bg");
    page->GoldIcon = Picture("GoldIcon", hub, {kGoldX - 58.f, kTopRow}, {40, 40}, "ui_icon_jb")->gameObject();
    // The number exactly fills the space between its neighbours: the icon ends 38 left of the
    // centre, the add button begins 38 right of it, and the text is 76 wide.
    page->Gold = Caption("Gold", hub, {kGoldX, kTopRow}, {76, 40}, 22);
    page->AddGoldBtn =
        layout::Button("AddGoldBtn", hub, {kGoldX + 58.f, kTopRow}, {40, 40}, "ui_btn_add");
    // Lies on the add button as its child, so it moves and hides with the button and leaves the
    // tap to it.
    page->AddGlodObj =
        Picture("AddGlodObj", page->AddGoldBtn->gameObject(), {0, 0}, {30, 30}, "ui_btn_add")
            ->gameObject();

    // Here the counter's background is itself the button, so the whole counter can be tapped, and
    // the icon and number are placed relative to its centre.
    page->yuanbaoBtn =
        layout::Button("yuanbaoBtn", hub, {kYuanbaoX, kTopRow}, kCounter, "ui_counter_bg");
    Picture("YuanbaoIcon", page->yuanbaoBtn->gameObject(), {-53, 0}, {40, 40}, "ui_icon_yb");
    page->yuanbaoNumText =
        Caption("yuanbaoNumText", page->yuanbaoBtn->gameObject(), {20, 0}, {100, 40}, 24);
    page->SaveRichRed = RedPoint("SaveRichRed", page->yuanbaoBtn);

    Picture("EnergyBg", hub, {kEnergyX, kTopRow}, kEnergyCounter, "ui_counter_bg");
    page->EnergyIcon = Picture("EnergyIcon", hub, kEnergyIcon, {34, 34}, "ui_icon_zhd_1")->gameObject();
    page->LeaveCount = Caption("LeaveCount", hub, {kEnergyX + 19.f, kTopRow}, {104, 40}, 22);

    Picture("StageBg", hub, {0, 548}, {260, 44}, "ui_counter_bg");
    page->Stage = Caption("Stage", hub, {0, 548}, {250, 40});
    page->HandBookBtn = layout::Button("HandBookBtn", hub, {205, 548}, {110, 44}, "btn_blue");
    // A fixed label, so it is set here at once; the counters' texts are left empty.
    Caption("Text", page->HandBookBtn->gameObject(), {0, 0}, {110, 40}, 24)->text = "图鉴";
}

void BuildJumpMoney(MainPage* page, engine::GameObject* hub) {
    auto* obj = layout::Node("JumpMoney", hub, {-200, 560}, {120, 44});
    auto* jump = obj->AddComponent<JumpMoney>();
    jump->AddValue =
        layout::Label("AddValue", obj, {0, 0}, {200, 44}, "", 26, {1.f, 0.85f, 0.2f, 1.f});
    jump->JumpAnimator = obj->AddComponent<engine::Animator>();
    // The state's name comes from JumpMoney itself, so the animator and the component agree on it;
    // the length registered here is one second.
    jump->JumpAnimator->AddState(JumpMoney::JumpState, kJumpSeconds);
    obj->SetActive(false);
    page->JumpMoney = jump;
}

// Slots are fixed places. With the noaudit group hidden, slots 0, 1 and 5 of the right column stay
// empty and the other buttons do not close up.
void BuildSideButtons(MainPage* page, engine::GameObject* hub) {
    page->SignBtn = SideButton("SignBtn", hub, -1, 0, "ui_btn_sign");
    page->SignRed = RedPoint("SignRed", page->SignBtn);
    page->SevenGoalBtn = SideButton("SevenGoalBtn", hub, -1, 1, "ui_btn_seven");
    page->SevenRed = RedPoint("SevenRed", page->SevenGoalBtn);
    page->TaskBtn = SideButton("TaskBtn", hub, -1, 2, "ui_btn_task");
    page->TaskRed = RedPoint("TaskRed", page->TaskBtn);
    page->RouletteBtn = SideButton("RouletteBtn", hub, -1, 3, "ui_btn_roulette");
    page->RouletteRed = RedPoint("RouletteRed", page->RouletteBtn);
    page->WinPhoneBtn = SideButton("WinPhoneBtn", hub, -1, 4, "ui_btn_winphone");
    page->WinPhoneRed = RedPoint("WinPhoneRed", page->WinPhoneBtn);
    page->ZhanBuBtn = SideButton("ZhanBuBtn", hub, -1, 5, "ui_btn_zhanbu");

    // The guide looks this object up by name to lay its own withdrawal button over it. Renaming it
    // here makes the guide use its fallback position.
    page->WithdrawBtn = SideButton("WithdrawBtn", page->noauditGOB, 1, 0, "ui_btn_withdraw");
    // This button and the next carry the AuditHide marker as well as sitting in the group; TreeBtn
    // below has the group alone.
    page->WithdrawBtn->gameObject()->AddComponent<AuditHide>();
    page->WithdrawvideoBtn =
        SideButton("WithdrawvideoBtn", page->noauditGOB, 1, 1, "ui_btn_withdrawvideo");
    page->WithdrawvideoBtn->gameObject()->AddComponent<AuditHide>();

    page->OnlineRewardBtn = SideButton("OnlineRewardBtn", hub, 1, 2, "ui_btn_online");
    engine::GameObject* online = page->OnlineRewardBtn->gameObject();
    // The countdown and the claim sign sit over the clock face, so the button's
    // own label below stays readable.
    constexpr glm::vec2 kOnlineBadge{0, 8};
    // The three badges are siblings in one place, so their order counts: background, then
    // countdown, then the claim sign on top. With y 8 and height 24 they reach down to -4, leaving
    // the lowest 30 units of the button free.
    page->OnlineRewardTextImage =
        Picture("OnlineRewardTextImage", online, kOnlineBadge, {68, 24}, "ui_counter_bg");
    page->LeaveTime = Caption("LeaveTime", online, kOnlineBadge, {68, 24}, 18);
    page->CanRewardOnline =
        Picture("CanRewardOnline", online, kOnlineBadge, {68, 24}, "ui_text_lq")->gameObject();
    page->CanRewardOnline->SetActive(false);

    page->BossRedPocketBtn = SideButton("BossRedPocketBtn", hub, 1, 3, "ui_btn_boss");
    // Stage rewards without the red packet in an audit build.
    page->BossRedPocketBtn->gameObject()->AddComponent<AuditSprite>()->SpriteName = "ui_btn_boss_audit";
    page->BossRedPocketBg = Picture("BossRedPocketBg", page->BossRedPocketBtn->gameObject(),
                                    {26, 26}, {28, 28}, "ui_red_point")
                                ->gameObject();
    // The number is a child of the red badge, so switching the badge on or off takes the number
    // with it.
    page->BossNum = Caption("BossNum", page->BossRedPocketBg, {0, 0}, {28, 28}, 18);
    page->BossRedPocketBg->SetActive(false);

    page->LevelUpRewardBtn = SideButton("LevelUpRewardBtn", hub, 1, 4, "ui_btn_hcjl");
    page->LevelUpRewardRed = RedPoint("LevelUpRewardRed", page->LevelUpRewardBtn);
    page->TreeBtn = SideButton("TreeBtn", page->noauditGOB, 1, 5, "ui_btn_tree");
    page->TreeRed = RedPoint("TreeRed", page->TreeBtn);
}

void BuildBottomButtons(MainPage* page, engine::GameObject* hub) {
    page->BonusBtn = BottomButton("BonusBtn", hub, 0, "ui_btn_bonus");
    // The orchard's count on a tag at the button's top-right corner, clear of its name.
    engine::GameObject* bonus = page->BonusBtn->gameObject();
    // The tag covers x 2 to 58 and y 18 to 42 on a button whose half size is 55 by 30, so it
    // sticks out a little at the top and right.
    auto* tag = Picture("RMBBg", bonus, {30, 30}, {56, 24}, "ui_counter_bg")->gameObject();
    page->RMB = Caption("RMB", tag, {0, 0}, {52, 24}, 18);
    page->ExpeditionBtn = BottomButton("ExpeditionBtn", hub, 1, "ui_btn_tech");
    page->ExpeditionRed = RedPoint("ExpeditionRed", page->ExpeditionBtn);
    page->ResearchBtn = BottomButton("ResearchBtn", hub, 2, "ui_btn_research");
    page->ResearchRed = RedPoint("ResearchRed", page->ResearchBtn);
    page->RoleUpgradeBtn = BottomButton("RoleUpgradeBtn", hub, 3, "ui_btn_upgrade");
    // This point's name differs from its button's: StrengtheningRed belongs to RoleUpgradeBtn.
    page->StrengtheningRed = RedPoint("StrengtheningRed", page->RoleUpgradeBtn);
    page->shopBtn = BottomButton("shopBtn", hub, 4, "ui_btn_shop");
    // A different button from ResearchBtn in slot 2, despite the nearly equal name; mixing up the
    // two pointers still compiles.
    page->ReserachBtn = BottomButton("ReserachBtn", hub, 5, "ui_btn_lab");
}

// The wandering red packet flies to and fro along the battle field's open
// stretch of grass, off the road and clear of the side buttons.
void BuildFlyReward(MainPage* page, engine::GameObject* hub) {
    auto* points = layout::Node("FlyPoints", hub);
    // The last point repeats the first, so the path ends where it began.
    const glm::vec2 corners[] = {BattleFieldShape::OpenStripFrom, BattleFieldShape::OpenStripTo,
                                 BattleFieldShape::OpenStripFrom};
    std::vector<engine::GameObject*> path;
    for (size_t i = 0; i < std::size(corners); ++i)
        path.push_back(layout::Node("Point" + std::to_string(i), points, corners[i]));

    // Starts on the first point. The points hang under their own node and not under the packet, so
    // they stay put while it moves.
    auto* obj = layout::Node("FlyReward", hub, corners[0], {76, 76});
    auto* fly = obj->AddComponent<flyReward>();
    fly->Points = std::move(path);
    fly->Speed = 120.f;
    page->FlyReward = fly;
    // A child of the moving object, so the area that can be tapped travels with the packet.
    page->FlyButton = layout::Button("FlyButton", obj, {0, 0}, {76, 76}, "ui_icon_hb");
}

void BuildFlyRedLayer(MainPage* page, engine::GameObject* hub) {
    auto* energy = Picture("flyenergy", hub, {0, 0}, {40, 40}, "ui_icon_zhd_1");
    // Both this picture and the energy icon are direct children of the hub, so the icon's position
    // serves as the target without conversion.
    energy->gameObject()->AddComponent<flyenergy>()->targetPos = glm::vec3(kEnergyIcon, 0.f);
    energy->gameObject()->SetActive(false);

    // Above everything else of the hub; the packets never catch the pointer.
    page->FlyRedContent = layout::Node("FlyRedContent", hub, {0, 0}, {0, 0});
    // The builder captures nothing, so it stays valid after this function has returned and the
    // template can be used at any later time.
    page->FlyRedObj = engine::Template{"FlyRed", [](engine::GameObject& root) {
                                           root.transform().size = {48, 48};
                                           Picture("Image", &root, {0, 0}, {48, 48}, "ui_icon_hb");
                                           root.AddComponent<FlyRed>();
                                       }};
}

}  // namespace

MainPage* BuildMainPage(engine::GameObject* parent) {
    auto* hub = layout::Node("MainPage", parent, {0, 0}, layout::kScreen);
    auto* page = hub->AddComponent<MainPage>();
    Picture("TopBar", hub, {0, 580}, {720, 120}, "ui_hub_topbar");
    // Made before the groups, so that either mode's money icon is drawn above it.
    Picture("MoneyBg", hub, {kMoneyX, kTopRow}, kCounter, "ui_counter_bg");
    // What only one of the two modes shows; Init picks the group.
    page->noauditGOB = layout::Node("noauditGOB", hub);
    page->auditGOB = layout::Node("auditGOB", hub);
    // The tree starts out in the non-audit state.
    page->auditGOB->SetActive(false);
    BuildCounters(page, hub);
    BuildJumpMoney(page, hub);
    BuildSideButtons(page, hub);
    BuildBottomButtons(page, hub);
    BuildFlyReward(page, hub);
    // Has to stay last, or widgets built after it would cover the flying packets.
    BuildFlyRedLayer(page, hub);
    return page;
}

}  // namespace game
