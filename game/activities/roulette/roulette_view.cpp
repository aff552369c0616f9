/*
 * Runs the prize wheel from the spin button to the reward. OnGo checks the spins left and plays a
 * video first when the spin asks for one; StartRoulette draws the row, books the spin and puts up
 * the touch mask; Update then turns the wheel frame by frame until Turn lands it and calls
 * GetEndReward, which pays or opens the popup and takes the mask down. The result is fixed before
 * the wheel moves, so the turning only displays it. The state guards this path: a spin starts only
 * from Stop.
 */
#include "game/activities/roulette/roulette_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/sys/log.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"
#include "game/rewards/reward_types.h"
#include "game/ui/tips_view.h"

namespace game {

namespace {

// Whole turns before the wheel starts slowing down, and in all.
constexpr float kTurnsAccelerating = 3.f;
// Counted from angle 0 and including the three above, so the slowing down covers two turns, 720
// degrees.
constexpr float kTurnsInAll = 5.f;
// Where the spin button's label sits beside or without the video badge.
constexpr float kGoTextXWithAd = 18.f;
constexpr float kGoTextX = 3.f;

}  // namespace

void RouletteItem::BindValue(const RouletteConfig& config) {
    rewards::SetUISprite(Icon, config.icon, true);
    if (RewardName) RewardName->text = config.rewardName;
}

void RouletteView::Init() {
    // Turn uses these copies, so changing Acceleration or Deceleration after Init has no effect;
    // MinSpeed and MaxSpeed are read on each step.
    _acceleration = Acceleration;
    _deceleration = Deceleration;
    if (BigMask) BigMask->SetActive(false);
    rewards::Bind(this, BackBtn, &RouletteView::OnClickBack);
    rewards::Bind(this, Go, &RouletteView::OnGo);
}

void RouletteView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _player = rewards::Player();
    _rouletteData = _player ? &_player->RouletteData : nullptr;
    Lang = LocalizationManager::Instance();
    _state = State::Stop;
    SetRotation(0);
    if (auto table = TableManager::GetTable<RouletteTbl>())
        for (size_t i = 0; i < table->list.size() && i < Items.size(); ++i)
            if (Items[i]) Items[i]->BindValue(table->list[i]);
    BindValue();
    if (auto* sdk = SDKManager::Instance()) sdk->PlayBannerAd();
}

void RouletteView::BindValue() {
    if (!_rouletteData) return;
    int left = _rouletteData->LeaveCount();
    if (LeaveCount) LeaveCount->text = std::to_string(left);
    AtlasManager::SetButtonEnable(Go, left > 0);
    bool ad = _rouletteData->IsAdRoulette();
    if (AdObj) AdObj->SetActive(ad);
    if (GoText) {
        glm::vec3& p = GoText->transform().localPosition;
        p = {ad ? kGoTextXWithAd : kGoTextX, p.y, 0.f};
    }
}

void RouletteView::OnGo() {
    if (_state != State::Stop || !_rouletteData) return;
    if (_rouletteData->LeaveCount() <= 0) {
        rewards::ShowTipByKey("roulette_nocount");
        return;
    }
    if (!_rouletteData->IsAdRoulette()) {
        _spinByVideo = false;
        StartRoulette();
        return;
    }
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    engine::Ref<RouletteView> self = ref<RouletteView>();
    sdk->PlayVideoAd(AdType::Roulette, [self] {
        // The panel may have been closed or the wheel started while the video ran.
        if (RouletteView* view = self.get(); view && view->_state == State::Stop) {
            view->_spinByVideo = true;
            view->StartRoulette();
        }
    });
}

void RouletteView::StartRoulette() {
    auto table = TableManager::GetTable<RouletteTbl>();
    const RouletteConfig* drawn = table ? table->Random() : nullptr;
    if (!drawn || !_player || !_rouletteData) {
        // Nothing to land on: the spin is not taken.
        engine::Log::Error("roulette: no segment to draw");
        return;
    }
    // Input stays blocked until the wheel has landed and its reward popup is
    // open (GetEndReward): a spin already paid for cannot be closed away.
    if (BigMask) BigMask->SetActive(true);

    // Booked and saved before the wheel moves: a spin broken off midway stays used.
    _rouletteData->TodayCount += 1;
    _player->SevenGoalDatas.AddTaskProgress(SevenGoalType::Roulette, 1);
    rewards::SavePlayer();
    // Only the count is updated now; the button and badge keep their look until GetEndReward calls
    // BindValue.
    if (LeaveCount) LeaveCount->text = std::to_string(_rouletteData->LeaveCount());

    _randReward = *drawn;
    _index = drawn->index;
    _state = State::Start;
    _rotationZ = Table ? std::fmod(Table->transform().localEulerAngles.z, ROUND) : 0.f;
    // Brings the start angle into 0 to 360, as fmod keeps the sign. After landing on index 3 the
    // wheel was set to 1935, and the next spin starts from 135.
    if (_rotationZ < 0) _rotationZ += ROUND;
    if (auto* audio = AudioManager::Instance()) audio->Roulette();
}

void RouletteView::Update() {
    if (_state != State::Stop) Turn(engine::Time::deltaTime);
}

// _rotationZ grows without wrapping, so whole turns can be compared. For index 3 the rest angle is
// 135: the wheel speeds up until 135 + 1080 = 1215, then slows down until 135 + 1800 = 1935.
void RouletteView::Turn(float dt) {
    float rest = RestAngle(_index);
    if (_state == State::Start) {
        _speed = std::clamp(_speed + _acceleration * dt, MinSpeed, MaxSpeed);
        _rotationZ += _speed * dt;
        SetRotation(_rotationZ);
        if (_rotationZ >= rest + kTurnsAccelerating * ROUND) _state = State::End;
        return;
    }
    // MinSpeed keeps the wheel moving until it arrives, however long it slows down. With the
    // default values it enters this phase at 900 and, losing 540 per second over 720 degrees,
    // lands at about 180: 900 x 900 - 2 x 540 x 720 = 32400, the square of 180.
    _speed = std::clamp(_speed - _deceleration * dt, MinSpeed, MaxSpeed);
    _rotationZ += _speed * dt;
    SetRotation(_rotationZ);
    if (_rotationZ >= rest + kTurnsInAll * ROUND) {
        // Exactly on the drawn segment, whatever the last frame's step was.
        SetRotation(rest + kTurnsInAll * ROUND);
        _rotationZ = 0;
        // Stopped before the reward is handed out, so no later frame lands and pays again.
        _state = State::Stop;
        GetEndReward();
    }
}

void RouletteView::SetRotation(float z) {
    if (Table) Table->transform().localEulerAngles = {0.f, 0.f, z};
}

void RouletteView::HideMask() {
    if (BigMask) BigMask->SetActive(false);
}

void RouletteView::GetEndReward() {
    // Even with nothing to pay the mask must go, or the panel would stay blocked.
    if (!_randReward || !_player) {
        HideMask();
        return;
    }
    const RouletteConfig reward = *_randReward;
    int count = reward.count;
    // The source booked with the reward depends on how the spin began; an energy segment with its
    // own video books WheelVideoSegment instead.
    EResourceSource spin = _spinByVideo ? EResourceSource::WheelVideoSpin : EResourceSource::WheelSpin;
    switch (reward.rewardType) {
        case 1:  // Energy
            // A segment behind a video pays only after the popup's video.
            rewards::ShowUI("ui_getitem", {EGetItemType::Energy, count, reward.ad == 1,
                                           rewards::Action([count, spin, ad = reward.ad == 1] {
                                               if (PlayerData* p = rewards::Player()) {
                                                   p->AddEnergy(count, ad ? EResourceSource::WheelVideoSegment : spin);
                                                   rewards::SavePlayer();
                                               }
                                           })});
            break;
        case 2:  // RedPocket: the cash popup credits the money
            rewards::ShowUI("ui_getmoney", {count, EGetMoneyType::Roulette});
            break;
        case 3:  // Box
            // The callback captures only the count and fetches the player when it runs, so it
            // needs neither this view nor its record pointer.
            rewards::ShowUI("ui_getitem", {EGetItemType::Box, count, reward.ad == 1,
                                           rewards::Action([count] {
                                               if (PlayerData* p = rewards::Player()) {
                                                   p->AddBox(count);
                                                   rewards::SavePlayer();
                                               }
                                           })});
            break;
        case 4:  // Gold: granted as gold, behind a video when the segment asks for one
            if (reward.Ad()) {
                rewards::ShowUI("ui_adreward", {ERewardType::Gold, count});
            } else {
                _player->AddGold(count, spin);
                rewards::SavePlayer();
                rewards::ShowUI("ui_reward", {ERewardType::Gold, count});
            }
            break;
        default:
            break;
    }
    // Experience and task progress count for the landing itself, whatever the segment and whether
    // or not its popup is used.
    _player->AddExp(ELevelUpExpType::Roulette);
    _player->TaskData.AddTaskCount(ETaskType::Roulette, 1);
    rewards::SavePlayer();
    BindValue();
    HideMask();
}

void RouletteView::OnClickBack() {
    rewards::CloseUI();
}

}  // namespace game
