#pragma once
// "ui_withDrawVideo": a daily energy handout on a cool-down, and a list of small
// cash withdrawals whose bars fill by watching rewarded videos; a full bar is
// withdrawn through the game server's payout.
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/data/with_draw_video_data.h"
#include "game/foundation/tables/with_draw_video_tbl.h"
#include "game/ui/ui_base.h"

namespace game {

struct PlayerData;

// One row of the list.
class DailyBenefitsItem : public UIItemBase {
public:
    engine::Button* withDrawBtn = nullptr;
    engine::GameObject* Rewarded = nullptr;  // shown once the row is used up
    engine::Slider* progressSlider = nullptr;
    engine::Text* progressNum = nullptr;  // the bar's fill in whole percent ("37%")
    engine::Text* priceText = nullptr;
    engine::Text* showProgressText = nullptr;

    // The type text of a daily-benefit payout.
    static constexpr const char* kWithDrawType = "每日福利提现";
    // The bookkeeping of an accepted payout of row id: one withdrawal used up
    // and the bar emptied, then a save.
    static void BookPayout(int id);

    void Awake() override;
    void InitializeItemProgress(const WithDrawVideoConfig& config, int dataId);
    void updateItemProgress();
    void withDrawBtnClickAction();

    const WithDrawVideoConfig& Config() const { return _config; }
    // The player's progress record of this row; nullptr when there is none.
    WithDrawVideoData* Data() const;
    // The tier code of the row's next withdrawal.
    int NextTierCode() const;

private:
    // The record is found by its Id each time, so a reloaded or grown list is
    // never read through a stale pointer.
    int _data = 0;
    WithDrawVideoConfig _config;
};

class DailyBenefitsView : public UIBase {
public:
    engine::Button* achieveTiliBtn = nullptr;
    engine::Button* watchAdsBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::GameObject* Grid = nullptr;
    engine::Template ItemObj;
    engine::ScrollRect* Scroll = nullptr;

    static constexpr float kItemHeight = 140.f;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    // While the energy button cools down a tap only says how long is left.
    void Update() override;

    void InitializePageData();
    void achieveTiliBtnClickAction();
    void watchAdsBtnClickAction();

    const std::vector<DailyBenefitsItem*>& Items() const { return _itemList; }
    int DailyFLAchieveEnergyBtnCD = 30;

private:
    void Close();
    // The player's record of row id, appended when there is none.
    static WithDrawVideoData& DataFor(PlayerData& player, const WithDrawVideoConfig& row);

    std::vector<DailyBenefitsItem*> _itemList;
    PlayerData* _player = nullptr;
    bool _playFull = true;
};

}  // namespace game
