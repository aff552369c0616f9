/*
 * Drives UIManager through a small hand-built scene and checks which panel is active, what was
 * passed to it on entry, how deep the stack is and what the desktop host was told. The base
 * fixture builds three inactive panels whose entries land in one shared list, so tests can check
 * both the order of entries and their arguments. A derived fixture adds a window to one panel and
 * steps frames to observe the opening and closing motion and where tips are placed around that
 * window. TipsView and TopBar are also tested alone, without the manager.
 */
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include "engine/anim/afterimage.h"
#include "engine/core/world.h"
#include "engine/host/host_bridge.h"
#include "engine/ui/event_system.h"
#include "game/foundation/table_manager.h"
#include "game/platform/sdk_manager.h"
#include "game/scenes/services.h"
#include "game/ui/layout.h"
#include "game/ui/panel_motion.h"
#include "game/ui/tips_view.h"
#include "hosts/desktop/desktop_host.h"
#include "tests/support/test_world.h"

using namespace game;

namespace {

// One OnEnter call: the panel's object name and its first integer argument, with -1 given as the
// fallback.
struct Recorded {
    std::string panel;
    int arg;
};
// Lives at namespace scope because the panels have no pointer back to the fixture; SetUp must
// clear it or counts would carry over from the previous test.
std::vector<Recorded> entered;

class RecordingPanel : public UIBase {
public:
    void OnEnter(const UIArgs& args) override { entered.push_back({gameObject()->name(), UIArg<int>(args, 0, -1)}); }
};

// Adds no behaviour; it marks an instantiated item so that a click inside it is reported under the
// item's name instead of the panel's.
class Row : public UIItemBase {};

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        entered.clear();
        host = std::make_shared<hosts::DesktopHost>();
        engine::HostBridge::SetHost(host);
        TableManager::Init();
        BuildServices();
        // Stays open until SetUp returns, so AllUI is already filled in when the scope closes.
        engine::BuildScope scope;
        auto* root = layout::Node("UIManager", nullptr, {0, 0}, layout::kScreen);
        std::vector<UIBase*> panels;
        for (const char* name : {"A", "B", "C"}) {
            auto* p = layout::Node(name, root, {0, 0}, layout::kScreen);
            layout::Button("Btn", p, {0, 0}, {100, 100});
            auto* ui = p->AddComponent<RecordingPanel>();
            // Panels start hidden, so Shown() is false for each of them until ShowUI activates
            // one.
            p->SetActive(false);
            panels.push_back(ui);
        }
        manager = root->AddComponent<UIManager>();
        manager->AllUI = panels;
    }
    // The bridge is global and shares ownership of the host, so it has to let go here or the host
    // would outlive its test.
    void TearDown() override { engine::HostBridge::SetHost(nullptr); }

    // Relies on GameObject::Find passing over inactive objects. To reach a hidden panel, go
    // through manager->Find or the parent's transform.
    bool Shown(const char* name) { return engine::GameObject::Find(name) != nullptr; }

    testsupport::TestWorld world;
    std::shared_ptr<hosts::DesktopHost> host;
    UIManager* manager = nullptr;
};

}  // namespace

TEST_F(UIManagerTest, ClosingThePanelOnTopBringsBackTheOneBeneathWithItsFirstArguments) {
    ASSERT_TRUE(manager->Inited());
    manager->ShowUI("A", {7});
    manager->ShowUI("B", {8});
    EXPECT_FALSE(Shown("A"));
    EXPECT_TRUE(Shown("B"));
    manager->CloseUI();
    EXPECT_TRUE(Shown("A"));
    EXPECT_FALSE(Shown("B"));
    // The entries are A with 7, B with 8, then A again with 7: closing B enters A a second time
    // with the arguments kept on the stack.
    ASSERT_EQ(entered.size(), 3u);
    EXPECT_EQ(entered[2].panel, "A");
    EXPECT_EQ(entered[2].arg, 7);
    EXPECT_EQ(manager->StackDepth(), 1u);
}

TEST_F(UIManagerTest, ShowingTheCurrentPanelAgainDoesNothing) {
    manager->ShowUI("A", {1});
    manager->ShowUI("A", {2});
    EXPECT_EQ(entered.size(), 1u);
    EXPECT_EQ(manager->StackDepth(), 1u);
}

TEST_F(UIManagerTest, ClosingTheLastPanelLeavesNothingShowing) {
    manager->ShowUI("A");
    bool finished = false;
    // No frame is stepped before the check, so the callback has to run inside CloseUI itself.
    manager->CloseUI([&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(manager->CurrentUI(), nullptr);
    EXPECT_FALSE(manager->ShowingUI());
}

TEST_F(UIManagerTest, UnknownNameAndClosingWithNothingShowingAreLoggedErrors) {
    manager->ShowUI("A");
    manager->ShowUI("nope");
    EXPECT_TRUE(world.log().ContainsError("ui not exist : nope"));
    EXPECT_FALSE(Shown("A")) << "the previous panel is already hidden";
    EXPECT_EQ(manager->CurrentUI(), nullptr);
    EXPECT_EQ(manager->StackDepth(), 1u) << "A's entry stays on the stack";

    // Clears A's leftover entry; otherwise CloseUI would still find something on the stack. The
    // callback is expected even on the error path, so callers waiting for it are not stuck.
    manager->ReturnHome();
    bool finished = false;
    manager->CloseUI([&] { finished = true; });
    EXPECT_TRUE(world.log().ContainsError("no ui showing"));
    EXPECT_TRUE(finished);
}

TEST_F(UIManagerTest, ReturnHomeEmptiesTheStackAndClosesTheFeedAd) {
    manager->ShowUI("A");
    manager->ShowUI("B");
    SDKManager::Instance()->PlayFeedAd(nullptr, nullptr);
    EXPECT_TRUE(host->FeedAdShowing());
    manager->ReturnHome();
    EXPECT_FALSE(manager->ShowingUI());
    EXPECT_FALSE(Shown("A"));
    EXPECT_FALSE(Shown("B"));
    EXPECT_FALSE(host->FeedAdShowing());
}

TEST_F(UIManagerTest, ButtonClicksReportTheirPanelAndButtonWithoutCloneToTheHost) {
    manager->ShowUI("A");
    ASSERT_TRUE(world.Click("A/Btn"));
    auto args = host->LastArgs("uiEvent");
    ASSERT_TRUE(args);
    EXPECT_EQ(engine::AsString((*args)[0]), "A");
    EXPECT_EQ(engine::AsString((*args)[1]), "Btn");

    engine::World::RegisterTemplate({"Row", [](engine::GameObject& row) {
                                         row.transform().size = {200, 80};
                                         layout::Button("Get(Clone)", &row, {0, 0}, {100, 60});
                                         row.AddComponent<Row>();
                                     }});
    // B is still inactive, so it is looked up through its parent, not with the global Find.
    auto* panelB = engine::GameObject::Find("UIManager")->transform().Find("B");
    auto* row = engine::World::Instantiate("Row", panelB);
    // Moves the row clear of B's own button: that one spans y -50 to 50, while the row's button
    // spans 270 to 330.
    row->transform().localPosition = {0, 300, 0};
    manager->ShowUI("B");
    ASSERT_TRUE(world.Click("Row(Clone)/Get(Clone)"));
    args = host->LastArgs("uiEvent");
    EXPECT_EQ(engine::AsString((*args)[0]), "Row");
    EXPECT_EQ(engine::AsString((*args)[1]), "Get");
}

TEST(TipsViewTest, RisesFadesAndASecondTipReplacesTheFirst) {
    testsupport::TestWorld world;
    // Held by pointer so that it can be closed midway, after the fields are set and before the
    // first Show.
    engine::BuildScope* scope = new engine::BuildScope;
    auto* obj = layout::Node("TipsView", nullptr);
    auto* tips = obj->AddComponent<TipsView>();
    tips->Bg = layout::Image("Bg", obj, {0, 0}, {500, 60});
    tips->TipsText = layout::Label("TipsText", obj, {0, 0}, {500, 60});
    tips->ShowTime = 1.f;
    delete scope;

    tips->Show("first", {0, 100, 0}, engine::Color{1, 0, 0, 1});
    EXPECT_TRUE(tips->showing());
    world.RunSeconds(0.5f + 0.5f);  // the half-second wait, then half the rise
    float y = tips->TipsText->transform().localPosition.y;
    // Half of the 120 rise is 60, so y is near 160. At 60 frames a second the tip moves 2 per
    // frame, so the tolerance of 5 allows about two frames of drift.
    EXPECT_NEAR(y, 100 + 60, 5);
    EXPECT_NEAR(tips->TipsText->color.a, 0.5f, 0.06f);

    // Passes the half-faded colour on purpose: its alpha of about 0.5 must not carry over into the
    // new tip.
    tips->Show("second", {0, 0, 0}, tips->TipsText->color);
    EXPECT_EQ(tips->TipsText->text, "second");
    EXPECT_FLOAT_EQ(tips->TipsText->color.a, 1.f) << "a replacing tip starts at full opacity";
    world.RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(tips->TipsText->transform().localPosition.y, 0.f) << "still in the half-second wait";
    // 0.4 + 1.2 = 1.6 s, just past the 0.5 s wait plus the 1 s ShowTime.
    world.RunSeconds(1.2f);
    EXPECT_FALSE(tips->showing());
    EXPECT_FALSE(tips->TipsText->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(tips->TipsText->color.a, 1.f);
}

TEST(TopBarTest, LifeIsClampedToTheBar) {
    testsupport::TestWorld world;
    auto* obj = layout::Node("bar", nullptr);
    auto* bar = obj->AddComponent<TopBar>();
    bar->LifeBar = layout::Node("LifeBar", obj, {0, 0}, {100, 10});
    bar->Min = 10;
    bar->Max = 110;
    // Width is Min + life * (Max - Min) with life held to 0..1: 0.5 gives 10 + 0.5 * 100 = 60,
    // while 1.5 and -1 stop at 110 and 10.
    struct Case {
        float life, width;
    } cases[] = {{1.5f, 110}, {-1.f, 10}, {0.5f, 60}};
    for (auto c : cases) {
        bar->SetLife(c.life);
        EXPECT_FLOAT_EQ(bar->LifeBar->transform().size.x, c.width) << c.life;
        EXPECT_FLOAT_EQ(bar->LifeBar->transform().size.y, 10);
    }
}

// The pop: a panel opens at once for the bookkeeping and the pointer, and its
// window grows to full size while the panel fades in; a closed panel is hidden
// and off the stack at once, and only its afterimage shrinks and fades.
class PanelMotionTest : public UIManagerTest {
protected:
    void SetUp() override {
        UIManagerTest::SetUp();
        engine::BuildScope scope;
        // Only C gets a window; A and B stay without one, which the tip placement test uses as its
        // other case.
        window = layout::Node("Window", manager->Find("C")->gameObject(), {0, 0}, {400, 300});
    }
    // The fixture adds no CanvasGroup and the result is not checked for null, so call this only
    // for a panel that has already been shown.
    float Alpha(const char* name) {
        return manager->Find(name)->gameObject()->GetComponent<engine::CanvasGroup>()->alpha;
    }
    engine::GameObject* window = nullptr;
};

TEST_F(PanelMotionTest, APanelGrowsFromSmallerToItsSizeAndFadesIn) {
    manager->ShowUI("C");
    EXPECT_TRUE(Shown("C")) << "open for everything at once";
    EXPECT_EQ(manager->CurrentUI(), manager->Find("C"));
    EXPECT_FLOAT_EQ(window->transform().localScale.x, PanelMotion::EnterScale) << "the first frame draws it small";
    EXPECT_EQ(Alpha("C"), 0.f);
    world.Step(6);  // 0.1 s
    float mid = window->transform().localScale.x;
    EXPECT_GT(mid, PanelMotion::EnterScale);
    EXPECT_GT(Alpha("C"), 0.f);
    world.RunSeconds(PanelMotion::EnterSeconds);
    EXPECT_EQ(window->transform().localScale, glm::vec3(1.f));
    EXPECT_EQ(Alpha("C"), 1.f);
}

TEST_F(PanelMotionTest, AClosedPanelIsClosedAtOnceWhileItsAfterimageShrinksAndFades) {
    manager->ShowUI("A");
    manager->ShowUI("C");
    // Lets C's entry finish, so a scale below 1 later can only come from the leave.
    world.RunSeconds(0.5f);
    manager->CloseUI();
    engine::GameObject* c = manager->Find("C")->gameObject();
    EXPECT_FALSE(c->activeSelf()) << "hidden at once";
    EXPECT_EQ(manager->CurrentUI(), manager->Find("A"));
    EXPECT_EQ(manager->StackDepth(), 1u);
    EXPECT_TRUE(engine::Afterimage::Shows(*c));
    // A and C both have a button at the centre, so the parent's name tells which panel took the
    // hit.
    EXPECT_EQ(engine::EventSystem::Raycast({0, 0})->parent()->name(), "A") << "the afterimage takes no touch";
    world.Step(4);
    EXPECT_LT(window->transform().localScale.x, 1.f);
    EXPECT_LT(Alpha("C"), 1.f);
    world.RunSeconds(PanelMotion::LeaveSeconds);
    EXPECT_FALSE(engine::Afterimage::Shows(*c));
    EXPECT_EQ(window->transform().localScale, glm::vec3(1.f)) << "at rest for the next opening";
}

TEST_F(PanelMotionTest, ReopeningDuringTheLeaveStartsTheEntryAfresh) {
    manager->ShowUI("C");
    world.RunSeconds(0.5f);
    manager->CloseUI();
    world.Step(3);
    manager->ShowUI("C");
    engine::GameObject* c = manager->Find("C")->gameObject();
    EXPECT_FALSE(engine::Afterimage::Shows(*c));
    // Long enough for the interrupted leave to have ended too, had it kept running alongside the
    // new entry.
    world.RunSeconds(0.5f);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(window->transform().localScale, glm::vec3(1.f)) << "the leave's end does not shrink it again";
    EXPECT_EQ(Alpha("C"), 1.f);
}

TEST_F(PanelMotionTest, ATipClearOfThePanelSitsAboveItsWindow) {
    EXPECT_EQ(TipsView::ClearOfPanel().y, 400.f) << "high over the field without a panel";
    manager->ShowUI("C");
    glm::vec3 at = TipsView::ClearOfPanel();
    EXPECT_EQ(at.y, 150.f + 50.f) << "50 above the top of the 300-high window at rest, even while it pops";
    manager->ShowUI("A");
    EXPECT_EQ(TipsView::ClearOfPanel().y, 400.f) << "a panel without a window: above the whole screen, clamped";
}

TEST_F(PanelMotionTest, ATipRisesOnlyAsFarAsItStaysClearAndGoesUnderAWindowTooTallForRoomAbove) {
    EXPECT_EQ(TipsView::SpotClearOfPanel().rise, 120.f) << "the full rise over the field";
    window->transform().size = {400, 900};
    // An above-window spot would be 530 + 50 = 580, beyond the 600 - 35 = 565 limit used below, so
    // the tip goes under.
    window->transform().localPosition = {0, 80, 0};  // top at 530, bottom at -370
    manager->ShowUI("C");
    TipsView::Spot spot = TipsView::SpotClearOfPanel();
    EXPECT_EQ(spot.at.y, -370.f - 50.f) << "under the window";
    EXPECT_EQ(spot.rise, 0.f) << "it fades where it is, not up into the window";
    window->transform().localPosition = {0, -20, 0};  // top at 430
    // C is not reopened after the move, so the spot must be worked out from the window's current
    // place on each call. The rise left is 85, less than the full 120.
    spot = TipsView::SpotClearOfPanel();
    EXPECT_EQ(spot.at.y, 430.f + 50.f) << "above the window";
    EXPECT_EQ(spot.rise, 600.f - 35.f - 480.f) << "its rise ends below the top bar";
}
