/*
 * Fills the settings page and routes its controls. Init wires the buttons and the two switches,
 * OnEnter loads the name, the id and the saved switch states, and Update rewrites level, cash and
 * experience from the live record. A switch change runs OnToggleClick, which hands the state to
 * the audio manager and then lets BindToggle swap the on and off pictures. States set from code
 * are written without notifying, so they do not re-enter that path.
 */
#include "game/cash/user_center_view.h"

#include <cstdio>

#include "engine/sys/log.h"
#include "game/data/cash_text.h"
#include "game/foundation/audio_manager.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_support.h"

namespace game {
namespace {

void SetShown(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

// A button that opens the panel registered under name.
void Opens(engine::Button* button, const char* name) {
    if (button) button->onClick.AddListener([name] { rewards::ShowUI(name); });
}

}  // namespace

void UserCenterView::Init() {
    rewards::Bind(this, CloseBtn, &UserCenterView::Close);
    Opens(LevelUpGetMoneyBtn, "ui_levelupreward");
    Opens(WithDrawBtn, "ui_withdraw");
    Opens(HandBookBtn, "ui_pig");
    // The listeners hold a ref rather than this, and do nothing once the view is gone.
    engine::Ref<UserCenterView> self = ref<UserCenterView>();
    if (MusicToggle)
        MusicToggle->onValueChanged.AddListener([self](bool isOn) {
            if (UserCenterView* view = self.get()) view->OnToggleClick(1, isOn);
        });
    if (EffectToggle)
        EffectToggle->onValueChanged.AddListener([self](bool isOn) {
            if (UserCenterView* view = self.get()) view->OnToggleClick(2, isOn);
        });
}

void UserCenterView::Close() {
    rewards::CloseUI();
}

void UserCenterView::OnEnter(const UIArgs& args) {
    UIBase::OnEnter(args);
    _player = rewards::Player();
    if (AudioManager* audio = AudioManager::Instance()) {
        // A stored value of 0 means on. Setting without notifying keeps opening the page from
        // being handled as a tap.
        if (MusicToggle) MusicToggle->SetIsOnWithoutNotify(audio->GetSoundInfo() == 0);
        if (EffectToggle) EffectToggle->SetIsOnWithoutNotify(audio->GetSoundEffectInfo() == 0);
    }
    if (_player) {
        if (Name) Name->text = _player->NickName;
        if (Id) Id->text = _player->Id;
    }
    // The silent sets above ran no listener, so the pictures are matched to the switches here.
    BindToggle();
    // A settings page, not a reward: its close button is there at once, the
    // feed ad shows under it all the same.
    if (SDKManager* sdk = SDKManager::Instance()) sdk->PlayFeedAd(nullptr, nullptr);
    SetShown(CloseBtn ? CloseBtn->gameObject() : nullptr, true);
    Update();
}

void UserCenterView::Update() {
    PlayerData* player = rewards::Player();
    if (!player) return;
    if (Lv) Lv->text = std::to_string(player->PlayerLevel);
    if (Money) Money->text = CashText(player->Money);
    if (RMB) RMB->text = rewards::TextFormat("usercenter_rmb", {RmbText(player->Money)});
    if (ExpImage) ExpImage->fillAmount = player->GetExpRatio();
}

std::string UserCenterView::RmbText(int64_t money) {
    bool negative = money < 0;
    int64_t units = negative ? -money : money;
    int64_t fen = units / 100, rest = units % 100;
    // Half to even: 12350 units are 123 fen and rest 50, and the odd 123 goes up to give 1.24;
    // 12450 has the even 124 and stays at 1.24.
    if (rest > 50 || (rest == 50 && fen % 2 == 1)) ++fen;
    char text[32];
    // The minus sign follows the rounded value: -30 units round to 0 fen and read 0.00, not -0.00.
    std::snprintf(text, sizeof text, "%s%lld.%02lld", negative && fen > 0 ? "-" : "",
                  static_cast<long long>(fen / 100), static_cast<long long>(fen % 100));
    return text;
}

void UserCenterView::OnToggleClick(int type, bool isOn) {
    AudioManager* audio = AudioManager::Instance();
    if (type == 1) {
        if (rewards::InAudit()) {
            // The switch does not respond: it goes back to where it was.
            if (MusicToggle) MusicToggle->SetIsOnWithoutNotify(!isOn);
            // BindToggle is not needed: the pictures still show the state the switch was put back
            // to.
            return;
        }
        engine::Log::Info(std::string("点击了音乐按钮") + (isOn ? "True" : "False"));
        if (audio) audio->ChangeSoundStates(isOn);
    } else if (type == 2) {
        engine::Log::Info(std::string("点击了音效按钮") + (isOn ? "True" : "False"));
        if (audio) audio->ChangeSoundEffectStates(isOn);
    } else {
        return;
    }
    BindToggle();
}

// A missing switch counts as off, so its off picture is shown.
void UserCenterView::BindToggle() {
    bool music = MusicToggle && MusicToggle->isOn();
    bool effect = EffectToggle && EffectToggle->isOn();
    SetShown(MusicOn, music);
    SetShown(MusicOff, !music);
    SetShown(EffectOn, effect);
    SetShown(EffectOff, !effect);
}

}  // namespace game
