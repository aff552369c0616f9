#pragma once
// "ui_getmoney": every cash reward of the game. It shows the amount and, by
// amount and reason, offers a plain claim, a claim after a rewarded video, or
// a doubled claim after one; credits the money with its reason, grants
// experience, saves and hands over to the notice "ui_reward". The caller's
// actions run on close, on a plain claim and on a video claim, so that its own
// bookkeeping happens only when the money is taken.
//
// Opening parameters: amount (int), EGetMoneyType, then optionally the
// on-close, on-get and on-ad-get actions (std::function<void()>).
#include <cstdint>
#include <functional>

#include "engine/ui/widgets.h"
#include "game/data/player_data.h"
#include "game/ui/ui_base.h"

namespace game {

class GetMoneyView : public UIBase {
public:
    engine::Text* MoneyCount = nullptr;
    engine::Text* AdDoubleGetCount = nullptr;
    engine::Image* MoneyIcon = nullptr;
    engine::Button* CloseBtn = nullptr;
    engine::Button* GetBtn = nullptr;
    engine::Button* AdGetBtn = nullptr;
    engine::Button* AdDoubleGetBtn = nullptr;
    engine::Button* SmallGetBtn = nullptr;

    void Init() override;
    void OnEnter(const UIArgs& args) override;
    void OnAfterShow() override;

    void ClickClose();
    void ClickGet();
    void ClickAdGet();
    void ClickAdDoubleGet();
    // Credits rewardMoney, closes and shows the notice.
    void GetMoney(int rewardMoney, bool watchedAd);

    // State for tests and the autoplay player.
    int OfferedMoney() const { return _money; }
    EGetMoneyType Type() const { return _type; }
    bool SingleAdLayout() const { return _ad; }
    bool DoubleAdLayout() const { return _doubleAd; }

private:
    void BindValue();
    engine::Routine Reveal(float delay);
    // The number of red packet bags on the merge grid.
    static int BagCount(const PlayerData& player);

    PlayerData* _player = nullptr;
    int _money = 0;
    EGetMoneyType _type = EGetMoneyType::Task;
    int _adMoneyLimit = 500;
    std::function<void()> _onClose, _onGet, _onAdGet;
    bool _ad = false;
    bool _doubleAd = false;
    engine::RoutineId _reveal;
};

}  // namespace game
