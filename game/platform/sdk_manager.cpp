/*
 * Carries the game's calls to the host and brings the host's later answers back to whoever asked.
 * A request stores its callback in a member and calls the host by name; the answer arrives as a
 * message, and the matching handler takes the callback out and runs it. There is one slot for each
 * kind of request, so a newer request replaces a callback still waiting. OnSingletonAwake must
 * have run before answers or hook calls can get here. A completed video is also reported to the
 * game server, through NetWork.
 */
#include "game/platform/sdk_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/host/host_bridge.h"
#include "engine/io/prefs.h"
#include "engine/sys/clock.h"
#include "engine/sys/device.h"
#include "engine/sys/log.h"
#include "game/data/cryption.h"
#include "game/data/data_hooks.h"
#include "game/data/data_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/game_settings.h"
#include "game/foundation/localization_manager.h"
#include "game/platform/net_work.h"
#include "game/platform/sdk_hooks.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_hooks.h"

namespace game {

using engine::HostBridge;
using engine::HostValue;

namespace {
// Both arguments are taken by value, so they live in the coroutine through the wait, after the
// caller has returned.
engine::Routine AfterDelay(std::function<void()> call, float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (call) call();
}

std::string Localized(const std::string& key) {
    auto* loc = LocalizationManager::Instance();
    return loc ? loc->GetString(key) : key;
}

void Toast(const std::string& text) {
    if (auto* tips = TipsView::Instance()) tips->Show(text);
}

void MaskShow(bool on) {
    if (auto* mask = Mask::Instance()) on ? mask->ShowMask() : mask->HideMask();
}
}  // namespace

bool IsWithDrawPlacement(AdType type) {
    return type == AdType::WithDraw || type == AdType::ADWithDrawVideoTL || type == AdType::ADWithDrawVideoHB;
}

void SDKManager::OnSingletonAwake() {
    // The hooks below look the instance up on each call instead of capturing it. Without an
    // instance they do nothing, or answer version 0 and not in audit.
    _inAudit = false;
    // The player data and the table registry ask the bridge through these.
    DataHooks::ReportTenVideo = [] {
        if (auto* sdk = Instance()) sdk->ReportTenVideo();
    };
    DataHooks::ReportSecondVideoNum = [](int n) {
        if (auto* sdk = Instance()) sdk->ReportSecondVideoNum(n);
    };
    DataHooks::GetRedPocket = [](float money) {
        if (auto* sdk = Instance()) sdk->GetRedPocket(money);
    };
    DataHooks::LevelUp = [](int level) {
        if (auto* sdk = Instance()) sdk->LevelUp(level);
    };
    DataHooks::GetVersion = [] { return Instance() ? Instance()->GetVersion() : 0; };
    DataHooks::InAudit = [] { return Instance() && Instance()->InAudit(); };
    // The panel layer asks for its ads and click reports through these.
    UiHooks::CloseAds = [] {
        // May run with no ad open: CloseFeedAd then keeps quiet, while CloseBannerAd calls the
        // host each time.
        if (auto* sdk = Instance()) {
            sdk->CloseFeedAd();
            sdk->CloseBannerAd();
        }
    };
    UiHooks::UIEvent = [](const std::string& panel, const std::string& button) {
        if (auto* sdk = Instance()) sdk->UIEvent(panel, button);
    };
    UiHooks::PlayFeedAd = [](std::function<void()> before, std::function<void()> after) {
        if (auto* sdk = Instance()) sdk->PlayFeedAd(std::move(before), std::move(after));
    };
    TableManager::SetAuditQuery([] { return Instance() && Instance()->InAudit(); });
    // The host addresses its answers by these names, so they must stay the same on both sides.
    RegisterMessage("PlayVideoCallBack", [this](const std::string& s) { PlayVideoCallBack(s); });
    RegisterMessage("PlayFullScreenCallBack", [this](const std::string& s) { PlayFullScreenCallBack(s); });
    RegisterMessage("PlayInteractionCallBack", [this](const std::string& s) { PlayInteractionCallBack(s); });
    RegisterMessage("WLoginCallBack", [this](const std::string& s) { WLoginCallBack(s); });
    RegisterMessage("LoginCheatCallBack", [this](const std::string& s) { LoginCheatCallBack(s); });
    RegisterMessage("WithDrawCheatCallBack", [this](const std::string& s) { WithDrawCheatCallBack(s); });
}

// ---------------------------------------------------------------- build settings

int SDKManager::GetVersion() { return HostBridge::CallInt("getVersion"); }
int SDKManager::GetAppID() { return HostBridge::CallInt("getAppID"); }
int SDKManager::GetSubAppID() { return HostBridge::CallInt("getSubAppID"); }
std::string SDKManager::GetGameId() { return HostBridge::CallString("getGameId"); }
std::string SDKManager::GetVersionURL() { return HostBridge::CallString("getVersionURL"); }
std::string SDKManager::GetAuditTime() { return HostBridge::CallString("auditTime"); }
bool SDKManager::BeCheckUpdate() { return HostBridge::CallBool("checkUpdate"); }
bool SDKManager::BeCheckAudit() { return HostBridge::CallBool("checkAudit"); }
bool SDKManager::isWAppInstalled() { return HostBridge::CallBool("isWAppInstalled"); }
std::string SDKManager::GetCryptionKey() { return GameSettings::Current().NetworkKey; }

std::string SDKManager::GetAs() {
    // The host's answer is enciphered with the network key. Callers get empty text both when the
    // host has nothing and when deciphering fails; only the log tells the two apart.
    std::string cipher = HostBridge::CallString("getAs");
    if (cipher.empty()) return {};
    try {
        Cryption cryption(GetCryptionKey());
        return cryption.ConductDecrypt(cipher);
    } catch (const CryptionError& e) {
        engine::Log::Error(std::string("getAs answer does not decipher: ") + e.what());
        return {};
    }
}

// ---------------------------------------------------------------- events

void SDKManager::ClickLogin() { HostBridge::CallVoid("clickLogin"); }
void SDKManager::SDKRegister(const std::string& playerId) { HostBridge::CallVoid("SDKRegister", {playerId}); }
void SDKManager::SDKLogin(const std::string& playerId) { HostBridge::CallVoid("SDKLogin", {playerId}); }
void SDKManager::GameEntrance() { HostBridge::CallVoid("gameEntrance"); }
void SDKManager::LevelUp(int level) { HostBridge::CallVoid("levelUp", {level}); }
void SDKManager::GetRedPocket(float money) { HostBridge::CallVoid("getRedPocket", {money}); }
void SDKManager::Guide(int step) { HostBridge::CallVoid("guide", {step}); }
void SDKManager::UIEvent(const std::string& panel, const std::string& button) {
    HostBridge::CallVoid("uiEvent", {panel, button});
}
void SDKManager::ShowRecommendationList() {
    engine::Log::Info("showRecommendationList");
    HostBridge::CallVoid("showRecommendationList");
}

// ---------------------------------------------------------------- verdicts and login

void SDKManager::GetLoginCheatStatus(StateCallBack fun, const std::string& id) {
    // Stored before the host is called, so that it is in place whenever the verdict comes. A
    // second check before the verdict replaces the first callback, which then never runs.
    loginBack = std::move(fun);
    HostBridge::CallVoid("getLoginCheatStatus", {id});
}

// Takes no callback: the verdict goes to withDrawBack, which has to be set beforehand.
void SDKManager::GetWithDrawCheatStatus() { HostBridge::CallVoid("getWithDrawCheatStatus"); }

void SDKManager::WLogin(std::function<void(const std::string&)> callback) {
    engine::Log::Info("wlogin");
    _wloginCallback = std::move(callback);
    HostBridge::CallVoid("wLogin");
}

namespace {
// A verdict text that is not a number counts as a refusal (-1), never as a pass.
int VerdictCode(const std::string& text) {
    try {
        size_t used = 0;
        int code = std::stoi(text, &used);
        // stoi stops at the first character that is no digit, so the whole text must have been
        // used. "12" gives 12; "12abc" uses 2 of 5 characters and gives -1. Empty or overflowing
        // text throws and ends at -1 as well.
        if (used == text.size()) return code;
    } catch (const std::exception&) {
    }
    return -1;
}
}  // namespace

void SDKManager::LoginCheatCallBack(const std::string& data) {
    int code = VerdictCode(data);
    engine::Log::Info("LoginStateCallBack code:" + data);
    if (loginBack) {
        // Emptied before the call, so that the callback may start a new check without its new slot
        // being wiped afterwards. A repeated verdict finds no callback and is only logged.
        auto fn = std::move(loginBack);
        loginBack = nullptr;
        fn(code);
    }
}

void SDKManager::WithDrawCheatCallBack(const std::string& data) {
    int code = VerdictCode(data);
    engine::Log::Info("WithDrawCheatCallBack code:" + data);
    // Unlike loginBack this one stays set, so each later verdict reaches it too.
    if (withDrawBack) withDrawBack(code);
}

void SDKManager::WLoginCallBack(const std::string& data) {
    if (_wloginCallback) {
        auto fn = std::move(_wloginCallback);
        _wloginCallback = nullptr;
        fn(data);
    }
}

// ---------------------------------------------------------------- rewarded video

void SDKManager::PlayVideoAd(AdType adType, RewardVideoCallback callback) {
    // Without a DataManager the cooldown counts as 0 and the video may play.
    float cooldown = 0.f;
    if (auto* data = DataManager::Instance()) cooldown = data->ADCDTimes();
    if (cooldown > 0) {
        // Rounded up, so a running cooldown never shows as 0: 0.2 s shows 1 and 12.3 s shows 13.
        // On this path the callback is dropped without running, and a video already pending keeps
        // its state.
        int seconds = std::max(1, static_cast<int>(std::ceil(cooldown)));
        auto* loc = LocalizationManager::Instance();
        Toast(loc ? loc->GetStringFormat("adcdtiming", seconds) : "adcdtiming");
        return;
    }
    // The mask stays up until PlayVideoCallBack takes it down. Placement, callback and pending
    // flag are all set before the host call, because the answer is judged by them.
    MaskShow(true);
    _adType = adType;
    _rewardVideoCallback = std::move(callback);
    _videoPending = true;
    HostBridge::CallVoid("playVideoAd", {static_cast<int>(adType)});
}

void SDKManager::PlayVideoCallBack(const std::string& data) {
    // Done before the pending test, so game time runs at normal speed again even after an answer
    // that is then ignored.
    engine::Time::timeScale = 1.f;
    if (!_videoPending) {
        // A late, repeated or unasked answer: nothing was played for it.
        engine::Log::Error("reward video answer with no video pending; ignored");
        return;
    }
    // Cleared before the reward callback runs, since that callback may ask for another video and
    // set the flag anew.
    _videoPending = false;
    std::optional<AAdInfo> info;
    // Three kinds of answer leave info empty and so give no reward: empty text, the cancel word,
    // and text that does not read as a record. The last is logged as an error too.
    if (!data.empty() && data != kVideoCancelled) {
        std::string error;
        info = engine::json::Read<AAdInfo>(data, &error);
        if (!info)
            engine::Log::Error("reward video answer is not a revenue record: " + engine::Log::Excerpt(error));
    }
    if (!info) {
        // A failed or cancelled video, or an answer that is none: no reward.
        engine::Log::Info("reward video fail");
        MaskShow(false);
        // A video closed before its end says so, clear of the popup it was for.
        if (data != kVideoCancelled)
            Toast(Localized("rewardadfail"));
        else if (auto* tips = TipsView::Instance())
            tips->ShowClearOfPanel(Localized("rewardadcancel"));
        // The callback is dropped, not run: whoever asked for the video gets no call on failure.
        _rewardVideoCallback = nullptr;
        return;
    }
    engine::Log::Info("reward video success");
    MaskShow(false);
    // WithDraw (4) is reported as DailyBenifit (2) and fills no bubble and adds no ad count; Boss
    // (11) does both and is reported as Normal (1). This has to come before the callback, which
    // may start another video and overwrite _adType.
    if (IsWithDrawPlacement(_adType)) {
        ExeWatchVideo(*info, SyncAdType::DailyBenifit);
    } else {
        // Under review too: the orchard is played there, on water from videos.
        SdkHooks::FillOrchardBubble();
        if (auto* dm = DataManager::Instance()) dm->PlayerData().AddAdCount();
        ExeWatchVideo(*info, SyncAdType::Normal);
    }
    // Reached only after a completed video; the failed and cancelled ones have returned above.
    if (auto* dm = DataManager::Instance()) dm->ResetADCDTime();
    if (_rewardVideoCallback) {
        // Runs last and with its slot already empty, so a video started from inside keeps its own
        // callback.
        auto fn = std::move(_rewardVideoCallback);
        _rewardVideoCallback = nullptr;
        fn();
    }
}

void SDKManager::ExeWatchVideo(const AAdInfo& info, SyncAdType adType) {
    // Filled before the reward callback runs, so gameLevel is the level before that callback can
    // change it. It stays 0 without a DataManager. Since the request has no success handler, a
    // time-out of this report is not queued as an error either.
    AddAdCountReq req;
    req.adType = static_cast<int>(adType);
    req.aAdInfo = info;
    if (auto* dm = DataManager::Instance()) req.gameLevel = dm->PlayerData().GameLevel;
    // No handlers: the answer is not read. In audit mode nothing is sent.
    if (NetWork* net = NetWork::Instance())
        net->Send("addadcount", engine::json::Write(req), nullptr, nullptr);
}

// ---------------------------------------------------------------- other ads

void SDKManager::PlayFullScreenAd(FullScreenCallback callback) {
    // As with the other slots, a second call before the answer replaces the waiting callback.
    _fullScreenCallback = std::move(callback);
    HostBridge::CallVoid("playFullScreen");
}

void SDKManager::PlayFullScreenCallBack(const std::string& data) {
    engine::Log::Info("full screen callback");
    if (_fullScreenCallback) {
        auto fn = std::move(_fullScreenCallback);
        _fullScreenCallback = nullptr;
        // Only the exact text "true" counts as a skip; "True", "1" and empty text all give false.
        fn(data == "true");
    }
}

void SDKManager::PlayInteractionAd() { HostBridge::CallVoid("showInteractionAd"); }

// The mask goes down whatever the answer says.
void SDKManager::PlayInteractionCallBack(const std::string&) { MaskShow(false); }

void SDKManager::PlayFeedAd(std::function<void()> before, std::function<void()> after) {
    _showingFeedAd = true;
    if (before) before();
    HostBridge::CallVoid("showFeedAd");
    float delay = Config::Get<float>("FeedAdDelaySeconds", 2.5f);
    // The after callback runs on a timer, 2.5 s unless configured otherwise, not on word from the
    // host. Closing the ad earlier does not stop it.
    StartRoutine(AfterDelay(std::move(after), delay));
}

void SDKManager::CloseFeedAd() {
    // The panel layer may close ads when none is open; the flag lets one close through for each
    // feed ad shown.
    if (!_showingFeedAd) return;
    _showingFeedAd = false;
    HostBridge::CallVoid("closeFeedAd");
}

void SDKManager::PlayBannerAd() { HostBridge::CallVoid("showBannerAd"); }
void SDKManager::CloseBannerAd() { HostBridge::CallVoid("closeBannerAd"); }

// ---------------------------------------------------------------- audit

void SDKManager::CheckAuditTime() {
    // A stored value wins over the date, which is then not even asked for. Only 1 means audit
    // mode.
    if (engine::PlayerPrefs::HasKey("InAudit_tovk")) {
        _inAudit = engine::PlayerPrefs::GetInt("InAudit_tovk") == 1;
        return;
    }
    std::string text = GetAuditTime();
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The %c catches anything after the day: "2026-01-01" converts three fields and passes, while
    // "2026-1-1xx", also ten characters long, converts four and is refused.
    if (text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3) {
        auto date = engine::DateTime::Parse(text);
        // Only a date still ahead switches audit mode on. A past date, or one that does not parse,
        // leaves the flag as it was instead of clearing it.
        if (date && *date > engine::Clock::Now()) _inAudit = true;
    } else if (!text.empty()) {
        engine::Log::Error("audit date is not of the form yyyy-MM-dd: " + text);
    }
}

void SDKManager::GameQuit(int exitCode) { engine::Device::Quit(exitCode); }

}  // namespace game
