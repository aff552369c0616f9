/*
 * Runs host methods from a table and plays the phone's side of ads, verdicts and logins with
 * timers. Call looks the method up in Methods, checks the arguments, records the call and runs the
 * entry, which may read a setting, set a flag or queue a Pending task. Update counts the tasks
 * down and hands those that ran out to Finish, which picks the answer text for SendAnswer.
 * EndCurrentAd is the other way into Finish, for an ad ended by hand. Both remove the task from
 * pending_ before answering it, so a task is answered at most once.
 */
#include "hosts/desktop/desktop_host.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/sys/log.h"

namespace hosts {

using engine::HostValue;
using Args = std::vector<HostValue>;

namespace {
// Variant indices of HostValue, used as parameter types.
constexpr size_t kInt = 1, kFloat = 2, kString = 4;

const char* TypeName(size_t index) {
    switch (index) {
        case 1:
            return "int";
        case 2:
            return "float";
        case 3:
            return "bool";
        case 4:
            return "string";
    }
    return "none";
}

// A duration from the settings: negative or not a number counts as 0.
double Seconds(double s) {
    // Infinity also becomes 0, so no task can be queued that never runs out.
    return std::isfinite(s) && s > 0 ? s : 0.0;
}

std::string ArgsText(const Args& args) {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        text += engine::HostValueText(args[i]);
    }
    return text;
}

// The WeChat ids travel as "openId:userId"; the log shows them masked.
std::string LoggedAnswer(const std::string& callback, const std::string& arg) {
    // Only the log line is masked; SendAnswer posts the full text. An empty answer is a failed
    // login and has nothing to hide.
    if (callback != "WLoginCallBack" || arg.empty()) return engine::HostValueText(arg);
    size_t colon = arg.find(':');
    if (colon == std::string::npos) return engine::HostValueText(MaskId(arg));
    // Each id is masked on its own, split at the first colon: "desktop-open-id:desktop-user-id"
    // becomes "des***id:des***id".
    return engine::HostValueText(MaskId(arg.substr(0, colon)) + ":" +
                                 MaskId(arg.substr(colon + 1)));
}
}  // namespace

std::string MaskId(const std::string& id) {
    // Short ids are starred out whole, because three leading and two trailing characters would
    // give nearly all of them away. "abcdef" becomes "******", while "abcdefg" becomes "abc***fg".
    if (id.size() <= 6) return std::string(id.size(), '*');
    return id.substr(0, 3) + "***" + id.substr(id.size() - 2);
}

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::RewardedVideo:
            return "rewarded video";
        case AdKind::FullScreen:
            return "full-screen ad";
        case AdKind::Interstitial:
            return "interstitial ad";
    }
    return "ad";
}

// One entry of the method table. Entries that give only params and run keep both flags false, so
// they are logged before they run and without a result.
struct DesktopHost::Method {
    std::vector<size_t> params;  // variant index of each argument
    std::function<HostValue(DesktopHost&, const Args&)> run;
    bool returnsValue = false;  // logged with its result, after the call
    bool secretResult = false;  // the log shows only the result's length
};

const std::map<std::string, DesktopHost::Method>& DesktopHost::Methods() {
    using H = DesktopHost;
    // Builds an entry without parameters that returns one setting. The setting is read from the
    // host at call time, so a change made through settings() shows in the next call although the
    // table itself is built once.
    auto value = [](auto read, bool secret = false) {
        auto run = [read](H& h, const Args&) -> HostValue { return read(h.settings_); };
        return Method{{}, run, true, secret};
    };
    auto nothing = [](H&, const Args&) -> HostValue { return {}; };
    // Builds the action of a show or close method. It takes a pointer to the member rather than to
    // a host's field, because the one table serves every DesktopHost.
    auto flag = [](bool H::*field, bool on) {
        return [field, on](H& h, const Args&) -> HostValue {
            h.*field = on;
            return {};
        };
    };
    // Built on the first use and shared from then on. Call compares argument types with the listed
    // indices before running an entry, so the entries can read a[0] without checks of their own.
    static const std::map<std::string, Method> methods = {
        // Build facts.
        {"getVersion", value([](auto& s) { return s.version; })},
        {"getAppID", value([](auto& s) { return s.appId; })},
        {"getSubAppID", value([](auto& s) { return s.subAppId; })},
        {"getGameId", value([](auto& s) { return s.gameId; })},
        {"getVersionURL", value([](auto& s) { return s.versionUrl; })},
        {"auditTime", value([](auto& s) { return s.auditTime; })},
        {"checkUpdate", value([](auto& s) { return s.checkUpdate; })},
        {"checkAudit", value([](auto& s) { return s.checkAudit; })},
        {"isWAppInstalled", value([](auto& s) { return s.wechatInstalled; })},
        {"getAs", value([](auto& s) { return s.asCipherText; }, true)},
        // Reports the phone's SDK would forward; nothing to answer.
        {"clickLogin", {{}, nothing}},
        {"SDKRegister", {{kString}, nothing}},
        {"SDKLogin", {{kString}, nothing}},
        {"gameEntrance", {{}, nothing}},
        {"levelUp", {{kInt}, nothing}},
        {"getRedPocket", {{kFloat}, nothing}},
        {"guide", {{kInt}, nothing}},
        {"uiEvent", {{kString, kString}, nothing}},
        {"showRecommendationList", {{}, nothing}},
        // Verdicts and the WeChat login, answered later.
        {"getLoginCheatStatus",
         {{kString},
          [](H& h, const Args&) -> HostValue {
              // The verdict is fixed when the request is made; changing the code while the answer
              // waits does not alter that answer.
              h.QueueAnswer("LoginCheatCallBack", std::to_string(h.settings_.loginCheatCode));
              return {};
          }}},
        {"getWithDrawCheatStatus",
         {{},
          [](H& h, const Args&) -> HostValue {
              h.QueueAnswer("WithDrawCheatCallBack", std::to_string(h.settings_.withdrawCheatCode));
              return {};
          }}},
        {"wLogin", {{}, [](H& h, const Args&) { return h.WeChatLogin(); }}},
        // Advertisements.
        {"playVideoAd",
         {{kInt}, [](H& h, const Args& a) { return h.PlayVideo(engine::AsInt(a[0])); }}},
        {"playFullScreen", {{}, [](H& h, const Args&) { return h.PlayFullScreen(); }}},
        {"showInteractionAd", {{}, [](H& h, const Args&) { return h.ShowInteraction(); }}},
        {"showFeedAd", {{}, flag(&H::feedShowing_, true)}},
        {"closeFeedAd", {{}, flag(&H::feedShowing_, false)}},
        {"showBannerAd", {{}, flag(&H::bannerShowing_, true)}},
        {"closeBannerAd", {{}, flag(&H::bannerShowing_, false)}},
    };
    return methods;
}

std::vector<std::string> DesktopHost::MethodNames() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted by character code, with "SDKLogin" ahead of
    // "auditTime".
    for (const auto& [name, method] : Methods()) names.push_back(name);
    return names;
}

// GCC 12 false positive (its bug 105562, std::string moved out of a value-
// initialised temporary): every member of the settings has an initialiser, yet
// the optimiser reports the revenue currency string as maybe uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
DesktopHost::DesktopHost() : DesktopHost(DesktopHostSettings{}) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The generator is seeded from settings_, not from the parameter, which has been moved from by
// then. This relies on settings_ being declared before revenue_ in the class, since members are
// initialised in that order.
DesktopHost::DesktopHost(DesktopHostSettings settings)
    : settings_(std::move(settings)), revenue_(settings_.revenue) {}

// An unknown method or a mismatched argument list is logged as an error and gets an empty value.
// Such calls return before the bookkeeping, so CallCount and LastArgs cover accepted calls only.
HostValue DesktopHost::Call(const std::string& method, const Args& args) {
    auto found = Methods().find(method);
    if (found == Methods().end()) {
        engine::Log::ErrorFormat("DesktopHost: unknown method {0}({1})", method, ArgsText(args));
        return {};
    }
    const Method& m = found->second;
    bool matches = args.size() == m.params.size();
    // Types must match exactly, with no conversion: "getRedPocket" refuses an int where it takes a
    // float. A wrong count leaves matches false from the start, which keeps the loop from reading
    // past the end of params.
    for (size_t i = 0; matches && i < args.size(); ++i) matches = args[i].index() == m.params[i];
    if (!matches) {
        std::string expected;
        for (size_t i = 0; i < m.params.size(); ++i)
            expected += (i ? ", " : "") + std::string(TypeName(m.params[i]));
        engine::Log::ErrorFormat("DesktopHost: {0} takes ({1}), refused call with ({2})", method,
                                 expected, ArgsText(args));
        return {};
    }
    CallRecord& record = calls_[method];
    record.count += 1;
    record.lastArgs = args;
    // Calls that start work are logged first, so the lines they cause follow.
    if (!m.returnsValue) {
        engine::Log::InfoFormat("DesktopHost: call {0}({1})", method, ArgsText(args));
        return m.run(*this, args);
    }
    // Methods with a result run first, because the log line includes that result.
    HostValue result = m.run(*this, args);
    std::string shown = m.secretResult
                            ? std::to_string(engine::AsString(result).size()) + " characters"
                            : engine::HostValueText(result);
    engine::Log::InfoFormat("DesktopHost: call {0}({1}) -> {2}", method, ArgsText(args), shown);
    return result;
}

DesktopHost::Pending DesktopHost::AdTask(std::string callback, AdKind kind, int adType,
                                         double seconds) {
    Pending task;
    task.callback = std::move(callback);
    task.isAd = task.visible = true;
    // The length is stored twice, as the full running time and as the time left, so a viewer can
    // work out progress. The task's own secondsLeft decides when the ad ends; the copy in ad is
    // for display and is refreshed by Update.
    task.ad = {kind, adType, Seconds(seconds), Seconds(seconds)};
    task.secondsLeft = task.ad.seconds;
    return task;
}

HostValue DesktopHost::PlayVideo(int adType) {
    VideoOutcome outcome = nextVideoOutcome_.value_or(settings_.DefaultVideoOutcome());
    // The outcome set by SetNextVideoOutcome is used up here, so the video after this one follows
    // the settings again.
    nextVideoOutcome_.reset();
    Pending task =
        AdTask("PlayVideoCallBack", AdKind::RewardedVideo, adType, settings_.videoSeconds);
    task.outcome = outcome;
    if (outcome == VideoOutcome::Fail) {
        // A video that fails to load never shows.
        task.visible = false;
        // The failure delay replaces the playing time: with the defaults the failure is reported
        // after 0.5 s instead of 2.
        task.secondsLeft = Seconds(settings_.videoFailSeconds);
    }
    engine::Log::InfoFormat("DesktopHost: rewarded video {0} will {1} in {2} s", adType,
                            VideoOutcomeName(outcome), engine::DoubleText(task.secondsLeft));
    Queue(std::move(task));
    return {};
}

HostValue DesktopHost::PlayFullScreen() {
    Queue(AdTask("PlayFullScreenCallBack", AdKind::FullScreen, 0, settings_.fullScreenSeconds));
    return {};
}

HostValue DesktopHost::ShowInteraction() {
    Queue(
        AdTask("PlayInteractionCallBack", AdKind::Interstitial, 0, settings_.interstitialSeconds));
    return {};
}

HostValue DesktopHost::WeChatLogin() {
    const auto& s = settings_;
    // The app must be installed and both ids present. Otherwise the login still gets its answer
    // after the usual delay, but as empty text.
    bool ok = s.wechatInstalled && !s.wechatOpenId.empty() && !s.wechatUserId.empty();
    QueueAnswer("WLoginCallBack", ok ? s.wechatOpenId + ":" + s.wechatUserId : std::string());
    return {};
}

void DesktopHost::QueueAnswer(const std::string& callback, std::string arg) {
    Pending task;
    task.callback = callback;
    task.arg = std::move(arg);
    // Even a delay of 0 goes through the queue and is answered by the next Update, after the
    // requesting call has returned.
    task.secondsLeft = Seconds(settings_.answerSeconds);
    Queue(std::move(task));
}

void DesktopHost::Queue(Pending task) {
    // The game keeps one receiver per callback, so a new request replaces the
    // one in flight: answering both would hand the first answer to the second
    // request's receiver.
    auto same = [&](const Pending& p) { return p.callback == task.callback; };
    if (std::find_if(pending_.begin(), pending_.end(), same) != pending_.end()) {
        engine::Log::InfoFormat("DesktopHost: a new request replaces the one waiting for {0}",
                                task.callback);
        // This has to come before the move below, because same compares with task.callback. The
        // replaced task gets no answer at all, and if it was an ad it leaves the screen.
        std::erase_if(pending_, same);
    }
    // Adding at the end keeps pending_ in starting order, which CurrentAd and EndCurrentAd rely on
    // to find the latest ad.
    pending_.push_back(std::move(task));
}

void DesktopHost::Update(double dt) {
    // A NaN step would turn every remaining time into NaN, which never compares as due, and the
    // tasks would stay queued for good.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // A little slack, so an answer due after n frames of exactly its length
    // does not wait a frame more for rounding.
    constexpr double kSlack = 1e-6;
    std::vector<Pending> due;
    for (auto& p : pending_) {
        p.secondsLeft -= dt;
        p.ad.secondsLeft = std::max(0.0, p.secondsLeft);
        // Copied rather than answered on the spot, so that pending_ is not being walked while
        // answers go out.
        if (p.secondsLeft <= kSlack) due.push_back(p);
    }
    if (due.empty()) return;
    // Uses the same test as the loop above, so exactly the tasks copied to due are removed.
    std::erase_if(pending_, [&](const Pending& p) { return p.secondsLeft <= kSlack; });
    // Whatever ran out first is answered first.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        // The most overdue task has the smallest value: after a step of 1 s, tasks that had 0.2
        // and 0.5 s left stand at -0.8 and -0.5, and the first goes out first. Equal times keep
        // their starting order.
        return a.secondsLeft < b.secondsLeft;
    });
    for (const auto& p : due) Finish(p, AdEnd::TimeUp);
}

void DesktopHost::Finish(const Pending& task, AdEnd end) {
    if (!task.isAd) {
        SendAnswer(task.callback, task.arg);
        return;
    }
    switch (task.ad.kind) {
        case AdKind::RewardedVideo: {
            // An end chosen by hand overrides the planned outcome: a video set to cancel still
            // earns its reward when it is completed by hand. The plan counts only when the time
            // runs out.
            bool rewarded = end == AdEnd::Completed ||
                            (end == AdEnd::TimeUp && task.outcome == VideoOutcome::Complete);
            // Closed before its end: the game tells the player the video was not finished.
            bool cancelled = end == AdEnd::Cancelled || end == AdEnd::Skipped ||
                             (end == AdEnd::TimeUp && task.outcome == VideoOutcome::Cancel);
            // Three answers are possible: the revenue record, the cancel text, or empty text for a
            // failed video, where both flags are false. A record is drawn only for a rewarded
            // video, so other endings leave the random stream where it was.
            SendAnswer(task.callback,
                       rewarded ? engine::json::Write(revenue_.Next(settings_.revenue, task.ad.adType))
                                : std::string(cancelled ? kVideoCancelledAnswer : ""));
            return;
        }
        case AdKind::FullScreen: {
            // The setting is read when the ad ends, not when it starts, and only if the time ran
            // out. Completing the ad by hand always answers "false".
            bool skipped = end == AdEnd::Skipped || end == AdEnd::Cancelled ||
                           (end == AdEnd::TimeUp && settings_.fullScreenSkipped);
            SendAnswer(task.callback, skipped ? "true" : "false");
            return;
        }
        case AdKind::Interstitial:
            // Closed by hand it is always reported; running out, as configured.
            if (end != AdEnd::TimeUp || settings_.interstitialAnswers)
                SendAnswer(task.callback, "");
            else
                engine::Log::Info("DesktopHost: interstitial ad ended without an answer");
            return;
    }
}

void DesktopHost::SendAnswer(const std::string& callback, const std::string& arg) {
    engine::Log::InfoFormat("DesktopHost: answer {0}.{1}({2})", settings_.callbackObject, callback,
                            LoggedAnswer(callback, arg));
    engine::HostBridge::PostCallback(settings_.callbackObject, callback, arg);
}

void DesktopHost::SetNextVideoOutcome(VideoOutcome outcome) {
    nextVideoOutcome_ = outcome;
    engine::Log::InfoFormat("DesktopHost: the next rewarded video will {0}",
                            VideoOutcomeName(outcome));
}

std::optional<AdView> DesktopHost::CurrentAd() const {
    // Searches from the newest task backwards, as EndCurrentAd does, so the ad shown is the one
    // that gets ended. Failing videos and waiting answers are not visible and are passed over.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        if (it->visible) return it->ad;
    return std::nullopt;
}

bool DesktopHost::EndCurrentAd(AdEnd end) {
    auto it = std::find_if(pending_.rbegin(), pending_.rend(),
                           [](const Pending& p) { return p.visible; });
    if (it == pending_.rend()) return false;
    // A copy, because the erase below destroys the element and Finish still needs it.
    Pending task = *it;
    // A reverse iterator's base() points one element further on, so it is advanced first to make
    // base() land on the element found.
    pending_.erase(std::next(it).base());
    // Indexed by AdEnd, so the texts must stay in the order of that enum.
    static const char* const kHow[] = {"ran out", "completed", "skipped", "cancelled"};
    engine::Log::InfoFormat("DesktopHost: {0} {1} by the player", AdKindName(task.ad.kind),
                            kHow[static_cast<int>(end)]);
    Finish(task, end);
    return true;
}

bool DesktopHost::CompleteCurrentAd() {
    return EndCurrentAd(AdEnd::Completed);
}
bool DesktopHost::SkipCurrentAd() {
    return EndCurrentAd(AdEnd::Skipped);
}
bool DesktopHost::CancelCurrentAd() {
    return EndCurrentAd(AdEnd::Cancelled);
}

int DesktopHost::CallCount(const std::string& method) const {
    // Looked up with find, so that asking about a method does not add a record for it.
    auto it = calls_.find(method);
    return it == calls_.end() ? 0 : it->second.count;
}

std::optional<Args> DesktopHost::LastArgs(const std::string& method) const {
    auto it = calls_.find(method);
    // No value means the method was never accepted; a method called without arguments gives an
    // empty list instead.
    if (it == calls_.end()) return std::nullopt;
    return it->second.lastArgs;
}

}  // namespace hosts
