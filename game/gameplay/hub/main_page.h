#pragma once
// The main hub: the counters (money, gold, ingots, energy, stage), the
// online-reward countdown, the boss red packets, the red points of the
// activity buttons and the buttons themselves; the bonus and sign-in panels
// offered once per entry; the wandering red packet; and the small cash effects
// of the battle and the grid: flying red packets that pay when they reach the
// money counter, and the jumping money text.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/foundation/singleton_behaviour.h"
#include "game/foundation/tables/online_reward_tbl.h"
#include "game/rewards/reward_types.h"

namespace game {

class FlyRed;
class JumpMoney;
class flyReward;
class LocalizationManager;

class MainPage : public SingletonBehaviour<MainPage> {
public:
    // Counters and labels.
    engine::Text* Money = nullptr;
    engine::Text* RMB = nullptr;  // the orchard's water store
    engine::Text* Gold = nullptr;
    engine::Text* Stage = nullptr;
    engine::Text* BossNum = nullptr;
    engine::Text* LeaveTime = nullptr;
    engine::Text* yuanbaoNumText = nullptr;
    engine::Text* LeaveCount = nullptr;  // energy
    engine::Image* OnlineRewardTextImage = nullptr;
    engine::GameObject* CanRewardOnline = nullptr;
    engine::GameObject* AddGlodObj = nullptr;
    engine::GameObject* noauditGOB = nullptr;
    engine::GameObject* auditGOB = nullptr;
    engine::GameObject* BossRedPocketBg = nullptr;

    // Red points.
    engine::GameObject* SevenRed = nullptr;
    engine::GameObject* SignRed = nullptr;
    engine::GameObject* ExpeditionRed = nullptr;
    engine::GameObject* ResearchRed = nullptr;
    engine::GameObject* WinPhoneRed = nullptr;
    engine::GameObject* StrengtheningRed = nullptr;
    engine::GameObject* LevelUpRewardRed = nullptr;
    engine::GameObject* TaskRed = nullptr;
    engine::GameObject* RouletteRed = nullptr;
    engine::GameObject* TreeRed = nullptr;
    engine::GameObject* SaveRichRed = nullptr;

    // The wandering red packet and its tap area.
    game::flyReward* FlyReward = nullptr;
    engine::Button* FlyButton = nullptr;
    // Flying red packets: built from FlyRedObj under FlyRedContent, flying to FlyEndPoint.
    engine::Template FlyRedObj;
    engine::GameObject* FlyRedContent = nullptr;
    engine::GameObject* FlyRed2 = nullptr;  // the counter's glow, restarted by ShowFlyRed
    game::JumpMoney* JumpMoney = nullptr;
    engine::GameObject* FlyEndPoint = nullptr;
    engine::GameObject* MoneyIcon = nullptr;  // bumps with the counter when a packet lands
    engine::GameObject* GoldIcon = nullptr;
    engine::GameObject* EnergyIcon = nullptr;

    // Buttons.
    engine::Button* WithdrawBtn = nullptr;
    engine::Button* BonusBtn = nullptr;
    engine::Button* WithdrawvideoBtn = nullptr;
    engine::Button* SevenGoalBtn = nullptr;
    engine::Button* SignBtn = nullptr;
    engine::Button* ExpeditionBtn = nullptr;
    engine::Button* ResearchBtn = nullptr;
    engine::Button* ReserachBtn = nullptr;
    engine::Button* WinPhoneBtn = nullptr;
    engine::Button* BossRedPocketBtn = nullptr;
    engine::Button* OnlineRewardBtn = nullptr;
    engine::Button* RoleUpgradeBtn = nullptr;
    engine::Button* LevelUpRewardBtn = nullptr;
    engine::Button* TaskBtn = nullptr;
    engine::Button* HeadBtn = nullptr;
    engine::Button* RouletteBtn = nullptr;
    engine::Button* TreeBtn = nullptr;
    engine::Button* ZhanBuBtn = nullptr;
    engine::Button* AddGoldBtn = nullptr;
    engine::Button* yuanbaoBtn = nullptr;
    engine::Button* shopBtn = nullptr;
    engine::Button* HandBookBtn = nullptr;  // beside the stage: the hero handbook

    // A small red packet flies from start (a world point) to the money counter
    // in 0.5 s; arrival runs when it gets there (at once in audit mode).
    void GenerateFlyRed(glm::vec3 start, std::function<void()> arrival);
    // The jumping money text; adds the money itself only when add is true.
    void ShowJumpMoney(int64_t amount, EGetMoneyType type, bool add);
    // Restarts the money counter's glow (outside audit mode).
    void ShowFlyRed();
    // The money counter and its icon bump once.
    void BumpMoney();
    // A few pictures of a reward fly from a world point to the counter's icon,
    // which bumps as they land. Only a picture: the reward is already added.
    void FlyToCounter(const std::string& sprite, glm::vec3 from, engine::GameObject* counterIcon);
    // A closed reward notice's prize arriving: for money the counter's glow and
    // the jumping amount, then the prize's picture flying to its counter.
    void ShowRewardArrival(ERewardType type, int num, glm::vec3 from, const std::string& sprite);
    static constexpr int FlyToCounterPictures = 5;
    static constexpr float FlyToCounterSeconds = 0.6f;
    // The stage label from the player record's GameLevel.
    void SetStageText();
    // Looks up the next online reward and lets the countdown run again.
    void RefreshOnlineReward();

    // Button handlers.
    void ClickWithDraw();
    void ClickBonus();
    void ClickWithDrawVideo();
    void ClickSevenGoal();
    void ClickSign();
    void ClickExpedition();
    void ClickResearch();
    void ClickWinPhone();
    void ClickBossRedPocket();
    void ClickOnlineReward();
    void ClickRoleUpgrade();
    void ClickLevelUpReward();
    void ClickTask();
    void ClickHead();
    void ClickRoulette();
    void ClickTree();
    void ClickZhanBu();
    void ClickFly();
    void ClickAddGold();
    void clickYuanbao();
    void clickShop();
    void ClickHandBook();

    // State for tests and the autoplay player.
    const std::vector<FlyRed*>& FlyReds() const { return _flyReds; }
    const OnlineRewardConfig* NextOnlineReward() const { return _nextOnlineRewardConfig.get(); }

    void Start() override;
    void Update() override;

protected:
    void OnSingletonAwake() override;

private:
    void Init();
    void BindButtons();
    void UpdateRedPoint();
    void UpdateOnlineReward();
    void BossDoReward();

    PlayerData* _player = nullptr;
    LocalizationManager* _lang = nullptr;
    int _maxEnergy = 0;
    float _energyTime = 0;
    bool _refreshOnlineReward = false;
    std::shared_ptr<const OnlineRewardConfig> _nextOnlineRewardConfig;  // keeps its table alive
    bool _showSign = true;
    float _redPointTime = 0;
    bool _showBounds = true;
    std::vector<FlyRed*> _flyReds;
    std::vector<engine::Image*> _counterFlights;  // pooled pictures of FlyToCounter
};

}  // namespace game
