/*
 * Runs the sign-in panel: signing the current day and claiming the online steps. Each click checks
 * that the reward is due and opens a popup, and the bookkeeping waits for the popup's action,
 * ClickSignBack for a day and CallBack for a step. Both check again that nothing was taken yet,
 * then record, save and redraw. All state lives in the player's SignData, so BindValue can redraw
 * the whole panel from it at any time after OnEnter has fetched the player.
 */
#include "game/activities/sign/sign_view.h"

#include <algorithm>
#include <memory>

#include "engine/sys/clock.h"
#include "game/activities/sign/online_process_item.h"
#include "game/activities/sign/sign_day_item.h"
#include "game/data/player_data.h"
#include "game/foundation/extension.h"
#include "game/foundation/game_time.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/sign_online_reward_tbl.h"
#include "game/foundation/tables/sign_tbl.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"

namespace game {

namespace {

// The view behind a popup's action, if it still exists.
template <class F>
rewards::Action OnView(SignView* view, F f) {
    // The popup may outlast the panel. The action then finds no view and skips f, which gets the
    // view as its argument and so need not capture a pointer of its own.
    engine::Ref<SignView> self = view->ref<SignView>();
    return [self, f] {
        if (SignView* v = self.get()) f(*v);
    };
}

}  // namespace

void SignView::Init() {
    rewards::Bind(this, SignButton, &SignView::ClickSign);
    rewards::Bind(this, OnlineButton, &SignView::ClickOnline);
    rewards::Bind(this, CloseBtn, &SignView::ClickClose);
    _onlineProcessItem = gameObject()->GetComponent<OnlineProcessItem>();
    // Without the online part only the step buttons stay unbound; the three buttons above already
    // work.
    if (!_onlineProcessItem) return;
    engine::Button* steps[] = {_onlineProcessItem->OnlineBtn1, _onlineProcessItem->OnlineBtn2,
                               _onlineProcessItem->OnlineBtn3, _onlineProcessItem->OnlineBtn4};
    engine::Ref<SignView> self = ref<SignView>();
    // The index is copied into each listener, so every button keeps its own step, 0 to 3.
    for (int i = 0; i < 4; ++i)
        if (steps[i])
            steps[i]->onClick.AddListener([self, i] {
                if (SignView* view = self.get()) view->ClickOnlineButton(i);
            });
}

void SignView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    // Fetched anew at each opening and kept for the clicks; the methods using it return while it
    // is null.
    _player = rewards::Player();
    if (!_player) return;
    // Runs before BindValue, so the panel is drawn from the checked data, and that data is saved
    // at once.
    _player->SignData.Check();
    rewards::SavePlayer();
    _onlineProcessItem = gameObject()->GetComponent<OnlineProcessItem>();
    BindValue();
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
}

void SignView::BindValue() {
    if (!_player) return;
    auto signs = TableManager::GetTable<SignTbl>();
    // Entry i is day i + 1. Days for which the table has no row keep their former look.
    for (size_t i = 0; i < SignDayItemList.size(); ++i)
        if (SignDayItemList[i] && signs && i < signs->list.size())
            SignDayItemList[i]->BindValue(signs->list[i], *_player, static_cast<int>(i) + 1);
    if (_onlineProcessItem) _onlineProcessItem->BindValue(*_player);
    Extension::SetEnable(SignButton, _player->SignData.CanSignToday());
    bool online = false;
    // The button is enabled as soon as one of the four steps can be claimed.
    for (int i = 0; i < 4; ++i) online |= _player->SignData.IsCanOnline(i);
    Extension::SetEnable(OnlineButton, online);
}

void SignView::ClickSign() {
    if (!_player || !SignData::IsCanSign(true, GameTime::Now(), *_player)) return;
    auto signs = TableManager::GetTable<SignTbl>();
    // The day number counts from 1. A day of 0 would wrap to a huge index and so fall into the
    // branch below.
    size_t index = static_cast<size_t>(_player->SignData.GetCurDayNum() - 1);
    if (!signs || index >= signs->list.size()) {
        // With no reward row for the day there is no popup to wait for, so the day is booked as
        // signed directly.
        ClickSignBack();
        return;
    }
    const SignConfig& row = signs->list[index];
    // Copied out of the row, so the popup actions carry a plain number and do not depend on the
    // table.
    const int count = row.rewardCount;
    switch (row.rewardType) {
        case SignTbl::RewardType_Money: {
            // The popup gets the same action twice. Whichever runs first books the day, and the
            // check in ClickSignBack stops the other. This route adds no money here.
            rewards::Action back = OnView(this, [](SignView& v) { v.ClickSignBack(); });
            rewards::ShowUI("ui_getmoney",
                            {count, EGetMoneyType::Sign, rewards::Action(), back, back});
            break;
        }
        case SignTbl::RewardType_AuditMoney:
            rewards::ShowUI("ui_reward",
                            {ERewardType::Money, count, false, OnView(this, [count](SignView& v) {
                                 // Tested before paying, so running the action a second time adds
                                 // nothing.
                                 if (!v._player || !v._player->SignData.CanSignToday()) return;
                                 v.ClickSignBack();
                                 v._player->AddMoney(count, EGetMoneyType::Sign);
                                 // ClickSignBack has already saved, but before the money was
                                 // added, so the balance needs a save and a redraw of its own.
                                 rewards::SavePlayer();
                                 v.BindValue();
                             })});
            break;
        case SignTbl::RewardType_Energy:
        case SignTbl::RewardType_Box: {
            bool box = row.rewardType == SignTbl::RewardType_Box;
            rewards::ShowUI("ui_getitem",
                            {box ? EGetItemType::Box : EGetItemType::Energy, count, false,
                             OnView(this, [box, count](SignView& v) {
                                 if (!v._player || !v._player->SignData.CanSignToday()) return;
                                 // The goods are added before ClickSignBack, whose save then
                                 // covers both them and the signed day.
                                 box ? v._player->AddBox(count) : v._player->AddEnergy(count, EResourceSource::SignIn);
                                 v.ClickSignBack();
                             })});
            break;
        }
        default:
            ClickSignBack();
            break;
    }
}

void SignView::ClickSignBack() {
    // Once a day, whichever popup button took the reward.
    if (!_player || !_player->SignData.CanSignToday()) return;
    // The steps run only while the day is still open, and MarkSigned closes it, so experience,
    // task and goal each count once a day.
    _player->AddExp(ELevelUpExpType::Sign);
    _player->TaskData.AddTaskCount(ETaskType::Sign, 1);
    _player->SignData.MarkSigned();
    _player->SevenGoalDatas.AddTaskProgress(SevenGoalType::Sign, 1);
    rewards::SavePlayer();
    BindValue();
}

void SignView::ClickOnline() {
    if (!_player) return;
    // Takes the lowest claimable step only; another tap is needed for the next one.
    for (int i = 0; i < 4; ++i)
        if (_player->SignData.IsCanOnline(i)) {
            ClickOnlineButton(i);
            return;
        }
    rewards::ShowTipByKey("online_timeNotEnough");
}

void SignView::ClickOnlineButton(int index) {
    // The step buttons come here directly, without the search in ClickOnline, so the step is
    // tested here too.
    if (!_player || !_player->SignData.IsCanOnline(index)) return;
    auto steps = TableManager::GetTable<SignOnlineRewardTbl>();
    const SignOnlineRewardConfig& row = steps->list[static_cast<size_t>(index)];
    // Minutes and count are copied because the popup's action runs later and should not refer to
    // the table row.
    const int min = row.min;
    const int count = row.rewardCount;
    // A step without a positive count opens no popup and stays unclaimed.
    if (count <= 0) return;
    if (row.rewardType == SignOnlineRewardTbl::RewardType_Money) {
        rewards::Action back = OnView(this, [min](SignView& v) { v.CallBack(min); });
        rewards::ShowUI("ui_getmoney", {count, EGetMoneyType::Sign, rewards::Action(), back, back});
    } else if (row.rewardType == SignOnlineRewardTbl::RewardType_AuditMoney) {
        rewards::ShowUI("ui_reward",
                        {ERewardType::Money, count, false, OnView(this, [min, count](SignView& v) {
                             // CallBack makes this check too, but here the money is added before
                             // it is called. Without the check a second run would pay again.
                             auto& got = v._player->SignData.OnlineRewardGet;
                             if (std::find(got.begin(), got.end(), min) != got.end()) return;
                             v._player->AddMoney(count, EGetMoneyType::Sign);
                             // Records the step and saves, which stores the added money as well.
                             v.CallBack(min);
                         })});
    }
}

void SignView::CallBack(int min) {
    if (!_player) return;
    auto& got = _player->SignData.OnlineRewardGet;
    if (std::find(got.begin(), got.end(), min) != got.end()) return;  // paid once
    // The minutes are the step's key: OnlineProcessItem looks for them here to show the step as
    // claimed.
    got.push_back(min);
    rewards::SavePlayer();
    BindValue();
}

void SignView::ClickClose() {
    // The panel manager draws the panel's way out itself, so the closing clip
    // runs alongside it rather than holding the panel on screen.
    if (Anima) Anima->Play("popBack");
    rewards::CloseUI();
}

}  // namespace game
