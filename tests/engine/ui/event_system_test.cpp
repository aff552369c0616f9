/*
 * Feeds pointer and keyboard input to the UI event system and checks which object receives it. A
 * test builds a small tree under a root object, mostly with Box, then clicks, drags or types at
 * given positions. A raycast picks the topmost object under the pointer, and the event goes to a
 * handler on that object or on an ancestor. The world and the event system are global, so the
 * fixture resets both before a test and the world again afterwards. Positions have their origin in
 * the centre, with y pointing up.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

using namespace engine;

namespace {

// Records the order of the drag callbacks. Consecutive drag calls are logged once, so the expected
// log does not depend on how many movement steps a drag is split into. The probe draws nothing and
// so takes no ray itself; it needs an Image beside it to be hit.
struct DragProbe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string> log;
    glm::vec2 last{0};
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        last = e.position;
        if (log.empty() || log.back() != "drag") log.push_back("drag");
    }
    void OnEndDrag(PointerEventData& e) override {
        log.push_back("end");
        // At the release this is the object under the pointer, which can differ from the one being
        // dragged.
        dropTarget = e.pointerCurrentRaycast;
    }
    GameObject* dropTarget = nullptr;
};

// The Image is what makes the object a target for rays. The position is the centre of the box
// relative to its parent, so size {100, 100} at {0, 0} covers -50 to 50 on both axes.
GameObject* Box(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    auto* o = GameObject::Create(name, parent);
    o->transform().localPosition = glm::vec3(pos, 0);
    o->transform().size = size;
    o->AddComponent<Image>();
    return o;
}

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        EventSystem::Reset();
    }
    void TearDown() override { World::Reset(); }
};

}  // namespace

// Later siblings are drawn on top and are therefore hit first. Moving the upper box to the front
// of the sibling list puts it underneath, and the steps after that build on this order.
TEST_F(EventSystemTest, RaycastPicksTheTopmostActiveTargetInDrawingOrder) {
    auto* root = GameObject::Create("Canvas");
    auto* below = Box("below", root, {0, 0}, {100, 100});
    auto* above = Box("above", root, {0, 0}, {100, 100});
    EXPECT_EQ(EventSystem::Raycast({10, 10}), above);
    above->transform().SetAsFirstSibling();
    EXPECT_EQ(EventSystem::Raycast({10, 10}), below);
    below->SetActive(false);
    EXPECT_EQ(EventSystem::Raycast({10, 10}), above);
    above->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::Raycast({10, 10}), nullptr);
    EXPECT_EQ(EventSystem::Raycast({500, 500}), nullptr);
}

// The ray hits the icon, which has no click handler, so the click climbs to the button on its
// parent.
TEST_F(EventSystemTest, ClickReachesTheNearestAncestorButtonAndRespectsInteractable) {
    auto* root = GameObject::Create("Canvas");
    auto* btnObj = Box("Btn", root, {0, 0}, {200, 80});
    auto* btn = btnObj->AddComponent<Button>();
    auto* icon = Box("Icon", btnObj, {0, 0}, {40, 40});  // a child image on top of the button
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    EventSystem::Click({0, 0});
    EXPECT_EQ(EventSystem::Raycast({0, 0}), icon);
    EXPECT_EQ(clicks, 1);
    btn->interactable = false;
    EventSystem::Click({0, 0});
    EXPECT_EQ(clicks, 1);
    btn->interactable = true;
    // A panel over the button takes the click.
    Box("Panel", root, {0, 0}, {720, 1280});
    // The click climbs from the panel to the root and finds no button there. It does not fall
    // through to a sibling that lies underneath.
    EventSystem::Click({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleaseElsewhereIsNoClick) {
    auto* root = GameObject::Create("Canvas");
    auto* btn = Box("Btn", root, {0, 0}, {100, 100})->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    EventSystem::PointerDown({0, 0});
    // The button covers -50 to 50, so this release is outside it, and a click needs the press and
    // the release on the same button.
    EventSystem::PointerUp({300, 300});
    EXPECT_EQ(clicks, 0);
}

// The cells cover x from -140 to -60 and from 60 to 140. The drag starts on the first and ends on
// the second, yet all callbacks go to the first, where the press was; the second appears only as
// the drop target.
TEST_F(EventSystemTest, DragGoesToThePressedHandlerAndReportsWhatLiesUnderTheRelease) {
    auto* root = GameObject::Create("Canvas");
    auto* cellA = Box("0", root, {-100, 0}, {80, 80});
    auto* probe = cellA->AddComponent<DragProbe>();
    auto* cellB = Box("1", root, {100, 0}, {80, 80});
    auto* other = cellB->AddComponent<DragProbe>();
    EventSystem::Drag({-100, 0}, {100, 0});
    EXPECT_EQ(probe->log, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_TRUE(other->log.empty());
    EXPECT_EQ(probe->dropTarget, cellB);
    EXPECT_FLOAT_EQ(probe->last.x, 100);
}

TEST_F(EventSystemTest, SmallMovementStaysAClick) {
    auto* root = GameObject::Create("Canvas");
    auto* o = Box("cell", root, {0, 0}, {100, 100});
    auto* probe = o->AddComponent<DragProbe>();
    auto* btn = o->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    // A move of about 4.2 units stays below the drag threshold, so the probe hears nothing and the
    // button is clicked.
    EventSystem::Drag({0, 0}, {3, 3});
    EXPECT_TRUE(probe->log.empty());
    EXPECT_EQ(clicks, 1);
    // The release at x = 40 is still inside the button, so it is the drag that cancels the click
    // here, not leaving the button.
    EventSystem::Drag({0, 0}, {40, 0});
    EXPECT_EQ(clicks, 1) << "a drag is not a click";
}

TEST_F(EventSystemTest, CanvasGroupThatBlocksNothingLetsThePointerThrough) {
    auto* root = GameObject::Create("Canvas");
    auto* btn = Box("Btn", root, {0, 0}, {100, 100})->AddComponent<Button>();
    // A later sibling, so it lies over the button and would take the click without the group.
    auto* overlay = Box("Overlay", root, {0, 0}, {100, 100});
    overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    EventSystem::Click({0, 0});
    EXPECT_EQ(clicks, 1);
}

// What each kind of component does to a ray: a text set to take rays takes them like an image, a
// mask cuts its children to its rectangle (only the first mask on an object
// counts, and only while enabled), a group lets the subtree be passed only while
// enabled, and a component that draws nothing takes no ray.
TEST_F(EventSystemTest, MasksGroupsAndGraphicsOfEveryKindDecideWhatARayHits) {
    auto* root = GameObject::Create("Canvas");
    auto* clip = GameObject::Create("Clip", root);
    // The mask covers -25 to 25 and the label -100 to 100. The point 10 lies in both, while 80
    // lies only in the label.
    clip->transform().size = {50, 50};
    auto* mask = clip->AddComponent<RectMask>();
    auto* secondMask = clip->AddComponent<RectMask>();
    // If this disabled mask were the one consulted, nothing would be clipped and the ray at {80,
    // 80} would hit the label.
    secondMask->SetEnabled(false);
    auto* label = GameObject::Create("Label", clip);
    label->transform().size = {200, 200};
    label->AddComponent<Text>()->raycastTarget = true;
    auto* plain = GameObject::Create("Plain", root);
    plain->transform().size = {400, 400};
    // Plain lies beneath the clip and is larger than the label, so a ray that misses the label
    // would land on it if it took rays.
    plain->transform().SetAsFirstSibling();
    plain->AddComponent<DragProbe>();

    EXPECT_EQ(EventSystem::Raycast({10, 10}), label);
    EXPECT_EQ(EventSystem::Raycast({80, 80}), nullptr);  // outside the mask, and Plain draws nothing
    mask->SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast({80, 80}), label);
    mask->SetEnabled(true);

    auto* group = label->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::Raycast({10, 10}), nullptr);
    group->SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast({10, 10}), label);
    label->GetComponent<Text>()->SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast({10, 10}), nullptr);
}

TEST_F(EventSystemTest, WidgetsTakeValuesFromThePointerAndKeyboard) {
    auto* root = GameObject::Create("Canvas");
    auto* slider = Box("Slider", root, {0, 0}, {200, 20})->AddComponent<Slider>();
    float seen = -1;
    slider->onValueChanged.AddListener([&](float v) { seen = v; });
    // The slider covers x from -100 to 100, so 50 gives (50 + 100) / 200 = 0.75.
    EventSystem::Click({50, 0});  // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(seen, 0.75f);
    // Values beyond the range are clamped to its end, here 1.
    slider->SetValue(5);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);

    auto* field = Box("txtName", root, {0, 200}, {300, 50})->AddComponent<InputField>();
    // The limit counts characters, not bytes. Five characters of three UTF-8 bytes are typed and
    // four are kept, and Backspace removes a whole character.
    field->characterLimit = 4;
    EventSystem::Click({0, 200});
    EXPECT_TRUE(field->focused());
    EventSystem::TypeText("张三李四王");
    EXPECT_EQ(field->text(), "张三李四");
    EventSystem::Backspace();
    EXPECT_EQ(field->text(), "张三李");
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    // Nothing lies at this point. Clicking away takes the focus from the field, which then reports
    // its final text.
    EventSystem::Click({300, -500});
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended, "张三李");

    auto* groupObj = GameObject::Create("Group", root);
    auto* group = groupObj->AddComponent<ToggleGroup>();
    auto* t1 = Box("t1", groupObj, {-200, -300}, {50, 50})->AddComponent<Toggle>();
    auto* t2 = Box("t2", groupObj, {200, -300}, {50, 50})->AddComponent<Toggle>();
    // A toggle joins the group through its own group pointer. Without this line, switching t2 on
    // would leave t1 on as well.
    t1->group = t2->group = group;
    t1->SetIsOn(true);
    EventSystem::Click({200, -300});
    EXPECT_TRUE(t2->isOn());
    EXPECT_FALSE(t1->isOn());
    EventSystem::Click({200, -300});
    EXPECT_TRUE(t2->isOn()) << "a group without switch-off keeps one toggle on";
}

// The screen is half the 720 by 1280 reference space, so one pixel is two units. Pixels count from
// the top left with y down: pixel {0, 0} becomes {-360, 640}, and the centre of the space becomes
// pixel {180, 320}.
TEST_F(EventSystemTest, ScreenPixelsMapOntoTheReferenceSpace) {
    Screen::width = 360;
    Screen::height = 640;
    glm::vec2 w = Screen::ScreenToWorld({0, 0});
    EXPECT_FLOAT_EQ(w.x, -360);
    EXPECT_FLOAT_EQ(w.y, 640);
    glm::vec2 px = Screen::WorldToScreen({0, 0});
    EXPECT_FLOAT_EQ(px.x, 180);
    EXPECT_FLOAT_EQ(px.y, 320);
    // The screen size is static and outlives the test, so the reference size is set for the tests
    // that follow.
    Screen::width = 720;
    Screen::height = 1280;
}
