/*
 * Gives the reward popups one place to reach the game's managers, with a fallback where a manager
 * does not exist yet, so callers need no tests of their own. The Arg readers turn the untyped
 * opening parameters into numbers, flags and actions. PopupFeedAd holds back a popup's buttons
 * while a feed ad runs, and a counter shared with the ad's callback tells one opening from the
 * next.
 */
#include "game/rewards/reward_support.h"

#include "engine/sys/log.h"
#include "game/data/data_manager.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/localization_manager.h"
#include "game/platform/sdk_manager.h"
#include "game/ui/tips_view.h"
#include "game/ui/reveal_countdown.h"
#include "game/ui/ui_manager.h"

namespace game::rewards {

PlayerData* Player() {
    auto* data = DataManager::Instance();
    return data && data->Initialized() ? &data->PlayerData() : nullptr;
}

void SavePlayer() {
    if (auto* data = DataManager::Instance()) data->SavePlayerData();
}

// Without a localization manager the key itself is returned, so a label shows the key and not a
// blank.
std::string Text(const std::string& key) {
    auto* lang = LocalizationManager::Instance();
    return lang ? lang->GetString(key) : key;
}

std::string TextFormat(const std::string& key, const std::vector<engine::FormatArg>& args) {
    auto* lang = LocalizationManager::Instance();
    return lang ? lang->GetStringFormat(key, args) : key;
}

bool InAudit() {
    auto* sdk = SDKManager::Instance();
    return sdk && sdk->InAudit();
}

void ShowUI(const std::string& name, const UIArgs& args) {
    if (auto* ui = UIManager::Instance()) {
        ui->ShowUI(name, args);
    } else {
        engine::Log::Error("no panel manager to show " + name);
    }
}

void CloseUI() {
    if (auto* ui = UIManager::Instance()) ui->CloseUI();
}

// The null test keeps a null panel from matching a manager that has no current panel.
bool IsCurrent(const UIBase* panel) {
    auto* ui = UIManager::Instance();
    return ui && panel && ui->CurrentUI() == panel;
}

void ShowTipByKey(const std::string& key) {
    if (auto* tips = TipsView::Instance()) tips->ShowByKey(key);
}

void SetUISprite(engine::Image* image, const std::string& name, bool nativeSize) {
    if (!image) return;
    auto* atlas = AtlasManager::Instance();
    SetSprite(image, atlas && !name.empty() ? atlas->GetSprite(name) : nullptr, nativeSize);
}

int64_t ArgInt(const UIArgs& args, size_t i, int64_t fallback) {
    if (i >= args.size()) return fallback;
    const std::any& v = args[i];
    // any_cast matches only the exact stored type and converts nothing, so the types are tried in
    // turn: a stored long 5 fails the int test and is returned by the next. A type outside this
    // list reads as the fallback.
    if (auto* p = std::any_cast<int>(&v)) return *p;
    if (auto* p = std::any_cast<long>(&v)) return *p;
    if (auto* p = std::any_cast<long long>(&v)) return *p;
    if (auto* p = std::any_cast<unsigned>(&v)) return *p;
    if (auto* p = std::any_cast<short>(&v)) return *p;
    if (auto* p = std::any_cast<EGetMoneyType>(&v)) return static_cast<int64_t>(*p);
    return fallback;
}

bool ArgBool(const UIArgs& args, size_t i, bool fallback) {
    if (i >= args.size()) return fallback;
    if (auto* p = std::any_cast<bool>(&args[i])) return *p;
    // A number counts as true unless it is 0. The fallback travels as 1 or 0, so a parameter of an
    // unreadable kind still yields it.
    return ArgInt(args, i, fallback ? 1 : 0) != 0;
}

Action ArgAction(const UIArgs& args, size_t i) {
    if (i >= args.size()) return nullptr;
    // A lambda must be wrapped in an Action before it goes into the parameters; stored bare, it
    // has its own type and reads as no action.
    if (auto* p = std::any_cast<Action>(&args[i])) return *p;
    return nullptr;
}

void PopupFeedAd::Play(UIBase* panel, std::vector<engine::Button*> claims, engine::Button* close,
                       bool showClose) {
    auto* sdk = SDKManager::Instance();
    if (!sdk || !panel) return;
    // Each opening takes the next number. If the popup is opened as 1 and again as 2, the late
    // reveal of opening 1 finds 2 in the counter and does nothing.
    uint64_t serial = ++*_serial;
    // Held weakly, so the lock in the reveal fails once the PopupFeedAd that owns the counter is
    // gone.
    std::weak_ptr<uint64_t> current = _serial;
    engine::Ref<UIBase> self = panel->ref<UIBase>();
    auto setShown = [claims, close](bool shown) {
        for (auto* button : claims)
            if (button) AtlasManager::SetButtonEnable(button, shown);
        if (close) close->gameObject()->SetActive(shown);
    };
    sdk->PlayFeedAd([setShown] { setShown(false); },
                    [self, current, serial, claims, close, showClose] {
                        auto live = current.lock();
                        UIBase* p = self.get();
                        // The raw button pointers below are used only after this test has shown
                        // that the popup still exists, is active and is in the same opening.
                        if (!live || *live != serial || !p || !p->gameObject()->activeInHierarchy())
                            return;
                        for (auto* button : claims)
                            if (button) AtlasManager::SetButtonEnable(button, true);
                        if (close) close->gameObject()->SetActive(showClose);
                    });
    // The wait is seen: a dial on the first claim shown (else where the close
    // button will be) counts it down.
    engine::Button* held = showClose ? close : nullptr;
    // Hidden claims are skipped: when the item popup needs a video, GetBtn is inactive and the
    // dial goes to AdGetBtn.
    for (auto* button : claims)
        if (button && button->gameObject()->activeSelf()) {
            held = button;
            break;
        }
    if (auto* countdown = RevealCountdown::For(held))
        countdown->Begin(Config::Get<float>("FeedAdDelaySeconds", 2.5f));
}

}  // namespace game::rewards
