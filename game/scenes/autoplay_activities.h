#pragma once
// The activities the autoplay player plays, each through the hub's button and
// the panel's own buttons, as a person would: an activity is visited when its
// red point says something waits there, and otherwise now and then, one visit
// at a time, never in the main scene's first minute (the guide, the first
// merge and the first won level come first) nor in the run's last seconds.
// Each activity is a small routine keyed by its panel key in one table
// (autoplay_activities.cpp); the summary counts what each visit did: opened,
// the claims, spins, upgrades and so on, withdrawals with their tier and
// amount, and the refusals the game showed.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class UIBase;
struct Activity;
struct PlayerData;

// The game's floating tips as seen frame by frame: the latest text and when
// it came.
struct TipWatch {
    bool showing = false;
    std::string text;
    double at = -1e9;
};

// What a routine did at one look.
enum class Turn {
    Done,     // nothing more to do here: the panel is closed
    Acted,    // it pressed something
    Waiting,  // something runs (a wheel, a light, a payout): look again soon
};

// One visit to an activity: its panel, what was pressed, and the counts it
// adds to the activity's tally.
class ActivityVisit {
public:
    ActivityVisit(const Activity& activity, std::map<std::string, int>& tally, const TipWatch& tips,
                  double now);

    const Activity& activity() const { return *_activity; }
    engine::GameObject* panel() const { return _panel; }

    // Presses the first shown, interactable, not greyed button of that name on the panel
    // (scrolling its list toward it when it lies outside the view), at most
    // `most` times a visit. What it did is counted under `what` at the next
    // look unless the game answered with a refusal; nothing is counted for an
    // empty `what`.
    bool Press(std::string_view name, std::string_view what = {}, int most = 4);
    // The same for one of the buttons of that name in view, drawn at random
    // (a research line, a skill): the player picks, not always the first.
    bool PressAny(std::string_view name, std::string_view what = {}, int most = 4);
    // The same for a button found by the routine.
    bool Press(engine::Button* button, std::string_view what = {}, int most = 4);
    // Presses the first button of that name whose mark (a child of that name:
    // a red point, a full bubble) shows.
    bool PressMarked(std::string_view name, std::string_view mark, std::string_view what = {},
                     int most = 2);
    // Whether a button pressed for at this look had something lying on it
    // (a running wheel or light).
    bool Covered() const { return _covered; }
    // Whether an object of that name below the panel shows.
    bool Shows(std::string_view name) const;
    engine::GameObject* Find(std::string_view name) const;
    // Seconds since the last press of the visit.
    double SinceLastPress() const;
    int Presses(std::string_view name) const;
    // A tip that appeared since the last press (its text), if one did.
    std::optional<std::string> NewTip() const;
    // Presses it, and counts `what` only once the player record shows the
    // game's answer (a payout accepted, a binding made): read gives another
    // value than before the press. Looks wait for the answer meanwhile.
    bool PressConfirmed(std::string_view name, const std::string& what,
                        int (*read)(const PlayerData&), int most = 1);
    // Counts one more under the name in the activity's tally.
    void Count(const std::string& what, int n = 1);

    // How the last confirmed press ended, for the routine to go on from.
    enum class Outcome { None, Paid, Refused, Unanswered };
    Outcome outcome = Outcome::None;
    // A routine's own place in a sequence (a tier tried, a step done).
    int stage = 0;
    size_t index = 0;
    float angle = 0;

private:
    friend class AutoplayActivities;

    struct Confirm {
        std::string what;
        int (*read)(const PlayerData&);
        int before;
    };
    // Counts the last press, or its refusal; false while its answer is awaited.
    bool Settle();
    void Refused(const std::string& tip);

    const Activity* _activity;
    std::map<std::string, int>* _tally;
    const TipWatch* _tips;
    engine::GameObject* _panel = nullptr;
    double _started;
    double _lastPress = -1e9;
    std::map<std::string, int, std::less<>> _presses;
    std::string _pending;  // counted at the next look unless a refusal came
    std::optional<Confirm> _confirm;
    double _now = 0;
    bool _covered = false;
    int _scrolls = 0;
    bool _opened = false;  // the activity's own panel showed
    double _openedAt = 0;
    bool _done = false;    // finished: what is still open is closed
};

class AutoplayActivities {
public:
    explicit AutoplayActivities(double minutes);
    ~AutoplayActivities();

    // The main scene is on from now.
    void Begin(double now);
    // Every frame: notes the tips the game shows, which may come and go
    // between two looks.
    void Watch(double now);
    // On the hub with no panel shown: ends the visit whose panels have
    // closed, and taps the hub button of the next activity when one waits or
    // is due. True when it tapped.
    bool VisitOne(double now, bool guideRunning);
    // Whether this panel is one the activities play now: the visited
    // activity's panel or a panel on its way, or, past the first minute, an
    // activity's panel the game opened by itself.
    bool Plays(const UIBase& panel, double now);
    // One look at that panel; true when it acted. In the wind-down it closes.
    bool PlayPanel(UIBase& panel, double now, bool windingDown);

    // "; activities: ui_task opened 2, claimed 3, ..." or empty.
    std::string Summary() const;

private:
    void Start(size_t activity, double now);
    void Finish(double now);
    bool Close(engine::GameObject* panel);

    double _endsAt;
    double _begunAt = -1;
    double _nextVisit = 0;
    std::vector<double> _due;        // by activity: the next visit without a red point
    std::vector<double> _lastVisit;  // by activity
    std::vector<bool> _redStayed;    // by activity: its red point outlasted the last visit
    std::vector<std::map<std::string, int>> _tallies;  // by activity
    std::optional<ActivityVisit> _visit;
    size_t _visiting = 0;
    TipWatch _tips;
};

}  // namespace game
