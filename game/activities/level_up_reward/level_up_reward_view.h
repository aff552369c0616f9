#pragma once
// The two level ladders: "ui_levelupreward" (LevelUpRewardView), one reward
// per player level reached by experience, paid through the cash popup with
// bonus experience; and "ui_hcjl" (YxjlView), one reward per hero level
// reached on the board, each row showing the hero of that level. Both panels
// have fixed rows, given the table's rows from the highest level down.
#include <array>
#include <functional>
#include <vector>

#include "engine/ui/widgets.h"
#include "game/data/online_reward_data.h"
#include "game/data/player_data.h"
#include "game/foundation/tables/level_up_reward_tbl.h"
#include "game/foundation/tables/level_up_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

enum class ELevelUpRewardType { Diamond = 0, Money = 1, WithDraw = 2, Energy = 3, AuditMoney = 4, Box = 5 };

// Whether the hub's level-up reward button shows its red point: a reachable
// player-level reward not yet claimed (in audit mode: a merge-level row).
bool HasLevelUpRewardRedPoint(const LevelUpRewardData& data, int playerLevel);

class LevelUpRewardItem : public UIItemBase {
public:
    engine::Text* Desc = nullptr;
    engine::Text* RewardCount = nullptr;
    engine::Text* RewardExpCount = nullptr;
    engine::Button* RewardBtn = nullptr;
    engine::Image* RewardBtnIcon = nullptr;
    engine::GameObject* Finished = nullptr;
    std::array<engine::GameObject*, 6> Types{};  // the reward's picture, by reward type

    void Init(const LevelUpConfig& config, std::function<void()> rewardFinish);
    void BindValue();
    void OnClickGetAward();

    const LevelUpConfig& config() const { return _config; }

private:
    bool Claimed() const;

    LevelUpConfig _config;
    PlayerData* _player = nullptr;
    LevelUpRewardData* _data = nullptr;
    std::function<void()> _rewardFinish;
    glm::vec3 _newP{0.f};
    bool _moved = false;
    bool _bound = false;
};

class LevelUpRewardView : public UIBase {
public:
    engine::Text* Level1 = nullptr;
    engine::Text* Level2 = nullptr;
    engine::Slider* Exp = nullptr;
    std::vector<LevelUpRewardItem*> Items;
    engine::Button* CloseBtn = nullptr;
    // The list the rows scroll in; it opens at the lowest levels, the first a player reaches.
    engine::ScrollRect* Scroll = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void BindValue();
    void RewardFinish() { BindValue(); }
    void ClickClose();

private:
    PlayerData* _player = nullptr;
};

class YxjlItem : public UIItemBase {
public:
    engine::Button* RewardBtn = nullptr;
    engine::Text* RewardCount = nullptr;
    engine::GameObject* Finished = nullptr;
    engine::Button* UnLock = nullptr;
    engine::Image* RewardIcon = nullptr;
    engine::Image* HeroIcon = nullptr;

    void Init(const LevelUpRewardConfig& config, std::function<void()> rewardFinish);
    void BindValue();
    void Update() override;
    void OnClickGetAward();
    void UnlockClick();

    const LevelUpRewardConfig& config() const { return _config; }

private:
    bool Claimed() const;
    // Which of the locked cover, the claimed marker and the claim button shows.
    void ShowState(bool locked, bool claimed, bool claimable);

    LevelUpRewardConfig _config;
    PlayerData* _player = nullptr;
    LevelUpRewardData* _data = nullptr;
    std::function<void()> _rewardFinish;
    bool _bound = false;
};

class YxjlView : public UIBase {
public:
    engine::Slider* Exp = nullptr;
    engine::Button* CloseBtn = nullptr;
    std::vector<YxjlItem*> Items;
    engine::ScrollRect* Scroll = nullptr;  // opens at the lowest levels

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void BindValue();
    void RewardFinish() { BindValue(); }
    void ClickClose();

    // The bar's value for a hero level, on its uneven scale.
    static float BarValue(int level);

private:
    PlayerData* _player = nullptr;
};

}  // namespace game
