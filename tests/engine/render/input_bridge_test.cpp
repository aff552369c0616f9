/*
 * Hand-built SDL events go through an InputBridge, and the tests check what reaches the engine:
 * button clicks, key presses, field text and a quit request. The small builder functions make the
 * events, and the fixture sets up one button and one text field for them to hit. Pointer, focus,
 * key and screen state is read through static engine calls, so the order of events within a test
 * matters.
 */
#include "engine/render/input_bridge.h"

#include <gtest/gtest.h>

#include "engine/sys/device.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "tests/support/test_world.h"

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union and motion and button events lay out their fields differently, so only
    // the member that matches the type is filled.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event TextInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The size bound cuts longer text to fit SDL's fixed array and keeps it terminated.
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
}

// A window of 360 x 640 pixels: half the reference, so pixel (180, 320) is the world origin.
class InputBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::width = 360;
        engine::Screen::height = 640;
        auto* o = engine::GameObject::Create("Button");
        o->transform().size = {200, 100};
        o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
        auto* f = engine::GameObject::Create("Field");
        // World y 400 is 200 pixels above the middle at half scale, so the field is centred on
        // pixel y 320 - 200 = 120 and spans 100 to 140, clear of the button's 270 to 370.
        f->transform().localPosition = {0, 400, 0};
        f->transform().size = {400, 80};
        f->AddComponent<engine::Image>();
        field = f->AddComponent<engine::InputField>();
    }
    void TearDown() override {
        // The screen size is static and outlives the fixture, so the reference size is put back
        // for later tests.
        engine::Screen::width = 720;
        engine::Screen::height = 1280;
    }

    testsupport::TestWorld world;
    engine::InputBridge bridge;
    engine::InputField* field = nullptr;
    int clicks = 0;
};

TEST_F(InputBridgeTest, TheLeftButtonIsThePointer) {
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 180, 320));
    EXPECT_TRUE(engine::EventSystem::PointerHeld());
    // Released two pixels from the press, still over the button, so it counts as a click.
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 182, 322));
    EXPECT_EQ(clicks, 1);
    // Pixels outside the button (world x 150 is past its half width of 100).
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 180 + 75, 320));
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 180 + 75, 320));
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputBridgeTest, FingersPressButMouseEventsMadeFromTouchAreIgnored) {
    SDL_Event down{}, up{};
    down.type = SDL_FINGERDOWN;
    // Finger positions are fractions of the window: 0.5 of 360 x 640 is pixel (180, 320), the
    // button's centre.
    down.tfinger.x = 0.5f;
    down.tfinger.y = 0.5f;
    down.tfinger.fingerId = 3;
    up = down;
    up.type = SDL_FINGERUP;
    bridge.Handle(down);
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 180, 320, SDL_TOUCH_MOUSEID));
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 180, 320, SDL_TOUCH_MOUSEID));
    bridge.Handle(up);
    // Counting the mouse pair as well would give 2.
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputBridgeTest, KeysBecomeKeyPressesUnlessAFieldTakesThemAsText) {
    bridge.Handle(Key(SDLK_p));
    bridge.Handle(Key(SDLK_ESCAPE));
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetKeyDown("P"));
    EXPECT_TRUE(engine::Input::GetKeyDown("Escape"));

    // A click on the field focuses it; text goes in, letter keys are not commands.
    bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 180, 120));
    bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 180, 120));
    ASSERT_EQ(engine::EventSystem::focusedField(), field);
    bridge.Handle(Key(SDLK_p));
    bridge.Handle(TextInput("p"));
    bridge.Handle(TextInput("中文"));
    bridge.Handle(Key(SDLK_BACKSPACE));
    // Starts a new frame, so the P pressed before the field had focus no longer counts.
    engine::Input::BeginFrame();
    EXPECT_FALSE(engine::Input::GetKeyDown("P"));
    // Backspace removed the whole last character, three bytes in UTF-8, not one byte.
    EXPECT_EQ(field->text(), "p中");

    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    bridge.Handle(Key(SDLK_RETURN));
    EXPECT_EQ(ended, "p中");
    EXPECT_EQ(engine::EventSystem::focusedField(), nullptr);
}

TEST_F(InputBridgeTest, ClosingTheWindowQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    bridge.Handle(quit);
    EXPECT_TRUE(engine::Device::QuitRequested());
    EXPECT_EQ(engine::Device::ExitCode(), 0);
}

}  // namespace
