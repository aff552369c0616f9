#include "game/scenes/services.h"

#include "engine/core/world.h"
#include "game/activities/bonus/robot_task.h"
#include "game/activities/seven_goal/seven_goal_view.h"
#include "game/cash/daily_benefits_view.h"
#include "game/cash/with_draw_view.h"
#include "game/data/data_manager.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/res_manager.h"
#include "game/foundation/scene_loader.h"
#include "game/platform/head_icon.h"
#include "game/platform/id_authentic.h"
#include "game/platform/net_work.h"
#include "game/platform/sdk_manager.h"
#include "game/platform/we_chat_util.h"

namespace game {

engine::GameObject* BuildServices() {
    engine::BuildScope scope;
    auto* root = engine::GameObject::Create("Services");
    // The scene loader keeps its own object (the root) alive across loads.
    root->AddComponent<SceneLoader>();
    root->AddComponent<ResManager>();
    root->AddComponent<LocalizationManager>();
    root->AddComponent<AudioManager>();
    root->AddComponent<AtlasManager>();
    // The dividend pool's daily job; it starts each time the device record loads.
    root->AddComponent<RobotTask>();
    root->AddComponent<BonusRobotTask>();
    root->AddComponent<DataManager>();
    // The host addresses this object by name.
    auto* sdkObj = engine::GameObject::Create("SDKManager", root);
    sdkObj->AddComponent<SDKManager>();
    // The clients of the game server and the real-name service, and the calls
    // built on them (WeChatUtil takes the bridge's withdrawal verdicts).
    root->AddComponent<NetWork>();
    root->AddComponent<IdAuthentic>();
    root->AddComponent<WeChatUtil>();
    // What an accepted payout books, by kind, for one settled after a restart.
    WeChatUtil::SetBooking("", BookTierPayout);
    WeChatUtil::SetBooking(DailyBenefitsItem::kWithDrawType,
                           [](int code) { DailyBenefitsItem::BookPayout(code / 100); });
    WeChatUtil::SetBooking(SevenGoalView::PrizeWithdrawType,
                           [](int code) { SevenGoalView::BookPrize(code / 100); });
    root->AddComponent<HeadIcon>();
    return root;
}

}  // namespace game
