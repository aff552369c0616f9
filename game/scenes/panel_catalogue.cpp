/*
 * Holds the tables that tie panel names to builder functions and to example arguments, with the
 * lookups over them. A scene build walks PanelCatalogue and asks PanelBuilderFor about each entry,
 * which lets AuditPanelSet override the entry by name. Scripts go through FindPanelSample to open
 * a panel with the arguments of a known case. Each table is a function-local static, built on
 * first use and then constant, so references and pointers into it stay valid while the program
 * runs.
 */
#include "game/scenes/panel_catalogue.h"

#include <string_view>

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
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/rewards/rewards_layout.h"
#include "game/ui/panel_frame.h"

namespace game {

// The names are keys, matched exactly and with case: the audit set, the samples and scripts must
// spell them as here, for example ui_getBox with a capital B.
const std::vector<PanelEntry>& PanelCatalogue() {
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

// An entry works only through a catalogue entry of the same name. The catalogue is what gets
// walked, so a name found only here would never be built, and a panel not listed here keeps its
// normal builder under audit.
const std::vector<PanelEntry>& AuditPanelSet() {
    static const std::vector<PanelEntry> panels = {
        {"ui_roulette", BuildRouletteAuditView},
        // Withdrawals, daily cash benefits, the user centre with its cash
        // balance, the dividend tree and the boss's red packet (paid through
        // the plain notice there) are not offered under review.
        {"ui_withdraw", nullptr},
        {"ui_withDrawVideo", nullptr},
        {"ui_usercenter", nullptr},
        {"ui_pig", nullptr},
        {"ui_getbossmoney", nullptr},
    };
    return panels;
}

// The first audit entry of the same name wins, even when its builder is null, so the caller must
// test the result. Under audit, ui_roulette gives BuildRouletteAuditView, ui_pig gives nullptr,
// and ui_task, absent from the audit set, falls through to BuildTaskView. Outside audit the set is
// not consulted at all.
PanelBuilder PanelBuilderFor(const PanelEntry& entry, bool inAudit) {
    if (inAudit)
        for (const PanelEntry& audit : AuditPanelSet())
            if (std::string_view(audit.name) == entry.name) return audit.build;
    return entry.build;
}

// Each sample keeps a function instead of ready arguments, so a fresh UIArgs is made per opening
// and the notice text is looked up only when its sample is used. The order and types of the values
// must match what the panel reads from its arguments.
const std::vector<PanelSample>& PanelSamples() {
    using rewards::Action;
    static const std::vector<PanelSample> samples = {
        {"ui_reward", "cash", [] { return UIArgs{ERewardType::Money, 3000}; }},
        {"ui_reward", "cash-after-video", [] { return UIArgs{ERewardType::Money, 6000, true}; }},
        {"ui_reward", "energy", [] { return UIArgs{ERewardType::Energy, 30}; }},
        {"ui_reward", "gold", [] { return UIArgs{ERewardType::Gold, 12500}; }},
        {"ui_adreward", "gold", [] { return UIArgs{ERewardType::Gold, 500}; }},
        {"ui_adreward", "energy", [] { return UIArgs{ERewardType::Energy, 20}; }},
        {"ui_getitem", "energy", [] { return UIArgs{EGetItemType::Energy, 30, false, Action{}}; }},
        {"ui_getitem", "box-by-video", [] { return UIArgs{EGetItemType::Box, 2, true, Action{}}; }},
        {"ui_getitem", "diamonds", [] { return UIArgs{EGetItemType::AuditMoney, 300, false, Action{}}; }},
        {"ui_getBox", "boxes", [] { return UIArgs{true, 3}; }},
        {"ui_getAuditMoney", "cash",
         [] { return UIArgs{1500, EGetMoneyType::Sell, Action{}, Action{}}; }},
        {"ui_getFreeEnergy", "by-video", [] { return UIArgs{false, 30, true, Action{}}; }},
        // Under the video limit a doubling video is offered, above it a plain one.
        {"ui_getmoney", "double", [] { return UIArgs{300, EGetMoneyType::Task}; }},
        {"ui_getmoney", "by-video", [] { return UIArgs{3000, EGetMoneyType::Roulette}; }},
        {"ui_getmoney", "board", [] { return UIArgs{1500, EGetMoneyType::Board}; }},
        {"ui_getmoney", "sale", [] { return UIArgs{200, EGetMoneyType::Sell}; }},
        {"ui_tipsView", "notice", [] { return UIArgs{rewards::Text("withdrawvideo_showtip")}; }},
    };
    return samples;
}

// Panel and sample name must both match, because sample names repeat between panels: "gold" exists
// for ui_reward and for ui_adreward. The result points into the static table, so the caller does
// not own it.
const PanelSample* FindPanelSample(const std::string& panel, const std::string& name) {
    for (const PanelSample& sample : PanelSamples())
        if (panel == sample.panel && name == sample.name) return &sample;
    return nullptr;
}

}  // namespace game
