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
#include "game/rewards/rewards_layout.h"
#include "game/ui/panel_frame.h"

namespace game {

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

PanelBuilder PanelBuilderFor(const PanelEntry& entry, bool inAudit) {
    if (inAudit)
        for (const PanelEntry& audit : AuditPanelSet())
            if (std::string_view(audit.name) == entry.name) return audit.build;
    return entry.build;
}

}  // namespace game
