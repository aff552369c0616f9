#pragma once
// The only place where the game talks to the host SDK: advertisements, logins,
// anti-fraud verdicts, build settings and audit mode. Calls go to the host by
// method name; the host answers long-running calls later through the named
// callbacks of this object (registered as messages), delivered between frames.
#include <functional>
#include <string>

#include "engine/io/json.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

enum class AdType {
    DoubleMoney = 1,
    Roulette = 2,
    Seven = 3,
    WithDraw = 4,
    FreeEnergy = 5,
    WinPhone = 6,
    ADMoney = 7,
    ADWithDrawVideoTL = 8,
    ADWithDrawVideoHB = 9,
    ADReward = 10,
    Boss = 11,
    Technology = 12,
    TheStudySkill = 13,
    FreeGold = 14,
};

enum class SyncAdType { Normal = 1, DailyBenifit = 2 };

using RewardVideoCallback = std::function<void()>;
using FullScreenCallback = std::function<void(bool skip)>;
using StateCallBack = std::function<void(int code)>;

// Revenue record of one shown advertisement, forwarded unchanged to the server.
struct AAdInfo {
    int a_networkFirmId = 0;
    std::string a_adSourceId;
    int a_adSourceIndex = 0;
    std::string a_ecpm;
    int a_headerBiddingAdSource = 0;
    std::string a_showId;
    int a_publisherRevenue = 0;
    std::string a_currency;
    int a_country = 0;
    std::string a_placementId;
    int a_adFormat = 0;
    std::string a_ecpmPrecision;
    int a_adNetworkType = 0;
    std::string a_networkPlacementId;
    int a_ecpmLevel = 0;
    std::string a_segmentId;
    int a_scenarioId = 0;
    std::string a_scenarioRewardName;
    int a_scenarioRewardNumber = 0;
    std::string a_subChannel;
    int a_channel = 0;
    std::string a_customRule;
    ENGINE_FIELDS(a_networkFirmId, a_adSourceId, a_adSourceIndex, a_ecpm, a_headerBiddingAdSource, a_showId,
                  a_publisherRevenue, a_currency, a_country, a_placementId, a_adFormat, a_ecpmPrecision,
                  a_adNetworkType, a_networkPlacementId, a_ecpmLevel, a_segmentId, a_scenarioId,
                  a_scenarioRewardName, a_scenarioRewardNumber, a_subChannel, a_channel, a_customRule)
};

// Body of "addadcount". gameLevel is the player's GameLevel when the video
// ended: the server checks a tier's least level against what these reports said.
struct AddAdCountReq {
    int adType = 1;
    AAdInfo aAdInfo;
    int gameLevel = 0;
    ENGINE_FIELDS(adType, aAdInfo, gameLevel)
};

class SDKManager : public SingletonBehaviour<SDKManager> {
public:
    // First day of the dividend calendar (yyyy-MM-dd), a scene setting.
    std::string BonusOpenTime = "2026-01-01";
    StateCallBack loginBack;

    // Build settings and host facts.
    int GetVersion();
    int GetAppID();
    int GetSubAppID();
    std::string GetGameId();
    std::string GetVersionURL();
    std::string GetAuditTime();
    bool BeCheckUpdate();
    bool BeCheckAudit();
    bool isWAppInstalled();
    std::string GetAs();
    // The network key, shared with the game server.
    std::string GetCryptionKey();

    // Events reported to the host.
    void ClickLogin();
    void SDKRegister(const std::string& playerId);
    void SDKLogin(const std::string& playerId);
    void GameEntrance();
    void LevelUp(int level);
    void GetRedPocket(float money);
    void Guide(int step);
    void UIEvent(const std::string& panel, const std::string& button);
    void ShowRecommendationList();
    void ReportSecondVideoNum(int) {}
    void ReportTenVideo() {}
    void SetAdType(int) {}

    // Anti-fraud checks and the WeChat login: answered later.
    void GetLoginCheatStatus(StateCallBack fun, const std::string& id);
    void GetWithDrawCheatStatus();
    void WLogin(std::function<void(const std::string&)> callback);

    // Advertisements.
    void PlayVideoAd(AdType adType, RewardVideoCallback callback);
    void PlayFullScreenAd(FullScreenCallback callback);
    void PlayInteractionAd();
    void PlayFeedAd(std::function<void()> before, std::function<void()> after);
    void CloseFeedAd();
    void PlayBannerAd();
    void CloseBannerAd();
    void ExeWatchVideo(const AAdInfo& info, SyncAdType adType);

    // Audit mode.
    bool InAudit() const { return _inAudit; }
    void SetInAudit(bool inAudit) { _inAudit = inAudit; }
    void CheckAuditTime();

    // Ends the application (an ordinary exit, no host call) with its own exit
    // status, so that a run the boot refused can be told from one that finished.
    static constexpr int kGameQuitStatus = 3;
    void GameQuit(int exitCode = kGameQuitStatus);

    // Host callbacks (also reachable by name through the host bridge).
    // The video answer is the revenue record of a finished video, empty text
    // when it failed, or this word when the player closed it before its end
    // (a host that cannot tell sends empty text for that too).
    static constexpr const char* kVideoCancelled = "cancel";
    void PlayVideoCallBack(const std::string& data);
    void PlayFullScreenCallBack(const std::string& data);
    void PlayInteractionCallBack(const std::string& data);
    void WLoginCallBack(const std::string& data);
    void LoginCheatCallBack(const std::string& data);
    void WithDrawCheatCallBack(const std::string& data);

    // State for tests and the front end.
    bool VideoPending() const { return _videoPending; }
    AdType PendingAdType() const { return _adType; }
    bool ShowingFeedAd() const { return _showingFeedAd; }

    // The withdrawal verdict goes here (the WeChat calls register it).
    std::function<void(int)> withDrawBack;

protected:
    void OnSingletonAwake() override;

private:
    RewardVideoCallback _rewardVideoCallback;
    FullScreenCallback _fullScreenCallback;
    std::function<void(const std::string&)> _wloginCallback;
    AdType _adType = AdType::DoubleMoney;
    // A video was asked of the host and not yet answered: only then does an
    // answer count, and only the first.
    bool _videoPending = false;
    bool _showingFeedAd = false;
    bool _inAudit = false;
};

// Whether a placement serves a withdrawal (reported as a daily-benefit video).
bool IsWithDrawPlacement(AdType type);

}  // namespace game
