/*
 * Steps a world frame by frame and checks the order and timing of what happens in it. Components
 * log their hooks, routines write through pointers into the test's locals, and the tests compare
 * these traces after each step. Within a frame, Start comes before the first Update, then
 * LateUpdate, then end-of-frame routines; destructions and requested scene loads take effect at
 * the end. The remaining tests cover activation, timers, weak handles, lookup, templates, messages
 * and the cached state behind active flags.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/sys/log.h"

using namespace engine;

namespace {

// Shared by every Recorder and by the frame-end hook, so tests clear it before the part they want
// to compare.
std::vector<std::string> events;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { events.push_back(tag_ + ".Awake"); }
    void OnEnable() override { events.push_back(tag_ + ".OnEnable"); }
    void Start() override { events.push_back(tag_ + ".Start"); }
    void Update() override { events.push_back(tag_ + ".Update"); }
    void LateUpdate() override { events.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { events.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { events.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

// Overrides no hook. It gives tests an owner for routines, timers and messages, and stands for the
// components a frame may skip.
class Plain : public Component {};

struct UpdateOnly : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
struct LateOnly : Component {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // Cleared after the reset, so that hooks run while old objects go away cannot leave
        // entries for the new test.
        events.clear();
    }
    void TearDown() override { World::Reset(); }
};

// Counts once before each wait and adds 100 on finishing, so the value tells a routine that ended
// from one cut short: with 3 frames it reads 1, 2, 3, then 103. The counter must outlive the
// routine.
Routine CountFrames(int* counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++*counter;
        co_await NextFrame();
    }
    *counter += 100;
}

Routine WaitThenSet(bool* flag, float seconds) {
    co_await WaitSeconds(seconds);
    *flag = true;
}

Routine RealWaitThenSet(bool* flag, float seconds) {
    co_await WaitRealSeconds(seconds);
    *flag = true;
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await NextFrame();
    log->push_back("child end");
}

// Awaiting the child runs it at once up to its own first wait, within the call that started the
// parent.
Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    co_await Child(log);
    log->push_back("parent end");
}

Routine EndOfFrameMark(std::vector<std::string>* log) {
    co_await EndOfFrame();
    log->push_back("end of frame");
}

class OrderProbe : public Component {
public:
    // Has no initial value; a test must set it after AddComponent and before the first step, since
    // Start and Update use it.
    std::vector<std::string>* log;
    // Start runs in the first frame, so the routine's mark lands at the end of that same frame.
    void Start() override { StartRoutine(EndOfFrameMark(log)); }
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late"); }
};

}  // namespace

TEST_F(WorldTest, HooksRunInDocumentedOrderAndStartPrecedesFirstUpdate) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>("a");
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    events.clear();
    World::Step(1.f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    events.clear();
    World::Step(1.f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
    events.clear();
    GameObject::Destroy(a);
    EXPECT_TRUE(events.empty()) << "destruction waits for the end of the frame";
    // The object still gets a full Update and LateUpdate in the frame that destroys it; OnDisable
    // and OnDestroy follow.
    World::Step(1.f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(WorldTest, UpdateFollowsTreeOrderAndComponentsAddedDuringUpdateStartNextFrame) {
    auto* root = GameObject::Create("root");
    auto* second = GameObject::Create("second", root);
    auto* first = GameObject::Create("first", root);
    // Puts the object created last in front, so creation order and tree order differ and the
    // expected result can only come from the tree.
    first->transform().SetAsFirstSibling();
    second->AddComponent<Recorder>("second");
    first->AddComponent<Recorder>("first");
    events.clear();
    World::Step(0.016f);
    std::vector<std::string> updates;
    // Start and LateUpdate entries are left out, as only the order among the updates matters here.
    for (auto& e : events)
        if (e.ends_with(".Update")) updates.push_back(e);
    EXPECT_EQ(updates, (std::vector<std::string>{"first.Update", "second.Update"}));
}

TEST_F(WorldTest, EndOfFrameRoutinesRunAfterLateUpdate) {
    std::vector<std::string> log;
    auto* o = GameObject::Create("o");
    o->AddComponent<OrderProbe>()->log = &log;
    World::Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "end of frame"}));
}

TEST_F(WorldTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    struct NeedsField : Component {
        int value = 0;
        // Stays -1 if Awake never runs and would be 0 if Awake ran before the field was set, so 7
        // rules out both.
        int seenAtAwake = -1;
        void Awake() override { seenAtAwake = value; }
    };
    NeedsField* c;
    {
        BuildScope scope;
        auto* o = GameObject::Create("o");
        c = o->AddComponent<NeedsField>();
        c->value = 7;
    }
    EXPECT_EQ(c->seenAtAwake, 7);
}

TEST_F(WorldTest, InactiveObjectWakesOnFirstActivation) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    // The child's own flag is on, but its parent is inactive, so Awake and OnEnable are held back
    // until the parent is activated.
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(events.empty());
    World::Step(0.016f);
    EXPECT_TRUE(events.empty());
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // Deactivating a parent switches the child off in the hierarchy without touching the child's
    // own flag.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(events.back(), "c.OnDisable");
}

TEST_F(WorldTest, RoutineResumesAfterTheRightNumberOfFrames) {
    auto* o = GameObject::Create("o");
    auto* c = o->AddComponent<Plain>();
    int counter = 0;
    c->StartRoutine(CountFrames(&counter, 3));
    EXPECT_EQ(counter, 1) << "a routine runs at once up to its first wait";
    World::Step(0.016f);
    EXPECT_EQ(counter, 2);
    World::Step(0.016f);
    EXPECT_EQ(counter, 3);
    // The third step resumes the routine after its last wait; the loop ends, 100 is added and the
    // routine is no longer counted.
    World::Step(0.016f);
    EXPECT_EQ(counter, 103);
    EXPECT_EQ(World::RoutineCount(), 0u);
}

TEST_F(WorldTest, WaitSecondsUsesScaledTimeAndRealSecondsIgnoresScale) {
    auto* o = GameObject::Create("o");
    auto* c = o->AddComponent<Plain>();
    bool game = false, real = false;
    c->StartRoutine(WaitThenSet(&game, 0.5f));
    c->StartRoutine(RealWaitThenSet(&real, 0.5f));
    Time::timeScale = 0.5f;
    for (int i = 0; i < 40; ++i) World::Step(1.f / 60);  // 0.667 s real, 0.333 s game
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    // 70 steps in all make about 1.17 s real and, at half speed, 0.58 s of game time, just past
    // the 0.5 s wait.
    for (int i = 0; i < 30; ++i) World::Step(1.f / 60);  // game time passes 0.5 s
    EXPECT_TRUE(game);
}

TEST_F(WorldTest, WaitSecondsZeroResumesNextFrame) {
    auto* c = GameObject::Create("o")->AddComponent<Plain>();
    bool flag = false;
    c->StartRoutine(WaitThenSet(&flag, 0.f));
    // Even a wait of zero seconds suspends the routine, so code after it never runs inside
    // StartRoutine.
    EXPECT_FALSE(flag);
    World::Step(0.016f);
    EXPECT_TRUE(flag);
}

TEST_F(WorldTest, RoutineStopsWhenOwnerIsDeactivatedOrDestroyed) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    int ca = 0, cb = 0;
    a->AddComponent<Plain>()->StartRoutine(CountFrames(&ca, 10));
    b->AddComponent<Plain>()->StartRoutine(CountFrames(&cb, 10));
    World::Step(0.016f);
    a->SetActive(false);
    GameObject::Destroy(b);
    World::Step(0.016f);  // b's routine still runs in the frame its destruction was asked
    // Activating the object again does not revive its routine: ca stays at 2, one count from the
    // start and one from the first step. b's routine gets one more step and ends at 3.
    a->SetActive(true);
    for (int i = 0; i < 20; ++i) World::Step(0.016f);
    EXPECT_EQ(ca, 2);
    EXPECT_EQ(cb, 3);
    EXPECT_EQ(World::RoutineCount(), 0u);
}

TEST_F(WorldTest, StartingARoutineOnAnInactiveObjectFailsWithAnError) {
    ScopedLogCapture log;
    auto* o = GameObject::Create("o");
    auto* c = o->AddComponent<Plain>();
    o->SetActive(false);
    int counter = 0;
    EXPECT_FALSE(c->StartRoutine(CountFrames(&counter, 1)));
    // Not even the part before the first wait has run, so a refused routine leaves no side
    // effects.
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(log->ErrorCount(), 1u);
}

TEST_F(WorldTest, AwaitingAChildRoutineResumesTheParentWhenItEnds) {
    std::vector<std::string> log;
    GameObject::Create("o")->AddComponent<Plain>()->StartRoutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    World::Step(0.016f);
    // The parent goes on in the same step in which the child ends; awaiting a child costs no extra
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(WorldTest, InvokeAndInvokeRepeatingAndCancel) {
    auto* c = GameObject::Create("o")->AddComponent<Plain>();
    int once = 0, repeated = 0;
    // The callbacks capture locals by reference, so they must not run after this test has
    // returned.
    c->Invoke([&] { ++once; }, 0.1f);
    c->InvokeRepeating([&] { ++repeated; }, 0.f, 0.1f);
    for (int i = 0; i < 60; ++i) World::Step(1.f / 60);  // one second
    EXPECT_EQ(once, 1);
    // One second at 0.1 s intervals gives about ten calls. The margin of one either way allows for
    // rounding in the summed frame times and for the call due at zero delay.
    EXPECT_GE(repeated, 9);
    EXPECT_LE(repeated, 11);
    c->CancelInvoke();
    int before = repeated;
    for (int i = 0; i < 60; ++i) World::Step(1.f / 60);
    EXPECT_EQ(repeated, before);
}

TEST_F(WorldTest, WeakHandleReadsEmptyOnceTheObjectIsGone) {
    auto* o = GameObject::Create("o");
    auto* c = o->AddComponent<Plain>();
    Ref<GameObject> ro = o->ref();
    // A handle to a component also empties when the object that owns it is destroyed.
    Ref<Plain> rc = c->ref<Plain>();
    GameObject::Destroy(o);
    EXPECT_EQ(ro.get(), o) << "still there until the end of the frame";
    World::Step(0.016f);
    EXPECT_EQ(ro.get(), nullptr);
    EXPECT_EQ(rc.get(), nullptr);
    EXPECT_FALSE(ro);
}

TEST_F(WorldTest, SceneLoadReplacesEverythingButObjectsKeptAlive) {
    int built = 0;
    World::RegisterScene("start", [&] {
        auto* keep = GameObject::Create("Services");
        GameObject::DontDestroyOnLoad(keep);
        GameObject::Create("StartPage");
        ++built;
    });
    World::RegisterScene("main", [&] { GameObject::Create("MainPage"); });
    // Builds the scene during the call, unlike LoadScene below, which only asks for it.
    World::LoadSceneNow("start");
    EXPECT_EQ(World::ActiveScene(), "start");
    World::LoadScene("main");
    EXPECT_NE(GameObject::Find("StartPage"), nullptr) << "the load waits for the end of the frame";
    World::Step(0.016f);
    EXPECT_EQ(World::ActiveScene(), "main");
    EXPECT_EQ(GameObject::Find("StartPage"), nullptr);
    // Only the kept object survives the change. The count of builds stays at 1, so it was carried
    // over and not built again.
    EXPECT_NE(GameObject::Find("Services"), nullptr);
    EXPECT_NE(GameObject::Find("MainPage"), nullptr);
    EXPECT_EQ(built, 1);
}

TEST_F(WorldTest, FindByNamePathAndTag) {
    auto* root = GameObject::Create("Root");
    auto* panel = GameObject::Create("Panel", root);
    auto* btn = GameObject::Create("Btn", panel);
    btn->tag = "cell";
    auto* hidden = GameObject::Create("Hidden", root);
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Btn"), btn);
    // A path may start at any level: the bare name, a tail of the path and the full path from the
    // root all find the same object.
    EXPECT_EQ(GameObject::Find("Panel/Btn"), btn);
    EXPECT_EQ(GameObject::Find("Root/Panel/Btn"), btn);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "only active objects are found";
    EXPECT_EQ(root->transform().Find("Hidden"), hidden) << "a child path finds inactive children";
    EXPECT_EQ(GameObject::FindWithTag("cell"), btn);
    EXPECT_EQ(btn->path(), "Root/Panel/Btn");
}

TEST_F(WorldTest, TemplatesBuildNamedClones) {
    // The builder receives a root that already exists and only adds to it. The clone takes the
    // template's name with "(Clone)" appended.
    World::RegisterTemplate({"Enemy", [](GameObject& root) { GameObject::Create("Body", &root); }});
    auto* parent = GameObject::Create("Field");
    auto* e = World::Instantiate("Enemy", parent);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name(), "Enemy(Clone)");
    EXPECT_EQ(e->parent(), parent);
    EXPECT_NE(e->transform().Find("Body"), nullptr);
}

TEST_F(WorldTest, SendMessageReachesTheRegisteredMethod) {
    auto* o = GameObject::Create("SDKManager");
    std::string got;
    o->AddComponent<Plain>()->RegisterMessage("OnDone", [&](const std::string& s) { got = s; });
    EXPECT_TRUE(o->SendMessage("OnDone", "x"));
    EXPECT_EQ(got, "x");
    // The result tells whether a handler took the message; an unregistered name gives false.
    EXPECT_FALSE(o->SendMessage("Nope", ""));
}

// The frame skips components whose Update and LateUpdate are the defaults,
// never one that overrides either, whatever changes between frames.
TEST_F(WorldTest, EveryOverriddenUpdateAndLateUpdateRunsEachFrame) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Plain>();
    auto* u = a->AddComponent<UpdateOnly>();
    auto* l = GameObject::Create("b", a)->AddComponent<LateOnly>();
    auto* hidden = GameObject::Create("c");
    auto* later = hidden->AddComponent<UpdateOnly>();
    hidden->SetActive(false);
    for (int frame = 0; frame < 6; ++frame) {
        // Adds a component with default hooks in the middle of the run, so a list of components to
        // update made in earlier frames has to cope with a changed tree.
        if (frame == 2) GameObject::Create("new", a)->AddComponent<Plain>();  // the tree changes
        if (frame == 3) hidden->SetActive(true);
        // The new parent has been active since frame 3, so the moved object misses no frame and
        // still counts 6.
        if (frame == 4) l->gameObject()->SetParent(hidden);
        World::Step(0.016f);
    }
    EXPECT_EQ(u->updates, 6);
    EXPECT_EQ(l->lates, 6);
    // Active for frames 3, 4 and 5 only, hence 3 updates.
    EXPECT_EQ(later->updates, 3);
}

// Whether an object is active in the hierarchy follows every change of an
// active flag or a parent anywhere above it.
TEST_F(WorldTest, ActiveInHierarchyFollowsEveryChangeOfFlagsAndParents) {
    // The fixed seed repeats the same sequence on every run, so a failure at a given step can be
    // reproduced.
    std::mt19937 random(7);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 16; ++i) {
        // The empty check comes first, which gives the first object no parent and avoids a
        // remainder by zero. Later objects become roots about one time in four.
        GameObject* parent = objects.empty() || random() % 4 == 0 ? nullptr : objects[random() % objects.size()];
        objects.push_back(GameObject::Create("o" + std::to_string(i), parent));
    }
    // Works out the expected answer from the definition, by climbing to the root on every call.
    // The climb ends only because the parent links never form a cycle.
    auto walked = [](const GameObject* o) {
        for (const GameObject* p = o; p; p = p->parent())
            if (!p->activeSelf()) return false;
        return true;
    };
    for (int step = 0; step < 2000; ++step) {
        GameObject* o = objects[random() % objects.size()];
        switch (random() % 3) {
            case 0: o->SetActive(!o->activeSelf()); break;
            // The pick may be the object itself or something below it; such a move must leave the
            // tree as it was.
            case 1: o->SetParent(objects[random() % objects.size()]); break;  // cycles are refused
            default: o->SetParent(nullptr); break;
        }
        // One change can affect a whole subtree, so every object is compared after each step, not
        // just the one that changed.
        for (GameObject* each : objects)
            ASSERT_EQ(each->activeInHierarchy(), walked(each)) << each->name() << " after step " << step;
    }
}

TEST_F(WorldTest, FrameEndHooksRunAfterTheFramesDestructions) {
    auto* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Recorder>("d");
    World::AddFrameEndHook([] { events.push_back("frame end"); });
    GameObject::Destroy(doomed);
    World::Step(0.016f);
    // Stops the test here if too little was logged, as size() - 2 would wrap round on a shorter
    // list.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "d.OnDestroy");
    EXPECT_EQ(events.back(), "frame end");
}
