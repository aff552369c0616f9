#include "game/scenes/autoplay_activities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/core/world.h"
#include "engine/sys/format.h"
#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "engine/ui/widgets.h"
#include "game/activities/task/task_grid_item.h"
#include "game/cash/with_draw_view.h"
#include "game/data/data_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/task_tbl.h"
#include "game/gameplay/heroes/upgrade_view.h"
#include "game/gameplay/hub/main_page.h"
#include "game/platform/sdk_manager.h"
#include "game/scenes/autoplay_finger.h"
#include "game/ui/tips_view.h"
#include "game/ui/ui_base.h"

namespace game {

// One activity: its panel, the hub button that opens it (or the button that
// opens the panel on the way), its red point, and what a visit does there.
struct Activity {
    const char* panel;
    engine::Button* MainPage::*button;
    engine::GameObject* MainPage::*red;
    Turn (*play)(ActivityVisit&);
    // A panel on the way in (the user centre, the task list) and how it leads on.
    const char* via = nullptr;
    Turn (*way)(ActivityVisit&) = nullptr;
    // The first look comes within this many seconds after the first minute.
    double firstDue = 300.0;
    // Once due, it is looked at before any other, until its first visit.
    bool eager = false;
    // Played only in a store-review build.
    bool auditOnly = false;
    // Calls the player back as a red point does while it holds.
    bool (*calling)() = nullptr;
};

namespace {

// No visit in the main scene's first minute: the guide, the first merge and
// the first won level come first.
constexpr double kFirstMinute = 60.0;
// Between two visits the player stays on the board for a while.
constexpr double kGapMin = 8.0, kGapMax = 25.0;
// Without a red point an activity is looked at every few minutes; its first
// look comes within its firstDue seconds after the first minute.
constexpr double kAgainMin = 150.0, kAgainMax = 330.0;
// The skill studies are reached through the go button of the day's kill task,
// which shows only until the task is done: they are looked at first.
constexpr double kSkillsFirstDue = 0.0;
// A red point that stays on after a visit (something that cannot be taken
// yet) brings the player back no sooner than this.
constexpr double kRedAgain = 90.0;
// No visit starts this close to the run's end.
constexpr double kNoNewVisit = 30.0;
// A visit lasts at most this long; a tap on a hub button that opened nothing
// is given up after kOpenWait.
constexpr double kVisitMost = 150.0;
constexpr double kOpenWait = 3.0;
// A running light or fortune is waited for this long after the last press.
constexpr double kCoveredWait = 20.0;
// A payout or a binding is waited for this long.
constexpr double kAnswerWait = 20.0;
// Drags of a list toward a button in one visit.
constexpr int kMostScrolls = 8;
// The last visit of an activity not visited yet.
constexpr double kNever = -1e9;
// Withdrawal tiers tried in one visit.
constexpr size_t kMostTiers = 3;
// A panel that shows nothing to press is looked at this long before it is
// left: lists such as the research levels fill in a moment after opening.
constexpr double kLookAround = 1.0;

// Tips that tell of a success, not a refusal.
constexpr std::array kGoodNews = {"guoyuan_tipsText2", "withdraw_success1",
                                  "withdrawvideo_rewardenergy", "BindedWeChat_Success",
                                  "pig_up3", "TheStudySkillFinishStudyToReward",
                                  "savemoneybox_auditDone"};
// The ways out of a panel.
constexpr std::array kCloses = {"CloseBtn", "CloseButton", "BackBtn"};

bool Offered(const Activity& a) {
    auto* sdk = SDKManager::Instance();
    return !a.auditOnly || (sdk && sdk->InAudit());
}

PlayerData* Record() {
    auto* data = DataManager::Instance();
    return data && data->Initialized() ? &data->PlayerData() : nullptr;
}

// Whether text is the string table's text with its "{0}" places filled in:
// its fixed pieces appear in order, the first at the start, the last at the end.
bool FilledIn(const std::string& pattern, const std::string& text) {
    size_t at = 0, from = 0;
    bool first = true;
    while (true) {
        size_t open = pattern.find('{', from);
        size_t close = open == std::string::npos ? open : pattern.find('}', open);
        std::string piece = pattern.substr(from, close == std::string::npos ? std::string::npos : open - from);
        if (close == std::string::npos) {
            // The last piece ends the text.
            return text.size() >= at + piece.size() &&
                   text.compare(text.size() - piece.size(), piece.size(), piece) == 0 &&
                   (!first || text.size() == piece.size());
        }
        size_t found = text.find(piece, at);
        if (found == std::string::npos || (first && found != 0)) return false;
        at = found + piece.size();
        from = close + 1;
        first = false;
    }
}

bool GoodNews(const std::string& text) {
    auto* lang = LocalizationManager::Instance();
    if (!lang) return false;
    for (const char* key : kGoodNews)
        if (FilledIn(lang->GetString(key), text)) return true;
    return false;
}

Turn Either(bool acted) {
    return acted ? Turn::Acted : Turn::Done;
}

// ---------------------------------------------------------------- record readings

// A new player goes back to the withdrawal panel until the first withdrawal is through.
bool NoWithdrawalYet() {
    PlayerData* p = Record();
    return p && p->TotalWithDrawCount == 0;
}

int Withdrawals(const PlayerData& p) {
    return p.TotalWithDrawCount;
}
int BoundWeChat(const PlayerData& p) {
    return p.BindWeChat ? 1 : 0;
}
int BenefitsPaid(const PlayerData& p) {
    // An accepted payout uses up one of a bar's withdrawals.
    return -std::accumulate(p.WithDrawVideoDataList.begin(), p.WithDrawVideoDataList.end(), 0,
                            [](int sum, const WithDrawVideoData& d) { return sum + d.LeaveCount; });
}
int GoalPrizesPaid(const PlayerData& p) {
    return static_cast<int>(std::count_if(p.SevenGoalDatas.WithDraws.begin(),
                                          p.SevenGoalDatas.WithDraws.end(),
                                          [](const WithDrawInfo& w) { return w.Status == 2; }));
}

// ---------------------------------------------------------------- the routines, by panel

Turn SignIn(ActivityVisit& v) {
    return Either(v.Press("SignButton", "signed in", 1) || v.Press("OnlineButton", "online rewards"));
}

Turn Tasks(ActivityVisit& v) {
    return Either(v.Press("GetBtn", "claimed", 6) || v.PressMarked("DailyTab", "CanRewardObj") ||
                  v.PressMarked("ArchivementTab", "CanRewardObj") ||
                  v.PressMarked("BonusTab", "CanRewardObj"));
}

// The task list leads to the skill studies through the go button of the task
// whose go-to is that panel, while it is not finished.
Turn ToSkills(ActivityVisit& v) {
    for (TaskGridItem* row : v.panel()->GetComponentsInChildren<TaskGridItem>()) {
        auto task = TableManager::GetConfig<TaskTbl>(row->TaskId());
        if (task && task->window == v.activity().panel && finger::Shown(row->gameObject()))
            return Either(v.Press(row->GotoBtn, {}, 1));
    }
    return Turn::Done;
}

Turn SevenGoals(ActivityVisit& v) {
    if (v.Press("GetButton", "claimed", 6)) return Turn::Acted;
    // The cash prize once the week's bar is full, paid by the game server.
    if (engine::GameObject* bar = v.Find("Progress1"))
        if (auto* slider = bar->GetComponent<engine::Slider>();
            slider && slider->normalizedValue() >= 1.f &&
            v.PressConfirmed("DrawButton", "cash prizes paid", GoalPrizesPaid, 1))
            return Turn::Acted;
    return Either(v.Press("WatchButton", "goal videos", 2) || v.PressMarked("Button", "RedPoint"));
}

Turn Wheel(ActivityVisit& v) {
    // The store-review wheel is paid with diamonds and pays at once: single
    // spins, then ten behind a confirmation, whose sheet is closed after.
    if (v.Find("TenGoBtn")) {
        if (v.Shows("TenRewardGO")) return Either(v.Press("SBtn", {}, 1));
        if (v.Shows("Tips")) return Either(v.Press("SureBtn", "spun ten", 1) || v.Press("QBtn", {}, 1));
        return Either(v.Press("GoBtn", "spun", 3) || v.Press("TenGoBtn", {}, 1));
    }
    // The wheel turns after a spin until it stops on the prize, whose popup
    // follows: while it still moves between two looks there is nothing to press.
    engine::GameObject* wheel = v.Find("Table");
    float angle = wheel ? wheel->transform().localEulerAngles.z : 0.f;
    bool turning = v.Presses("Go") > 0 && angle != v.angle;
    v.angle = angle;
    if (turning || v.Shows("BigMask")) return Turn::Waiting;
    return Either(v.Press("Go", "spun", 3));
}

Turn PhoneLottery(ActivityVisit& v) {
    if (v.Press("TurnBtn", "drew", 2)) return Turn::Acted;
    // The light runs round the board before the prize shows.
    return v.Covered() && v.SinceLastPress() < kCoveredWait ? Turn::Waiting : Turn::Done;
}

Turn Fortune(ActivityVisit& v) {
    // The sheet of the fortune told: doubled with a video, else taken once.
    if (v.Shows("GetPanel"))
        return Either(v.Press("ADGetBtn", "taken doubled", 1) || v.Press("GetBtn", "taken", 1));
    if (v.Presses("ZhanbuBtn") == 0) return Either(v.Press("ZhanbuBtn", "told", 1));
    // The highlight runs round the ring before the sheet opens.
    return v.SinceLastPress() < kCoveredWait ? Turn::Waiting : Turn::Done;
}

Turn Research(ActivityVisit& v) {
    return Either(v.PressAny("BuyBtn", "levels bought", 3));
}

Turn Technology(ActivityVisit& v) {
    return Either(v.Press("CanReward", "collected", 2) || v.Press("StudyBtn", "studies started", 1));
}

Turn Skills(ActivityVisit& v) {
    return Either(v.PressAny("StudyBtn", "skills studied", 2));
}

Turn HeroUpgrade(ActivityVisit& v) {
    // The panel shows one role at a time: turn to the role upgraded least, then
    // upgrade it, as a player keeps the roles even.
    auto* view = v.panel() ? v.panel()->GetComponent<UpgradeView>() : nullptr;
    PlayerData* player = Record();
    if (view && player && !player->RoleUpgradeList.empty()) {
        const std::vector<int>& levels = player->RoleUpgradeList;
        auto least = static_cast<int>(std::min_element(levels.begin(), levels.end()) - levels.begin());
        if (view->RoleIndex() != least && v.Press("Right", {}, 8)) return Turn::Acted;
    }
    return Either(v.Press("UpgradeBtn", "upgrades", 2));
}

Turn Shop(ActivityVisit& v) {
    return Either(v.PressAny("AdBuyButton", "bought with a video", 1) ||
                  v.PressAny("BuyButton", "bought", 1));
}

Turn Ladder(ActivityVisit& v) {
    return Either(v.Press("RewardBtn", "claimed", 4));
}

Turn ToLevelLadder(ActivityVisit& v) {
    return Either(v.Press("LevelUpGetMoneyBtn", {}, 1));
}

// Under review the ingot box exchanges the ingots for gold.
Turn IngotBox(ActivityVisit& v) {
    return Either(v.Press("goBtn", "ingots exchanged", 1));
}

Turn DividendTree(ActivityVisit& v) {
    return Either(v.Press("FeedBtn", "fed", 2));
}

Turn Orchard(ActivityVisit& v) {
    // The water bubbles first, then a ripe tree, then water on a tree.
    return Either(v.PressMarked("btn", "showing", "water collected", 7) ||
                  v.Press("txBtn", "harvested", 2) ||
                  v.Press("jsBtn", "watered", 3));
}

Turn DailyBenefits(ActivityVisit& v) {
    // The game server pays only a bound WeChat account, and this panel does not
    // ask for one: a full bar waits for the binding of the withdrawal panel.
    PlayerData* player = Record();
    if (player && player->BindWeChat &&
        v.PressConfirmed("withDrawBtn", "benefits paid", BenefitsPaid, 1))
        return Turn::Acted;
    return Either(v.Press("achieveTiliBtn", "energy taken", 1) ||
                  v.Press("watchAdsBtn", "bar videos", 2));
}

// The tiers to try, in turn: the smallest of each list first, then the rest
// in the order shown.
std::vector<WithDrawToggle*> TiersToTry(engine::GameObject* panel) {
    std::vector<WithDrawToggle*> tiers, rest;
    bool cash = false, ingots = false;
    for (WithDrawToggle* t : panel->GetComponentsInChildren<WithDrawToggle>()) {
        if (!finger::Shown(t->gameObject()) || !t->CanClick()) continue;
        bool& firstSeen = IsCashTier(t->GetId()) ? cash : ingots;
        (firstSeen ? rest : tiers).push_back(t);
        firstSeen = true;
    }
    tiers.insert(tiers.end(), rest.begin(), rest.end());
    return tiers;
}

Turn Withdraw(ActivityVisit& v) {
    PlayerData* player = Record();
    if (!player) return Turn::Done;
    // The answer to the last tap: one withdrawal a visit (stage 1 is a
    // withdrawal asked for, 0 the binding); after a refusal the next tier.
    if (v.outcome == ActivityVisit::Outcome::Paid && v.stage == 1) return Turn::Done;
    if (v.outcome == ActivityVisit::Outcome::Refused ||
        v.outcome == ActivityVisit::Outcome::Unanswered)
        ++v.index;
    v.outcome = ActivityVisit::Outcome::None;
    std::vector<WithDrawToggle*> tiers = TiersToTry(v.panel());
    if (v.index >= tiers.size() || v.index >= kMostTiers) return Turn::Done;
    WithDrawToggle* tier = tiers[v.index];
    if (!tier->IsOn()) return Either(v.Press(tier->Button, {}, static_cast<int>(kMostTiers) + 1));
    // The game asks for WeChat on the first tap while it is not bound.
    v.stage = player->BindWeChat ? 1 : 0;
    if (!player->BindWeChat)
        return Either(v.PressConfirmed("GetMoneyBtn", "WeChat bound", BoundWeChat, 2));
    const WithDrawConfig& row = tier->GetConfig();
    std::string what = engine::Format("withdrew {0} yuan (tier {1})",
                                      engine::DoubleText(std::round(row.amount * 100.0) / 100.0), row.id);
    if (v.PressConfirmed("GetMoneyBtn", what, Withdrawals, static_cast<int>(kMostTiers)))
        return Turn::Acted;
    // The button says this tier cannot be taken now: the next one is looked at.
    ++v.index;
    return v.index < tiers.size() && v.index < kMostTiers ? Turn::Acted : Turn::Done;
}

// Every activity, found by its panel key.
const std::vector<Activity>& Activities() {
    static const std::vector<Activity> all = {
        {"ui_sign", &MainPage::SignBtn, &MainPage::SignRed, SignIn},
        {"ui_task", &MainPage::TaskBtn, &MainPage::TaskRed, Tasks},
        {"ui_sevengoal", &MainPage::SevenGoalBtn, &MainPage::SevenRed, SevenGoals},
        {"ui_roulette", &MainPage::RouletteBtn, &MainPage::RouletteRed, Wheel},
        {"ui_winPhone", &MainPage::WinPhoneBtn, &MainPage::WinPhoneRed, PhoneLottery},
        {"ui_zhanbu", &MainPage::ZhanBuBtn, nullptr, Fortune},
        {"ui_research", &MainPage::ResearchBtn, &MainPage::ResearchRed, Research},
        {"ui_technology", &MainPage::ExpeditionBtn, &MainPage::ExpeditionRed, Technology},
        {"ui_studyskill", &MainPage::TaskBtn, nullptr, Skills, "ui_task", ToSkills, kSkillsFirstDue, true},
        {"ui_heroupgrade", &MainPage::RoleUpgradeBtn, &MainPage::StrengtheningRed, HeroUpgrade},
        {"ui_shop", &MainPage::shopBtn, nullptr, Shop},
        {"ui_hcjl", &MainPage::LevelUpRewardBtn, &MainPage::LevelUpRewardRed, Ladder},
        {"ui_levelupreward", &MainPage::HeadBtn, nullptr, Ladder, "ui_usercenter", ToLevelLadder},
        {"ui_pig", &MainPage::TreeBtn, &MainPage::TreeRed, DividendTree},
        {"ui_bonus", &MainPage::BonusBtn, nullptr, Orchard},
        {"ui_withDrawVideo", &MainPage::WithdrawvideoBtn, nullptr, DailyBenefits},
        {"ui_withdraw", &MainPage::WithdrawBtn, nullptr, Withdraw, nullptr, nullptr, 300.0, false, false,
         NoWithdrawalYet},
        {"ui_savemoneybox", &MainPage::yuanbaoBtn, nullptr, IngotBox, nullptr, nullptr, 300.0, false, true},
    };
    return all;
}

}  // namespace

// ---------------------------------------------------------------- a visit

ActivityVisit::ActivityVisit(const Activity& activity, std::map<std::string, int>& tally,
                             const TipWatch& tips, double now)
    : _activity(&activity), _tally(&tally), _tips(&tips), _started(now) {}

void ActivityVisit::Count(const std::string& what, int n) {
    (*_tally)[what] += n;
}

namespace {
engine::GameObject* FindBelow(engine::GameObject* root, std::string_view name) {
    for (const auto& child : root->children()) {
        if (child->name() == name) return child.get();
        if (engine::GameObject* found = FindBelow(child.get(), name)) return found;
    }
    return nullptr;
}
}  // namespace

engine::GameObject* ActivityVisit::Find(std::string_view name) const {
    return _panel ? FindBelow(_panel, name) : nullptr;
}

bool ActivityVisit::Shows(std::string_view name) const {
    return finger::Shown(Find(name));
}

double ActivityVisit::SinceLastPress() const {
    return _now - _lastPress;
}

int ActivityVisit::Presses(std::string_view name) const {
    auto it = _presses.find(name);
    return it == _presses.end() ? 0 : it->second;
}

std::optional<std::string> ActivityVisit::NewTip() const {
    if (_tips->at < _lastPress || GoodNews(_tips->text)) return std::nullopt;
    return _tips->text;
}

bool ActivityVisit::Press(engine::Button* button, std::string_view what, int most) {
    if (!button || _confirm) return false;
    const std::string& name = button->gameObject()->name();
    if (Presses(name) >= most) return false;
    switch (finger::TapOrScrollTo(button)) {
        case finger::Reach::None: return false;
        case finger::Reach::Covered: _covered = true; return false;
        case finger::Reach::Scrolled: return ++_scrolls <= kMostScrolls;
        case finger::Reach::Tapped: break;
    }
    ++_presses[name];
    _lastPress = _now;
    _pending = what;
    return true;
}

bool ActivityVisit::Press(std::string_view name, std::string_view what, int most) {
    if (!_panel) return false;
    for (engine::Button* button : _panel->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->name() == name && finger::Shown(button->gameObject()) &&
            button->IsInteractable() && finger::Bright(button))
            return Press(button, what, most);
    return false;
}

bool ActivityVisit::PressAny(std::string_view name, std::string_view what, int most) {
    if (!_panel || Presses(name) >= most) return false;
    std::vector<engine::Button*> inView;
    for (engine::Button* button : _panel->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->name() == name && finger::Pressable(button) && finger::Bright(button))
            inView.push_back(button);
    if (inView.empty()) return Press(name, what, most);
    return Press(inView[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(inView.size())))],
                 what, most);
}

bool ActivityVisit::PressMarked(std::string_view name, std::string_view mark, std::string_view what,
                                int most) {
    if (!_panel) return false;
    for (engine::Button* button : _panel->GetComponentsInChildren<engine::Button>()) {
        if (button->gameObject()->name() != name || !finger::Bright(button)) continue;
        engine::GameObject* dot = button->transform().Find(mark);
        if (finger::Shown(dot) && Press(button, what, most)) return true;
    }
    return false;
}

bool ActivityVisit::PressConfirmed(std::string_view name, const std::string& what,
                                   int (*read)(const PlayerData&), int most) {
    PlayerData* player = Record();
    if (!player) return false;
    int before = read(*player);
    if (!Press(name, {}, most)) return false;
    _confirm = Confirm{what, read, before};
    return true;
}

// What the last press came to: counted, refused, or still waited for.
bool ActivityVisit::Settle() {
    std::optional<std::string> tip = NewTip();
    if (_confirm) {
        PlayerData* player = Record();
        if (player && _confirm->read(*player) != _confirm->before) {
            Count(_confirm->what);
            outcome = Outcome::Paid;
        } else if (tip) {
            Refused(*tip);
            outcome = Outcome::Refused;
        } else if (SinceLastPress() < kAnswerWait) {
            return false;
        } else {
            outcome = Outcome::Unanswered;
        }
        _confirm.reset();
        return true;
    }
    if (_pending.empty()) return true;
    if (tip) {
        Refused(*tip);
        _done = true;
    } else {
        Count(_pending);
    }
    _pending.clear();
    return true;
}

void ActivityVisit::Refused(const std::string& tip) {
    Count("refused");
    engine::Log::Info("autoplay activities: " + std::string(_activity->panel) + " refused: " + tip);
}

// ---------------------------------------------------------------- the activities

AutoplayActivities::AutoplayActivities(double minutes) : _endsAt(minutes * 60.0) {
    size_t n = Activities().size();
    _due.assign(n, 0);
    _lastVisit.assign(n, kNever);
    _redStayed.assign(n, false);
    _tallies.resize(n);
}

AutoplayActivities::~AutoplayActivities() = default;

void AutoplayActivities::Begin(double now) {
    _begunAt = now;
    _nextVisit = now + kFirstMinute;
    for (size_t i = 0; i < _due.size(); ++i)
        _due[i] = Offered(Activities()[i])
                      ? now + kFirstMinute +
                            engine::Random::Range(0.f, static_cast<float>(Activities()[i].firstDue))
                      : std::numeric_limits<double>::infinity();
}

void AutoplayActivities::Watch(double now) {
    auto* tips = TipsView::Instance();
    bool showing = tips && tips->showing();
    std::string text = showing && tips->TipsText ? tips->TipsText->text : std::string();
    if (showing && (!_tips.showing || text != _tips.text)) {
        _tips.text = text;
        _tips.at = now;
    }
    _tips.showing = showing;
}

bool AutoplayActivities::VisitOne(double now, bool guideRunning) {
    if (_visit) {
        if (!_visit->_opened && !_visit->_done && now - _visit->_started < kOpenWait) return false;
        Finish(now);
    }
    if (_begunAt < 0 || guideRunning || now < _nextVisit || now > _endsAt - kNoNewVisit) return false;
    auto* hub = MainPage::Instance();
    if (!hub) return false;
    // The activity whose turn came first: a red point calls from kRedAgain
    // after the last visit, every activity from its own due time, and an
    // eager one before all others until its first visit.
    const std::vector<Activity>& all = Activities();
    std::optional<size_t> next;
    double nextAt = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!finger::Pressable(hub->*all[i].button)) continue;
        bool red = all[i].red && finger::Shown(hub->*all[i].red);
        if (!red) _redStayed[i] = false;
        double at = _due[i];
        if (red && !_redStayed[i]) at = std::min(at, _lastVisit[i] + kRedAgain);
        if (all[i].calling && all[i].calling()) at = std::min(at, _lastVisit[i] + kRedAgain);
        if (at > now) continue;
        if (all[i].eager && _lastVisit[i] == kNever) at = kNever;
        if (!next || at < nextAt) {
            next = i;
            nextAt = at;
        }
    }
    if (!next) return false;
    size_t i = *next;
    Start(i, now);
    finger::Tap((hub->*all[i].button)->gameObject());
    return true;
}

void AutoplayActivities::Start(size_t activity, double now) {
    _visiting = activity;
    _visit.emplace(Activities()[activity], _tallies[activity], _tips, now);
    engine::Log::Info(engine::Format("autoplay activities: {0} visited at {1} s", Activities()[activity].panel,
                                     engine::DoubleText(std::round(now * 10.0) / 10.0)));
}

void AutoplayActivities::Finish(double now) {
    if (!_visit) return;
    _visit->_now = now;
    _visit->Settle();
    _lastVisit[_visiting] = now;
    // A red point the visit could not clear calls no more than the activity's turn does.
    auto* hub = MainPage::Instance();
    const Activity& a = Activities()[_visiting];
    _redStayed[_visiting] = hub && a.red && finger::Shown(hub->*a.red);
    _due[_visiting] = now + engine::Random::Range(static_cast<float>(kAgainMin), static_cast<float>(kAgainMax));
    _nextVisit = now + engine::Random::Range(static_cast<float>(kGapMin), static_cast<float>(kGapMax));
    _visit.reset();
}

bool AutoplayActivities::Plays(const UIBase& panel, double now) {
    const std::string& name = panel.gameObject()->name();
    if (_visit) {
        const Activity& a = _visit->activity();
        return name == a.panel || (a.via && name == a.via);
    }
    if (_begunAt < 0 || now < _begunAt + kFirstMinute) return false;
    // A panel the game opened by itself (the sign-in of a new day, the orchard).
    const std::vector<Activity>& all = Activities();
    for (size_t i = 0; i < all.size(); ++i)
        if (name == all[i].panel && !all[i].via) {
            Start(i, now);
            return true;
        }
    return false;
}

bool AutoplayActivities::PlayPanel(UIBase& panel, double now, bool windingDown) {
    if (!_visit) return false;
    ActivityVisit& v = *_visit;
    const Activity& a = v.activity();
    engine::GameObject* obj = panel.gameObject();
    bool own = obj->name() == a.panel;
    v._now = now;
    v._panel = obj;
    v._covered = false;
    if (own && !v._opened) {
        v._opened = true;
        v._openedAt = now;
        v.Count("opened");
    }
    if (!v.Settle()) return false;  // a payout is on its way
    if (windingDown || now - v._started > kVisitMost) v._done = true;
    if (!v._done) {
        // No press while the video cool-down lasts: the game would only say so.
        auto* data = DataManager::Instance();
        if (data && data->ADCDTimes() > 0) return false;
        Turn turn = own ? a.play(v) : !v._opened && a.way ? a.way(v) : Turn::Done;
        if (turn == Turn::Acted) return true;
        if (turn == Turn::Waiting) return false;
        if (own && v._presses.empty() && now - v._openedAt < kLookAround) return false;
        v._done = true;
    }
    return Close(obj);
}

bool AutoplayActivities::Close(engine::GameObject* panel) {
    for (const char* name : kCloses)
        if (finger::TapButton(panel, name) == finger::Reach::Tapped) return true;
    return false;
}

std::string AutoplayActivities::Summary() const {
    std::string out;
    const std::vector<Activity>& all = Activities();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::map<std::string, int>& tally = _tallies[i];
        if (tally.empty()) continue;
        std::string line;
        auto add = [&](const std::string& what, int n) {
            line += (line.empty() ? " " : ", ") + what + " " + std::to_string(n);
        };
        if (auto it = tally.find("opened"); it != tally.end()) add("opened", it->second);
        for (const auto& [what, n] : tally)
            if (what != "opened") add(what, n);
        out += (out.empty() ? "; activities: " : "; ") + std::string(all[i].panel) + line;
    }
    return out;
}

}  // namespace game
