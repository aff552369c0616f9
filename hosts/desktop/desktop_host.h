#pragma once
// The desktop host: answers every host method the game calls, from its
// settings, and simulates the advertisements, logins and anti-fraud checks
// that a phone's SDK would run. Long-running calls never answer inside the
// call: they are queued here and answered from Update (once per frame, real
// seconds) through HostBridge::PostCallback to the callback object, one
// string per answer. Every call and every answer is logged at info level.
//
// Install it with HostBridge::SetHost(std::make_shared<DesktopHost>(settings)).
// A window overlay shows CurrentAd() and ends it with the *CurrentAd() buttons.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/host_bridge.h"
#include "hosts/desktop/ad_revenue.h"
#include "hosts/desktop/desktop_host_settings.h"

namespace hosts {

enum class AdKind { RewardedVideo, FullScreen, Interstitial };
const char* AdKindName(AdKind kind);

// The advertisement on screen.
struct AdView {
    AdKind kind;
    int adType = 0;          // placement number of a rewarded video; 0 for the others
    double seconds = 0;      // how long it runs
    double secondsLeft = 0;  // until it ends on its own
};

class DesktopHost : public engine::Host {
public:
    // The rewarded-video answer when the player closed the video before its
    // end (a failed video answers empty text, a finished one its revenue record).
    static constexpr const char* kVideoCancelledAnswer = "cancel";

    // The default settings. Built in the source file: GCC 12 reports the strings
    // of a defaulted settings argument as maybe uninitialized at every caller.
    DesktopHost();
    explicit DesktopHost(DesktopHostSettings settings);

    engine::HostValue Call(const std::string& method,
                           const std::vector<engine::HostValue>& args) override;
    void Update(double dt) override;

    // Changes take effect from the next call (scripts set verdicts and answers).
    DesktopHostSettings& settings() { return settings_; }
    const DesktopHostSettings& settings() const { return settings_; }

    // How the next requested rewarded video ends; later ones follow the settings.
    void SetNextVideoOutcome(VideoOutcome outcome);

    // The advertisement showing (the latest started when several are), if any.
    std::optional<AdView> CurrentAd() const;
    // Ends the advertisement showing now; false when none is. Complete: watched
    // to the end (a rewarded video earns its reward, a full-screen ad is not
    // skipped). Skip and Cancel: closed early (no reward; a full-screen ad
    // reports skipped).
    bool CompleteCurrentAd();
    bool SkipCurrentAd();
    bool CancelCurrentAd();

    bool FeedAdShowing() const { return feedShowing_; }
    bool BannerAdShowing() const { return bannerShowing_; }

    // Answers waiting for their time (ads showing included).
    size_t PendingAnswers() const { return pending_.size(); }
    // How often a known method was called, and its last arguments.
    int CallCount(const std::string& method) const;
    std::optional<std::vector<engine::HostValue>> LastArgs(const std::string& method) const;

    // Sends a callback to the callback object now, logged like every answer
    // (scripts use it to play a host answer by hand).
    void SendAnswer(const std::string& callback, const std::string& arg);

    // The method names this host answers.
    static std::vector<std::string> MethodNames();

private:
    enum class AdEnd { TimeUp, Completed, Skipped, Cancelled };
    struct Pending {
        std::string callback;  // at most one answer in flight per callback
        std::string arg;       // answer of a verdict or login
        bool isAd = false;
        bool visible = false;  // on screen (a failing video never shows)
        AdView ad{AdKind::RewardedVideo};
        VideoOutcome outcome = VideoOutcome::Complete;
        double secondsLeft = 0;
    };
    struct Method;
    static const std::map<std::string, Method>& Methods();

    static Pending AdTask(std::string callback, AdKind kind, int adType, double seconds);
    void Queue(Pending task);
    void QueueAnswer(const std::string& callback, std::string arg);
    void Finish(const Pending& task, AdEnd end);
    bool EndCurrentAd(AdEnd end);

    engine::HostValue PlayVideo(int adType);
    engine::HostValue PlayFullScreen();
    engine::HostValue ShowInteraction();
    engine::HostValue WeChatLogin();

    DesktopHostSettings settings_;
    AdRevenueGenerator revenue_;
    std::optional<VideoOutcome> nextVideoOutcome_;
    std::vector<Pending> pending_;  // in the order started
    bool feedShowing_ = false;
    bool bannerShowing_ = false;
    struct CallRecord {
        int count = 0;
        std::vector<engine::HostValue> lastArgs;
    };
    std::map<std::string, CallRecord> calls_;
};

// "abc***yz": enough of an id to tell two apart in a log, not enough to use it.
std::string MaskId(const std::string& id);

}  // namespace hosts
