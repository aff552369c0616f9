/*
 * Maps panel names to the functions that build them, and builds the window frame and two simple
 * panels. A caller resolves a catalogue entry through PanelBuilderFor and calls the result with a
 * parent and a name. The builders here make a root object, put the common frame inside it, add the
 * panel component and hand it the child widgets it works with. Click listeners are added in the
 * component's Init, and closing goes through UIManager.
 */
#include "game/ui/panel_catalogue.h"

#include <algorithm>
#include <map>

#include "game/activities/level_up_reward/level_up_reward_layout.h"
#include "game/activities/orchard/orchard_layout.h"
#include "game/activities/pig/pig_layout.h"
#include "game/activities/research/research_layout.h"
#include "game/activities/roulette/roulette_layout.h"
#include "game/activities/seven_goal/seven_goal_layout.h"
#include "game/activities/shop/shop_layout.h"
#include "game/activities/sign/sign_layout.h"
#include "game/activities/study_skill/the_study_skill_layout.h"
#include "game/activities/task/task_layout.h"
#include "game/activities/technology/technology_layout.h"
#include "game/activities/win_phone/win_phone_layout.h"
#include "game/activities/zhan_bu/zhanbu_layout.h"
#include "game/cash/cash_panels_layout.h"
#include "game/cash/cash_popups_layout.h"
#include "game/cash/roulette_audit_layout.h"
#include "game/gameplay/heroes/heroes_layout.h"
#include "game/rewards/rewards_layout.h"
#include "game/ui/layout.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {
// The top edge of the feed ad, which the host shows under some popups.
constexpr float kFeedAdTop = -290.f;
}  // namespace

const std::vector<PanelEntry>& PanelCatalogue() {
    // Built on the first call and kept until the program ends, so references to the list and its
    // entries stay valid.
    static const std::vector<PanelEntry> panels = {
        {"ui_task", BuildTaskView},
        {"ui_sevengoal", BuildSevenGoalView},
        {"ui_sign", BuildSignView},
        {"ui_roulette", BuildRouletteView},
        {"ui_winPhone", BuildWinPhoneView},
        {"ui_zhanbu", BuildZhanbuView},
        {"ui_research", BuildResearchView},
        {"ui_technology", BuildTechnologyView},
        {"ui_shop", BuildShopView},
        {"ui_levelupreward", BuildLevelUpRewardView},
        {"ui_pig", BuildPigView},
        {"ui_savemoneybox", BuildSaveMoneyBoxView},
        {"ui_bonus", BuildBonusView},
        {"ui_hcjl", BuildYxjlView},
        {"ui_reward", BuildRewardView},
        {"ui_adreward", BuildAdRewardView},
        {"ui_getitem", BuildGetItemView},
        {"ui_getBox", BuildGetBoxView},
        {"ui_getAuditMoney", BuildGetAuditMoneyView},
        {"ui_getFreeEnergy", BuildGetFreeEnergyView},
        {"ui_getFreeGold", BuildGetFreeGold},
        {"ui_getmoney", BuildGetMoneyView},
        {"ui_getbossmoney", BuildBossGetMoneyView},
        {"ui_withdraw", BuildWithDrawView},
        {"ui_withDrawVideo", BuildDailyBenefitsView},
        {"ui_usercenter", BuildUserCenterView},
        {"ui_heroupgrade", BuildUpgradeView},
        {"ui_handbook", BuildHandBookView},
        // Reached only through configured panel keys (a task's go-to).
        {"ui_studyskill", BuildTheStudySkillView},
        {"ui_tipsView", BuildTipsPage},
        {"ui_getitemlist", BuildGetItemList},
    };
    return panels;
}

const std::vector<PanelEntry>& AuditPanelSet() {
    static const std::vector<PanelEntry> panels = {
        {"ui_roulette", BuildRouletteAuditView},
    };
    return panels;
}

PanelBuilder PanelBuilderFor(const PanelEntry& entry, bool inAudit) {
    // Compares the text, not the pointers: with inAudit set, ui_roulette yields
    // BuildRouletteAuditView, while ui_sign finds no match and falls through to its own
    // BuildSignView.
    if (inAudit)
        for (const PanelEntry& audit : AuditPanelSet())
            if (std::string_view(audit.name) == entry.name) return audit.build;
    // Never null, so the result can be called without a check.
    return entry.build ? entry.build : BuildPlaceholderPanel;
}

engine::GameObject* BuildPanelFrame(engine::GameObject* panel, glm::vec2 size,
                                    const std::string& title) {
    panel->transform().size = layout::kScreen;
    layout::Backdrop(panel);
    // Positions are measured from the centre, so the window's bottom sits at -size.y / 2. A height
    // of 900 puts it at -450 and raises the window by 160, back up to -290; a height of 500 ends
    // at -250, already above the strip, and the max keeps the raise at 0.
    float raise = std::max(0.f, kFeedAdTop - (-size.y / 2));
    auto* window =
        layout::Image("Window", panel, {0, raise}, size, "panel_bg");
    // Title and button are children of the window, so they move up with it; in a 600 by 500 window
    // the title is centred at y 200 and the button at (255, 205).
    layout::Label("Title", window->gameObject(), {0, size.y / 2 - 50}, {size.x - 160, 60}, title,
                  36);
    layout::Button("CloseBtn", window->gameObject(), {size.x / 2 - 45, size.y / 2 - 45}, {70, 70},
                   "btn_close", "X");
    return window->gameObject();
}

void PlaceholderPanel::Init() {
    if (CloseBtn)
        CloseBtn->onClick.AddListener([] {
            // The manager is looked up at click time and nothing is captured, so the listener
            // holds no pointer that could go stale.
            if (auto* ui = UIManager::Instance()) ui->CloseUI();
        });
}

namespace {
// What a player reads on a screen that is not open yet.
std::string PlaceholderTitle(const std::string& name) {
    static const std::map<std::string, std::string> titles = {
        {"ui_task", "任务"},           {"ui_sevengoal", "七日目标"},   {"ui_sign", "每日签到"},
        {"ui_roulette", "幸运转盘"},   {"ui_winPhone", "抽手机"},      {"ui_zhanbu", "占卜"},
        {"ui_research", "研究"},       {"ui_technology", "科技"},      {"ui_shop", "商店"},
        {"ui_levelupreward", "升级奖励"}, {"ui_pig", "分红树"},        {"ui_savemoneybox", "元宝箱"},
        {"ui_bonus", "果园"},          {"ui_hcjl", "合成奖励"},        {"ui_getBox", "宝箱奖励"},
        {"ui_getAuditMoney", "奖励"},  {"ui_withdraw", "提现"},        {"ui_withDrawVideo", "每日福利"},
        {"ui_usercenter", "个人中心"}, {"ui_heroupgrade", "英雄强化"},
    };
    // A name with no title, such as ui_studyskill, is shown as it is.
    auto it = titles.find(name);
    return it == titles.end() ? name : it->second;
}
}  // namespace

UIBase* BuildPlaceholderPanel(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    auto* window = BuildPanelFrame(panel, {600, 500}, PlaceholderTitle(name));
    layout::Label("ComingSoon", window, {0, -20}, {520, 80}, "即将开放，敬请期待", 32,
                  {0.45f, 0.4f, 0.35f, 1.f});
    auto* ui = panel->AddComponent<PlaceholderPanel>();
    // Found by the name BuildPanelFrame gives it and used unchecked, so renaming that child means
    // changing this lookup too. The field must be set before Init runs, or the button gets no
    // listener.
    ui->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    return ui;
}

UIBase* BuildTipsPage(engine::GameObject* parent, const std::string& name) {
    auto* panel = layout::Node(name, parent);
    // The title is left empty; the message goes into DesLabel, which TipsPage fills when the page
    // is entered.
    auto* window = BuildPanelFrame(panel, {600, 420}, "");
    auto* page = panel->AddComponent<TipsPage>();
    page->DesLabel = layout::Label("DesLabel", window, {0, 40}, {540, 160}, "", 30);
    page->SureBtn = layout::Button("SureBtn", window, {0, -130}, {240, 80}, "btn_yellow", "确定");
    page->CloseBtn = window->transform().Find("CloseBtn")->GetComponent<engine::Button>();
    return page;
}

}  // namespace game
