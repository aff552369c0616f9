#pragma once
// What the desktop host answers: build facts, login verdicts, the WeChat login
// and how simulated advertisements behave. Read from the member "desktopHost"
// of the settings file; members left out keep the defaults below.
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/json.h"

namespace hosts {

// How a rewarded video ends when its time is up.
enum class VideoOutcome { Complete, Fail, Cancel };

// "complete", "fail", "cancel"; nothing for any other text.
std::optional<VideoOutcome> ParseVideoOutcome(std::string_view text);
const char* VideoOutcomeName(VideoOutcome outcome);

// Values of the revenue record sent with a completed rewarded video.
struct AdRevenueSettings {
    int networkFirmId = 15;
    std::string adSourceId = "desktop-source";
    std::string placementId = "desktop-rewarded";
    std::string currency = "CNY";
    // eCPM (currency units per thousand impressions) is drawn in this range.
    double ecpmMin = 10.0;
    double ecpmMax = 30.0;
    // Seed of the host's own random stream (eCPM, show ids), so runs repeat
    // without touching the game's random source. Read when the host is made.
    int seed = 1;
    ENGINE_FIELDS(networkFirmId, adSourceId, placementId, currency, ecpmMin, ecpmMax, seed)
};

struct DesktopHostSettings {
    // Build facts.
    int version = 1;
    int appId = 10001;
    int subAppId = 1;
    std::string gameId = "mergedefence-desktop";
    std::string versionUrl = "http://127.0.0.1:18080/version";
    std::string auditTime = "2000-01-01";  // yyyy-MM-dd; a past date: no audit period
    bool checkUpdate = true;
    bool checkAudit = true;

    // Verdicts and logins, answered after answerSeconds.
    int loginCheatCode = 0;                        // 0 lets the player in
    int withdrawCheatCode = 0;                     // 0 lets the withdrawal go on
    std::string wechatOpenId = "desktop-open-id";  // either id empty: the login fails
    std::string wechatUserId = "desktop-user-id";
    bool wechatInstalled = true;  // without the app a WeChat login fails
    double answerSeconds = 0.2;
    // Returned as it stands by "getAs" (the game deciphers it).
    std::string asCipherText;

    // Advertisements.
    double videoSeconds = 2.0;              // a rewarded video plays this long
    std::string videoOutcome = "complete";  // complete | fail | cancel
    double videoFailSeconds = 0.5;          // a failing video is reported this late
    double fullScreenSeconds = 3.0;
    bool fullScreenSkipped = false;  // how a full-screen ad that runs out ends
    double interstitialSeconds = 3.0;
    bool interstitialAnswers = true;  // whether an ended interstitial is reported
    AdRevenueSettings revenue;

    // Scene object that receives the callbacks.
    std::string callbackObject = "SDKManager";

    ENGINE_FIELDS(version, appId, subAppId, gameId, versionUrl, auditTime, checkUpdate, checkAudit,
                  loginCheatCode, withdrawCheatCode, wechatOpenId, wechatUserId, wechatInstalled,
                  answerSeconds, asCipherText, videoSeconds, videoOutcome, videoFailSeconds,
                  fullScreenSeconds, fullScreenSkipped, interstitialSeconds, interstitialAnswers,
                  revenue, callbackObject)

    // The member "desktopHost" of a settings file. A missing file or member
    // gives the defaults; an unreadable one is logged and gives the defaults.
    static DesktopHostSettings LoadFromFile(const std::string& path);
    // The same from the settings file's text.
    static DesktopHostSettings FromSettingsText(std::string_view text);

    // The configured video outcome (Complete, logged, when the text is unknown).
    VideoOutcome DefaultVideoOutcome() const;
};

}  // namespace hosts
