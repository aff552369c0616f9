/*
 * Checks the script player on single lines, through ParseLine, and on whole scripts played against
 * a small scene in a stepped test world. LoadText refuses a script as a whole if one line is bad;
 * otherwise Update is called before each frame until the runner reports that it has finished or
 * failed. Clicks and typed text travel through the event system to the widgets, where a click
 * counter and an input field show what arrived. Dumps and interface checks come from hooks, which
 * the tests set before the script runs.
 */
#include "game/scenes/script_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/sys/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "game/scenes/scripted_ad.h"
#include "tests/support/test_world.h"

namespace {

using game::ScriptCommand;
using game::ScriptRunner;

// Without a parent the box becomes a root object. The Image is what makes it take the pointer: the
// covering boxes in the tests below have no other component and still keep clicks from what lies
// beneath.
engine::GameObject* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, engine::GameObject* parent = nullptr) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform().localPosition = glm::vec3(pos, 0.f);
    o->transform().size = size;
    o->AddComponent<engine::Image>();
    return o;
}

// A scene with a button "Ok" counting its clicks and an input field "Name".
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder captures this fixture, so each test registers the scene anew. Loading it is
        // what sets field, and must come before a test uses it. "Ok" and "Name" lie 400 units
        // apart and are 80 high, so neither covers the other.
        engine::World::RegisterScene("demo", [this] {
            auto* root = engine::GameObject::Create("Root");
            root->transform().size = {720, 1280};
            auto* ok = Box("Ok", {0, -200}, {200, 80}, root);
            ok->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
            auto* name = Box("Name", {0, 200}, {400, 80}, root);
            field = name->AddComponent<engine::InputField>();
        });
        engine::World::LoadSceneNow("demo");
        // The outcome is kept in static state and would otherwise carry over from an earlier test.
        game::ScriptedAdOutcome::Clear();
    }

    // As the program does: the script's commands, then one frame.
    void Run(ScriptRunner& runner, int maxFrames = 600) {
        // The limit ends a script that would wait forever, and the caller then sees finished()
        // still false. With 60 frames to a second, 600 frames are ten seconds. The second check
        // skips the frame after the last command, so frames counts only the steps the script
        // waited for.
        for (int i = 0; i < maxFrames && !runner.finished() && !runner.failed(); ++i) {
            runner.Update(testsupport::TestWorld::kFrame);
            if (runner.finished() || runner.failed()) break;
            world.Step();
            ++frames;
        }
    }

    testsupport::TestWorld world;
    int clicks = 0;
    int frames = 0;
    // Owned by its game object in the scene, not by the fixture.
    engine::InputField* field = nullptr;
};

TEST(ScriptParse, LinesAndTheirArguments) {
    struct Case {
        const char* line;
        const char* verb;
        std::vector<std::string> args;
    };
    // A last argument that is free text takes the rest of the line with its inner spaces, as the
    // name with two spaces and the JSON show. Numbers stay text here. Comments and blank lines are
    // accepted and give an empty verb.
    const Case cases[] = {
        {"  wait 1.5  ", "wait", {"1.5"}},
        {"frames 10", "frames", {"10"}},
        {"click Canvas/Panel/OkBtn", "click", {"Canvas/Panel/OkBtn"}},
        {"drag 0 5", "drag", {"0", "5"}},
        {"tap -120 40.5", "tap", {"-120", "40.5"}},
        {"type NameInput 张 三  丰", "type", {"NameInput", "张 三  丰"}},
        {"host OnLoginResult {\"code\": 0}", "host", {"OnLoginResult", "{\"code\": 0}"}},
        {"host OnVideoClose", "host", {"OnVideoClose"}},
        {"ad cancel", "ad", {"cancel"}},
        {"screenshot out/my shot.png", "screenshot", {"out/my shot.png"}},
        {"wait-for ui_task", "wait-for", {"ui_task"}},
        {"wait-for ui_task 2", "wait-for", {"ui_task", "2"}},
        {"quit", "quit", {}},
        {"# a comment", "", {}},
        {"   ", "", {}},
    };
    for (const Case& c : cases) {
        ScriptCommand cmd;
        std::string reason;
        ASSERT_TRUE(ScriptRunner::ParseLine(c.line, cmd, reason)) << c.line << ": " << reason;
        EXPECT_EQ(cmd.verb, c.verb) << c.line;
        EXPECT_EQ(cmd.args, c.args) << c.line;
    }
}

TEST(ScriptParse, BadLinesSayWhy) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // A wrong count of arguments is answered with the usage, a wrong kind with what is needed.
    // Zero is refused for wait-for and check-ui, while "wait 0" is valid and used in
    // WaitsCountFramesAndFrameTime. The reasons are matched as parts of the message, so wording
    // around them may change.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"click", "expected: click NAME"},
        {"click A B", "expected: click NAME"},
        {"drag A", "expected: drag NAME NAME"},
        {"wait soon", "wait needs seconds"},
        {"wait -1", "wait needs seconds"},
        {"frames 2.5", "frames needs a whole number"},
        {"tap 1 x", "tap needs two numbers"},
        {"ad maybe", "ad takes complete, fail or cancel"},
        {"wait-for X 0", "wait-for needs seconds > 0"},
        {"check-ui 0", "check-ui needs seconds > 0"},
        {"player Gold", "expected: player MEMBER VALUE"},
        {"quit now", "expected: quit"},
        {"type Field", "expected: type NAME TEXT"},
    };
    for (const Case& c : cases) {
        ScriptCommand cmd;
        std::string reason;
        EXPECT_FALSE(ScriptRunner::ParseLine(c.line, cmd, reason)) << c.line;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.line << " gave: " << reason;
    }
}

TEST_F(ScriptRunnerTest, ABadLineStopsTheScriptBeforeAnythingRuns) {
    ScriptRunner runner;
    EXPECT_FALSE(runner.LoadText("click Ok\n\nclik Ok\n", "demo.txt"));
    EXPECT_EQ(runner.error(), "script demo.txt:3: clik Ok: unknown command \"clik\"");
    Run(runner);
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptRunnerTest, ClickReachesTheButtonThroughTheEventSystem) {
    ScriptRunner runner;
    // An object can be named alone or by its path from the root; both clicks reach the same
    // button.
    ASSERT_TRUE(runner.LoadText("click Ok\nframes 1\nclick Root/Ok\n"));
    Run(runner);
    EXPECT_TRUE(runner.finished()) << runner.error();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptRunnerTest, WhateverLiesOnTopTakesTheClick) {
    Box("Panel", {0, 0}, {720, 1280});  // a later root covers the whole screen
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("click Ok\n"));
    Run(runner);
    // A covered button is no error for click: the press goes to the panel and the script carries
    // on. The type command differs and fails when its field is covered.
    EXPECT_TRUE(runner.finished()) << runner.error();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptRunnerTest, AMissingObjectFailsNamingTheLine) {
    ScriptRunner runner;
    // Loading succeeds because names are looked up when their command runs, here after two frames.
    // That lets a script name objects which do not exist yet.
    ASSERT_TRUE(runner.LoadText("frames 2\nclick Missing\nclick Ok\n", "run.txt"));
    Run(runner);
    ASSERT_TRUE(runner.failed());
    EXPECT_EQ(runner.error(), "script run.txt:2: click Missing: no active object \"Missing\"");
    EXPECT_EQ(clicks, 0);  // nothing after the failing line ran
}

TEST_F(ScriptRunnerTest, InactiveObjectsCannotBeClicked) {
    engine::GameObject::Find("Ok")->SetActive(false);
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("click Ok\n"));
    Run(runner);
    EXPECT_TRUE(runner.failed());
}

TEST_F(ScriptRunnerTest, WaitsCountFramesAndFrameTime) {
    // The click runs once exactly that many frames have been stepped.
    struct Case {
        const char* script;
        int frames;
    };
    // At 60 frames a second, 0.5 seconds is 30 frames. Waits of zero cost no frame, so the click
    // falls in the very first Update.
    for (const Case& c : {Case{"frames 3\nclick Ok\n", 3}, Case{"wait 0.5\nclick Ok\n", 30},
                          Case{"wait 0\nframes 0\nclick Ok\n", 0}}) {
        ScriptRunner runner;
        ASSERT_TRUE(runner.LoadText(c.script));
        // The three scripts share one scene, so the counters start again for each.
        clicks = frames = 0;
        // Minus one means "not clicked yet", since 0 is a valid result in the third case.
        int steppedAtClick = -1;
        for (int i = 0; i < 100 && !runner.finished(); ++i) {
            runner.Update(testsupport::TestWorld::kFrame);
            // Read between Update and Step, which Run() does not allow, hence the loop of its own.
            // For "frames 3" the first three Updates only wait, and the fourth clicks with frames
            // at 3.
            if (clicks == 1 && steppedAtClick < 0) steppedAtClick = frames;
            world.Step();
            ++frames;
        }
        EXPECT_EQ(steppedAtClick, c.frames) << c.script;
    }
}

TEST_F(ScriptRunnerTest, WaitForAnObjectThatAppearsLater) {
    auto* root = engine::GameObject::Find("Root");
    auto* late = engine::GameObject::Create("Late", root);
    // The object exists from the start but is inactive, which does not count as having appeared.
    late->SetActive(false);
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("wait-for Late 2\nclick Ok\n"));
    // Ten frames are a sixth of a second, well inside the two seconds allowed, so the runner must
    // still be waiting. Run() then continues the same script from there.
    for (int i = 0; i < 10; ++i) {
        runner.Update(testsupport::TestWorld::kFrame);
        world.Step();
    }
    EXPECT_FALSE(runner.finished());
    late->SetActive(true);
    Run(runner);
    EXPECT_TRUE(runner.finished()) << runner.error();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRunnerTest, WaitForGivesUpAfterItsTime) {
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("wait-for Never 0.5\n", "w.txt"));
    Run(runner);
    ASSERT_TRUE(runner.failed());
    EXPECT_EQ(runner.error(), "script w.txt:1: wait-for Never 0.5: no active object \"Never\" appeared in time");
    // Half a second is 30 frames; one frame either way is left for rounding in the summed frame
    // times.
    EXPECT_NEAR(frames, 30, 1);
}

TEST_F(ScriptRunnerTest, TypeFocusesTheFieldAndTypes) {
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("type Name 李 四\n"));
    Run(runner);
    EXPECT_TRUE(runner.finished()) << runner.error();
    EXPECT_EQ(field->text(), "李 四");
    EXPECT_EQ(engine::EventSystem::focusedField(), field);
}

TEST_F(ScriptRunnerTest, TypeFailsOnAnythingButAnUncoveredField) {
    ScriptRunner notField;
    ASSERT_TRUE(notField.LoadText("type Ok hello\n"));
    Run(notField);
    ASSERT_TRUE(notField.failed());
    EXPECT_NE(notField.error().find("\"Ok\" is not an input field"), std::string::npos);

    // A root made after the scene, centred on "Name" and larger than it, so the press meant to
    // focus the field lands on the cover. The text must then go nowhere, as the empty field shows.
    Box("Cover", {0, 200}, {720, 200});
    ScriptRunner covered;
    ASSERT_TRUE(covered.LoadText("type Name hello\n"));
    Run(covered);
    ASSERT_TRUE(covered.failed());
    EXPECT_NE(covered.error().find("did not take the focus"), std::string::npos);
    EXPECT_EQ(field->text(), "");
}

TEST_F(ScriptRunnerTest, ExpectSceneComparesTheActiveScene) {
    ScriptRunner pass, fail;
    ASSERT_TRUE(pass.LoadText("expect-scene demo\n"));
    ASSERT_TRUE(fail.LoadText("expect-scene main\n"));
    Run(pass);
    Run(fail);
    EXPECT_TRUE(pass.finished()) << pass.error();
    ASSERT_TRUE(fail.failed());
    // The message names the scene that is active, not just the one expected.
    EXPECT_NE(fail.error().find("the active scene is \"demo\""), std::string::npos);
}

TEST_F(ScriptRunnerTest, HostCallbacksReachTheSdkObject) {
    std::vector<std::string> got;
    auto* sdk = engine::GameObject::Create("SDKManager");
    // The Image serves only as a component to hang the handler on.
    sdk->AddComponent<engine::Image>()->RegisterMessage("OnVideoClose", [&](const std::string& a) { got.push_back(a); });
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("host OnVideoClose 1 2\nhost OnVideoClose\nframes 1\n"));
    Run(runner);
    // Everything after the callback's name arrives as one string, and a callback without an
    // argument gets an empty one.
    EXPECT_EQ(got, (std::vector<std::string>{"1 2", ""}));
}

TEST_F(ScriptRunnerTest, AdSetsHowTheNextVideoEnds) {
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("ad cancel\n"));
    Run(runner);
    EXPECT_EQ(game::ScriptedAdOutcome::Take(), game::AdOutcome::Cancel);
    // Take() removes the outcome it returns, so a second call finds none.
    EXPECT_EQ(game::ScriptedAdOutcome::Take(), std::nullopt);  // only the next video
}

TEST_F(ScriptRunnerTest, DumpWritesTheRecordAndScreenshotNeedsARenderer) {
    testsupport::TempDir dir;
    std::string dump = dir.path() + "/record.json";
    ScriptRunner runner;
    // The dump stands first so that its file is written before the screenshot line stops the
    // script.
    ASSERT_TRUE(runner.LoadText("dump " + dump + "\nscreenshot " + dir.path() + "/a.png\n"));
    ScriptRunner::Hooks hooks;
    // Just the dump hook is filled in. The text it returns has no line end; the file gets one, as
    // the last check expects.
    hooks.dump = [] { return std::string("{\"level\":3}"); };
    runner.SetHooks(hooks);
    Run(runner);
    ASSERT_TRUE(runner.failed());
    EXPECT_NE(runner.error().find(":2: screenshot"), std::string::npos) << runner.error();
    std::ifstream in(dump);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"level\":3}\n");
}

TEST_F(ScriptRunnerTest, QuitEndsTheScript) {
    ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText("quit\nclick Ok\n"));
    Run(runner);
    EXPECT_TRUE(runner.finished());
    // Quitting also counts as finishing, so a caller has to ask quitRequested() to tell it from a
    // script that ran out of lines.
    EXPECT_TRUE(runner.quitRequested());
    EXPECT_EQ(clicks, 0);
}

// A fault shown for a few frames only (a tip passing, a dial at its last
// moment) is caught by a check over seconds, and logged once.
TEST_F(ScriptRunnerTest, ACheckOverSecondsLooksAtEveryFrameAndLogsEachFaultOnce) {
    ScriptRunner runner;
    int checks = 0;
    ScriptRunner::Hooks hooks;
    hooks.checkUi = [&] {
        ++checks;
        // Checks 10, 11 and 12 report the same fault and the others none: three frames in a row,
        // from which one log line must come.
        return checks >= 10 && checks < 13 ? std::vector<std::string>{"Ok: passing"} : std::vector<std::string>{};
    };
    runner.SetHooks(hooks);
    ASSERT_TRUE(runner.LoadText("check-ui 0.5\nclick Ok\n"));
    // Set up before the run, since it has to be there when the fault is logged.
    engine::ScopedLogCapture log;
    Run(runner);
    EXPECT_TRUE(runner.finished()) << runner.error();
    EXPECT_GE(checks, 30) << "one check a frame for half a second";
    // A fault found by the check is logged but does not fail the script, so the click after it
    // still runs.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log->Count("ui check: hub: Ok: passing"), 1);
}

TEST(ScriptLoad, AMissingFileFails) {
    ScriptRunner runner;
    EXPECT_FALSE(runner.Load("/nonexistent/script.txt"));
    EXPECT_NE(runner.error().find("cannot be read"), std::string::npos);
    // The runner is left failed as well, so a caller that ignores the result of Load still sees
    // it.
    EXPECT_TRUE(runner.failed());
}

}  // namespace
