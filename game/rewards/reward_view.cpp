/*
 * Shows a reward notice and reports its closing. OnEnter turns the reward type into a text key and
 * a sprite name, fills the widgets, plays a sound and starts the ads. Close takes the shown
 * values, closes the popup, then tells the hub through RewardHooks and last runs the caller's
 * action.
 */
#include "game/rewards/reward_view.h"

#include "game/data/cash_text.h"
#include "game/foundation/config.h"
#include "game/foundation/utils.h"
#include "game/platform/sdk_manager.h"
#include "game/rewards/reward_hooks.h"
#include "game/foundation/audio_manager.h"

namespace game {

void RewardView::Init() {
    rewards::Bind(this, CloseBtn, &RewardView::Close);
    rewards::Bind(this, SureButton, &RewardView::Close);
}

void RewardView::OnEnter(const UIArgs& args) {
    _type = rewards::ArgEnum(args, 0, ERewardType::Energy);
    _num = static_cast<int>(rewards::ArgInt(args, 1));
    _ad = rewards::ArgBool(args, 2, false);
    callSureBack = rewards::ArgAction(args, 3);
    if (Mes) Mes->SetActive(false);

    std::string key;
    std::string sprite;
    const bool audit = rewards::InAudit();
    // Key and sprite are set together, so an empty key below means that no case matched.
    auto show = [&key, &sprite](const char* k, const std::string& s) {
        key = k;
        sprite = s;
    };
    switch (_type) {
        case ERewardType::Energy:
            show("message_des_energy", _energySp);
            break;
        case ERewardType::Money:
            show("message_des_money", audit ? _zuanshiSp : _redpacketSp);
            break;
        case ERewardType::MaxLevel:
            show("message_des_maxLevel", _energySp);
            break;
        case ERewardType::WinPhone_PhoneChip:
        case ERewardType::WinPhone_Phone1Chip:
            show("message_des_phoneChip", _phoneChipSp);
            break;
        case ERewardType::WinPhone_MoneyChip:
            show("message_des_moneyChip", audit ? _auditMoneyChipSp : _moneyChipSp);
            break;
        case ERewardType::Gold:
            show("message_des_gold", _goldSp);
            break;
        case ERewardType::WinPhone_Phone2Chip:
            show("message_des_phone2Chip", _phone2ChipSp);
            break;
        case ERewardType::WinPhone_JD50Chip:
            show("message_des_jd1Chip", audit ? _auditJd1ChipSp : _jd1ChipSp);
            break;
        case ERewardType::WinPhone_JD100Chip:
            show("message_des_jd2Chip", audit ? _auditJd2ChipSp : _jd2ChipSp);
            break;
        case ERewardType::WinPhone_HF50Chip:
            show("message_des_hf1Chip", audit ? _auditHf1ChipSp : _hf1ChipSp);
            break;
        case ERewardType::WinPhone_HF100Chip:
            show("message_des_hf2Chip", audit ? _auditHf2ChipSp : _hf2ChipSp);
            break;
        case ERewardType::WinPhone_AirChip:
            show("message_des_airChip", _airChipSp);
            break;
        case ERewardType::Box:
            show("message_des_box", _boxSp);
            break;
        // WinPhone_MoneyChip2 has no case and ends here, as does a number outside the enum: the
        // texts stay blank and the icon is cleared.
        default:
            break;
    }
    // A kind without a description shows no amount either (rather than the
    // previous notice's).
    if (Num)
        Num->text = key.empty()                       ? std::string()
                    : _type == ERewardType::Money ? CashText(_num)
                                                  : std::to_string(_num);
    if (Des) Des->text = key.empty() ? std::string() : rewards::Text(key);
    // Native size replaces the size the layout gave the icon, so sprites of different proportions
    // are not stretched into one square.
    rewards::SetUISprite(ItemIcon, sprite, true);

    // A reward arriving sounds: cash as money, anything else as a thing got.
    if (AudioManager* audio = AudioManager::Instance())
        _type == ERewardType::Money ? audio->Money() : audio->Get();
    _feedAd.Play(this, {SureButton}, CloseBtn);
    // After a video no chance is rolled at all, so the player does not get an interaction ad on
    // top of it.
    if (!_ad && Utils::RandomResult(Config::Get<float>("RewardViewInteractionAdPro", 0.f)))
        DelayRun(
            [] {
                if (auto* sdk = SDKManager::Instance()) sdk->PlayInteractionAd();
            },
            Config::Get<float>("RewardViewInteractionAdDelaySeconds", 0.f));
}

void RewardView::Close() {
    // Type, amount and action are copied first because the hook or the action may open ui_reward
    // again, and OnEnter would then overwrite the fields. The local copy also keeps the running
    // action alive if callSureBack is replaced meanwhile.
    auto back = callSureBack;
    ERewardType type = _type;
    int num = _num;
    // Read before the popup closes: where its picture is, which counter it goes to.
    glm::vec3 from = ItemIcon ? ItemIcon->transform().position() : glm::vec3(0.f);
    std::string sprite = ItemIcon ? ItemIcon->sprite : std::string();
    rewards::CloseUI();
    // Calling an empty std::function throws std::bad_function_call, so both the hook and the
    // action are tested. The popup is already closed here, so a panel opened by either of them is
    // not the one CloseUI takes away.
    if (RewardHooks::RewardClosed) RewardHooks::RewardClosed(type, num, from, sprite);
    if (back) back();
}

}  // namespace game
