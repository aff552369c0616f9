/*
 * Runs a text script against the game, one command after another, driven by a call to Update each
 * frame. LoadText first turns the whole text into checked commands, so Execute can use their
 * arguments without testing them again. Commands run back to back within one frame until one sets
 * wait_; later frames then go to StillWaiting until that wait ends. Fail records the message and
 * the Failed state together, and that state stops further commands. Waits share waitSeconds_, so
 * only one can be active at a time.
 */
#include "game/scenes/script_runner.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/sys/format.h"
#include "engine/sys/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/app_entry.h"
#include "game/cash/cash_scan.h"
#include "game/scenes/panel_catalogue.h"
#include "game/scenes/scripted_ad.h"
#include "game/ui/ui_manager.h"

namespace game {
namespace {

constexpr float kDefaultWaitFor = 30.f;
constexpr const char* kHostObject = "SDKManager";

// The shape of one command. The argument counts are checked before CheckValues looks at the
// values, so that function may index arguments the counts guarantee.
struct Verb {
    const char* name;
    const char* usage;
    size_t minArgs, maxArgs;
    bool restOfLine;  // the last argument takes the rest of the line, blanks included
};

// Parsing takes its verbs from this table, while their effects are in Execute. A new verb needs a
// row here and a branch there: with the row alone it would be accepted and then silently do
// nothing. Verbs with limits on their values need a test in CheckValues too.
constexpr Verb kVerbs[] = {
    {"wait", "wait SECONDS", 1, 1, false},
    {"frames", "frames N", 1, 1, false},
    {"click", "click NAME", 1, 1, false},
    {"drag", "drag NAME NAME", 2, 2, false},
    {"tap", "tap X Y", 2, 2, false},
    {"type", "type NAME TEXT", 2, 2, true},
    {"key", "key KEY", 1, 1, false},
    {"host", "host METHOD ARGUMENT", 1, 2, true},
    {"ad", "ad complete|fail|cancel", 1, 1, false},
    {"screenshot", "screenshot FILE", 1, 1, true},
    {"dump", "dump FILE", 1, 1, true},
    {"player", "player MEMBER VALUE", 2, 2, true},
    {"expect-scene", "expect-scene NAME", 1, 1, false},
    {"expect-no-cash", "expect-no-cash", 0, 0, false},
    {"wait-for", "wait-for NAME [SECONDS]", 1, 2, false},
    {"clock", "clock +SECONDS|yyyy-MM-dd HH:mm:ss", 1, 1, true},
    {"close-panels", "close-panels [SECONDS]", 0, 1, false},
    {"open-panel", "open-panel NAME [SAMPLE]", 1, 2, false},
    {"check-ui", "check-ui [SECONDS]", 0, 1, false},
    {"return-home", "return-home", 0, 0, false},
    {"quit", "quit", 0, 0, false},
};

const Verb* FindVerb(std::string_view name) {
    for (const Verb& v : kVerbs)
        if (name == v.name) return &v;
    return nullptr;
}

// Counting '\r' as blank lets scripts with Windows line ends parse, since files are read in binary
// and split at '\n' only.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The next blank-separated word of s, which is advanced past it.
std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    size_t end = 0;
    while (end < s.size() && !IsBlank(s[end])) ++end;
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

// Drops the parse result because CheckValues has already accepted these texts when the script was
// loaded.
double Number(const std::string& s) {
    double v = 0;
    engine::ParseDouble(s, v);
    return v;
}

// Checks the arguments' values; "" when they are good.
std::string CheckValues(const ScriptCommand& c) {
    double v = 0;
    const std::string& verb = c.verb;
    if (verb == "wait" && (!engine::ParseDouble(c.args[0], v) || v < 0)) return "wait needs seconds >= 0";
    // The comparison with floor refuses fractions: 2.5 differs from 2, while 3 and 3.0 pass.
    if (verb == "frames" && (!engine::ParseDouble(c.args[0], v) || v < 0 || v != std::floor(v)))
        return "frames needs a whole number >= 0";
    if (verb == "tap")
        for (const auto& a : c.args)
            if (!engine::ParseDouble(a, v)) return "tap needs two numbers (world x and y)";
    if (verb == "wait-for" && c.args.size() == 2 && (!engine::ParseDouble(c.args[1], v) || v <= 0))
        return "wait-for needs seconds > 0";
    if (verb == "close-panels" && c.args.size() == 1 && (!engine::ParseDouble(c.args[0], v) || v <= 0))
        return "close-panels needs seconds > 0";
    if (verb == "check-ui" && c.args.size() == 1 && (!engine::ParseDouble(c.args[0], v) || v <= 0))
        return "check-ui needs seconds > 0";
    if (verb == "ad" && !ScriptedAdOutcome::Parse(c.args[0])) return "ad takes complete, fail or cancel";
    if (verb == "clock" && !ParseClock(c.args[0]))
        return "clock takes +SECONDS or a local time yyyy-MM-dd HH:mm:ss";
    return "";
}

// The centre in world coordinates, the same space that the tap command's numbers are in.
glm::vec2 CentreOf(engine::GameObject* o) { return o->transform().WorldRect().center(); }

}  // namespace

bool ScriptRunner::ParseLine(std::string_view line, ScriptCommand& out, std::string& reason) {
    out.text = std::string(Trim(line));
    out.verb.clear();
    out.args.clear();
    // A view into out.text, so that string must stay unchanged until the arguments have been
    // copied out of it.
    std::string_view rest = out.text;
    if (rest.empty() || rest.front() == '#') return true;
    std::string_view verbWord = NextWord(rest);
    const Verb* verb = FindVerb(verbWord);
    if (!verb) {
        reason = "unknown command \"" + std::string(verbWord) + "\"";
        return false;
    }
    out.verb = verb->name;
    while (!Trim(rest).empty()) {
        // True when the argument about to be read is the last one allowed. "type NameField hello
        // world" first takes NameField, then one argument "hello world". For screenshot this holds
        // from the start, so a file name may contain blanks.
        if (verb->restOfLine && out.args.size() + 1 == verb->maxArgs) {
            out.args.emplace_back(Trim(rest));
            break;
        }
        out.args.emplace_back(NextWord(rest));
    }
    // Surplus words of a verb without restOfLine were collected above and are refused here, so
    // "click A B" fails instead of ignoring B.
    if (out.args.size() < verb->minArgs || out.args.size() > verb->maxArgs) {
        reason = "wrong arguments, expected: " + std::string(verb->usage);
        return false;
    }
    reason = CheckValues(out);
    return reason.empty();
}

bool ScriptRunner::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        name_ = path;
        error_ = "script " + path + ": cannot be read";
        state_ = State::Failed;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), path);
}

// Starts over from the first command, replacing any earlier script. One bad line discards all
// commands, so nothing of a faulty script runs.
bool ScriptRunner::LoadText(std::string_view text, std::string name) {
    name_ = std::move(name);
    commands_.clear();
    error_.clear();
    next_ = 0;
    quit_ = false;
    wait_ = Wait::None;
    int lineNo = 0;
    // The lineNo test gives empty text one pass, as a single blank line. Such a script loads
    // without commands and finishes at the first Update. A final newline does not count as a
    // further line.
    while (!text.empty() || lineNo == 0) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        ScriptCommand c;
        std::string reason;
        if (!ParseLine(line, c, reason)) {
            error_ = "script " + name_ + ":" + std::to_string(lineNo) + ": " + c.text + ": " + reason;
            state_ = State::Failed;
            commands_.clear();
            return false;
        }
        // Blank and comment lines are counted but not stored, so messages name the line as an
        // editor shows it: the command after one comment line has number 2.
        c.line = lineNo;
        if (!c.verb.empty()) commands_.push_back(std::move(c));
    }
    state_ = State::Running;
    return true;
}

// Returns false so that callers can write "return Fail(...)". A message reads like: script demo:3:
// click Foo: no active object "Foo".
bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& reason) {
    error_ = "script " + name_ + ":" + std::to_string(c.line) + ": " + c.text + ": " + reason;
    state_ = State::Failed;
    return false;
}

// Returns true while Update must run no further command. That includes a wait that has just timed
// out: Fail has set the Failed state, and returning false would let Update put it back to Running.
bool ScriptRunner::StillWaiting(float dt) {
    switch (wait_) {
        case Wait::Seconds:
            waitSeconds_ -= dt;
            // The small tolerance absorbs rounding. Waiting 1 second in frames of 0.01f leaves
            // about 0.00000002 after 100 frames, which ends the wait instead of costing another
            // frame.
            if (waitSeconds_ > 1e-4) return true;
            break;
        case Wait::Frames:
            // The frame that ran the command is not counted: "frames 1" goes on at the next
            // Update, "frames 3" at the third.
            if (--waitFrames_ > 0) return true;
            break;
        case Wait::Object:
            // Looked for before time is taken off, so an object that appears in the very last
            // frame still counts.
            if (engine::GameObject::Find(waitName_)) break;
            waitSeconds_ -= dt;
            if (waitSeconds_ > 1e-4) return true;
            Fail(*waitCommand_, "no active object \"" + waitName_ + "\" appeared in time");
            return true;
        case Wait::Panels:
            // Each frame makes one attempt at the panel then on top. A true result covers both a
            // press and a panel that cannot be pressed yet, so stacked panels and opening
            // animations are handled by trying again.
            if (!CloseTopPanel()) break;
            waitSeconds_ -= dt;
            if (waitSeconds_ > 1e-4) return true;
            Fail(*waitCommand_, "a panel stayed open: " + OpenPanelName());
            return true;
        case Wait::Checking:
            LogUiFaults(true);
            waitSeconds_ -= dt;
            if (waitSeconds_ > 1e-4) return true;
            break;
        case Wait::None: break;
    }
    wait_ = Wait::None;
    return false;
}

std::string ScriptRunner::OpenPanelName() {
    auto* ui = UIManager::Instance();
    UIBase* current = ui ? ui->CurrentUI() : nullptr;
    return current ? current->gameObject()->name() : std::string();
}

// The close of the panel on top, as a finger would press it once it can be
// pressed; false when no panel is open.
bool ScriptRunner::CloseTopPanel() {
    auto* ui = UIManager::Instance();
    UIBase* current = ui ? ui->CurrentUI() : nullptr;
    if (!current) return false;
    for (engine::Button* button : current->gameObject()->GetComponentsInChildren<engine::Button>()) {
        const std::string& name = button->gameObject()->name();
        if (name != "CloseBtn" && name != "closeBtn" && name != "CloseButton" && name != "SmallGetBtn")
            continue;
        if (!button->gameObject()->activeInHierarchy() || !button->IsInteractable()) continue;
        glm::vec2 at = button->transform().WorldRect().center();
        // The topmost object at the button's centre may be the button's own label or icon, so the
        // search climbs its parents. If the climb misses the button, something else covers it and
        // no click is sent.
        for (engine::GameObject* o = engine::EventSystem::Raycast(at); o; o = o->parent())
            if (o == button->gameObject()) {
                engine::EventSystem::Click(at);
                return true;
            }
    }
    // A panel is open but no close button could be pressed, which the caller treats as still
    // waiting.
    return true;
}

// After a wait ends, the next commands run in the same frame. Reaching the end of the list or a
// quit is noticed at the top of the loop, so commands after quit are not run.
void ScriptRunner::Update(float dt) {
    if (state_ == State::Waiting) {
        if (StillWaiting(dt)) return;
        state_ = State::Running;
    }
    while (state_ == State::Running) {
        if (next_ >= commands_.size() || quit_) {
            state_ = State::Finished;
            return;
        }
        const ScriptCommand& c = commands_[next_++];
        if (!Execute(c)) return;
        if (wait_ != Wait::None) {
            state_ = State::Waiting;
            return;
        }
    }
}

// Returns false only after Fail has been called, either directly or by the find helper, so
// branches that use find just return. Verbs that take time set wait_ and return true at once.
bool ScriptRunner::Execute(const ScriptCommand& c) {
    const auto& a = c.args;
    const std::string& v = c.verb;
    auto find = [&](const std::string& name) -> engine::GameObject* {
        engine::GameObject* o = engine::GameObject::Find(name);
        if (!o) Fail(c, "no active object \"" + name + "\"");
        return o;
    };

    if (v == "wait") {
        waitSeconds_ = Number(a[0]);
        if (waitSeconds_ > 0) wait_ = Wait::Seconds;
    } else if (v == "frames") {
        waitFrames_ = static_cast<long>(Number(a[0]));
        if (waitFrames_ > 0) wait_ = Wait::Frames;
    } else if (v == "click") {
        auto* o = find(a[0]);
        if (!o) return false;
        engine::EventSystem::Click(CentreOf(o));
    } else if (v == "drag") {
        auto* from = find(a[0]);
        if (!from) return false;
        // The target is looked up once the drag has begun, as a finger finds
        // it: some (the grid's sell spot) show only while something is dragged.
        const glm::vec2 start = CentreOf(from);
        engine::EventSystem::PointerDown(start);
        // Moves just past the drag threshold, because a shorter move would still count as a press
        // and not begin a drag.
        engine::EventSystem::PointerMove(start + glm::vec2(engine::EventSystem::dragThreshold + 1.f, 0.f));
        auto* to = engine::GameObject::Find(a[1]);
        if (!to) {
            // Lets go where the press began, so the failed command does not leave the pointer held
            // down.
            engine::EventSystem::PointerUp(start);
            return Fail(c, "no active object \"" + a[1] + "\"");
        }
        const glm::vec2 end = CentreOf(to);
        constexpr int kSteps = 8;
        // Steps are measured from the start point, not from the nudged one: a drag of 400 units
        // visits 50, 100 and so on, and the eighth step lands exactly on the target.
        for (int i = 1; i <= kSteps; ++i)
            engine::EventSystem::PointerMove(start + (end - start) * (static_cast<float>(i) / kSteps));
        engine::EventSystem::PointerUp(end);
    } else if (v == "tap") {
        engine::EventSystem::Click({static_cast<float>(Number(a[0])), static_cast<float>(Number(a[1]))});
    } else if (v == "type") {
        auto* o = find(a[0]);
        if (!o) return false;
        auto* field = o->GetComponent<engine::InputField>();
        if (!field) return Fail(c, "\"" + a[0] + "\" is not an input field");
        engine::EventSystem::Click(CentreOf(o));
        // TypeText names no field and goes to whatever has the focus, so the text must not be sent
        // unless the click reached this field.
        if (engine::EventSystem::focusedField() != field)
            return Fail(c, "the input field did not take the focus (something lies on top of it)");
        engine::EventSystem::TypeText(a[1]);
    } else if (v == "key") {
        engine::Input::PressKey(a[0]);
    } else if (v == "host") {
        engine::HostBridge::PostCallback(kHostObject, a[0], a.size() > 1 ? a[1] : std::string());
    } else if (v == "ad") {
        AdOutcome outcome = *ScriptedAdOutcome::Parse(a[0]);
        // A hook takes the outcome instead of ScriptedAdOutcome; only one of them is told.
        if (hooks_.adOutcome) hooks_.adOutcome(outcome);
        else ScriptedAdOutcome::Set(outcome);
    } else if (v == "clock") {
        if (!hooks_.setClock || !hooks_.setClock(*ParseClock(a[0])))
            return Fail(c, "the wall clock of this run cannot be moved");
    } else if (v == "screenshot") {
        if (!hooks_.screenshot) return Fail(c, "no renderer to take a screenshot with");
        std::string file = OutputPath(a[0]);
        if (!hooks_.screenshot(file)) return Fail(c, "the screenshot could not be written to " + file);
        engine::Log::InfoFormat("script: screenshot {0}", file);
    } else if (v == "dump") {
        std::string json = hooks_.dump ? hooks_.dump() : DumpPlayerRecord();
        std::string file = OutputPath(a[0]);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << json << '\n';
        // One test covers both failures: a file that could not be opened leaves the stream failed,
        // and flushing brings out write errors.
        if (!out.flush()) return Fail(c, "cannot write " + file);
    } else if (v == "player") {
        std::string reason;
        if (!SetPlayerMember(a[0], a[1], reason)) return Fail(c, reason);
    } else if (v == "expect-scene") {
        const std::string& scene = engine::World::ActiveScene();
        if (scene != a[0]) return Fail(c, "the active scene is \"" + scene + "\"");
    } else if (v == "expect-no-cash") {
        // What a store-review build must not show, anywhere on the screen.
        std::vector<CashHit> hits = FindCashInScene();
        if (!hits.empty()) return Fail(c, "the screen shows cash:\n" + DescribeCash(hits));
    } else if (v == "wait-for") {
        waitName_ = a[0];
        waitSeconds_ = a.size() > 1 ? Number(a[1]) : kDefaultWaitFor;
        // Kept for the message of a later timeout. The pointer stays valid because commands_
        // changes only when a script is loaded.
        waitCommand_ = &c;
        if (!engine::GameObject::Find(waitName_)) wait_ = Wait::Object;
    } else if (v == "close-panels") {
        waitSeconds_ = a.empty() ? kDefaultWaitFor : Number(a[0]);
        waitCommand_ = &c;
        // The first press happens at once. Even if it closes the last panel, the wait is entered
        // and the next frame confirms that none is open.
        if (CloseTopPanel()) wait_ = Wait::Panels;
    } else if (v == "open-panel") {
        auto* ui = UIManager::Instance();
        if (!ui) return Fail(c, "no panel manager in this scene");
        if (a.size() < 2) {
            ui->ShowUI(a[0]);
        } else if (const PanelSample* sample = FindPanelSample(a[0], a[1])) {
            ui->ShowUI(a[0], sample->args());
        } else {
            return Fail(c, "no sample \"" + a[1] + "\" of the panel " + a[0]);
        }
    } else if (v == "return-home") {
        auto* ui = UIManager::Instance();
        if (!ui) return Fail(c, "no panel manager in this scene");
        ui->ReturnHome();
    } else if (v == "check-ui") {
        if (!hooks_.checkUi) return Fail(c, "no layout check in this run");
        if (a.empty()) {
            LogUiFaults(false);
        } else {
            // Each timed check starts with an empty memory, so faults logged by an earlier one are
            // reported again.
            uiFaultsLogged_.clear();
            LogUiFaults(true);
            waitSeconds_ = Number(a[0]);
            wait_ = Wait::Checking;
        }
    } else if (v == "quit") {
        quit_ = true;
    }
    return true;
}

// Needs the checkUi hook, which Execute tests before calling or starting the wait. The screen name
// is part of the remembered line, so the same fault on two panels is logged for both. Faults are
// only logged and do not fail the run.
void ScriptRunner::LogUiFaults(bool once) {
    std::string screen = OpenPanelName();
    for (const std::string& fault : hooks_.checkUi()) {
        std::string line = "ui check: " + (screen.empty() ? std::string("hub") : screen) + ": " + fault;
        if (!once || uiFaultsLogged_.insert(line).second) engine::Log::Info(line);
    }
}

// With the folder "out", "shots/a.png" becomes a.png inside out: the line's own directories are
// dropped, so two files of the same name share one path.
std::string ScriptRunner::OutputPath(const std::string& file) const {
    if (outputFolder_.empty()) return file;
    return (std::filesystem::path(outputFolder_) / std::filesystem::path(file).filename()).string();
}

// Fills one of two forms: "+90" gives advanceSeconds 90 and no local time, while a full date and
// time sets local and leaves advanceSeconds at 0. A setting with local empty therefore means an
// advance.
std::optional<ClockSetting> ParseClock(std::string_view text) {
    ClockSetting setting;
    if (!text.empty() && text[0] == '+') {
        double v = 0;
        if (!engine::ParseDouble(std::string(text.substr(1)), v) || v < 0) return std::nullopt;
        setting.advanceSeconds = v;
        return setting;
    }
    // The full form has 10 + 1 + 8 = 19 characters, so a date without a time is refused before
    // parsing.
    if (text.size() != 19) return std::nullopt;
    setting.local = engine::DateTime::Parse(text);
    if (!setting.local) return std::nullopt;
    return setting;
}


}  // namespace game
