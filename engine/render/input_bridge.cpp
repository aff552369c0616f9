/*
 * Turns SDL events, one at a time, into pointer, text and key calls on the engine. Between events
 * the bridge remembers only which finger is down. Focus is asked of EventSystem at each event, and
 * it decides whether a key press edits the field, is left to the text event that follows, or
 * becomes a named key.
 */
#include "engine/render/input_bridge.h"

#include <string>

#include "engine/sys/device.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

glm::vec2 WorldOf(int x, int y) { return Screen::ScreenToWorld({static_cast<float>(x), static_cast<float>(y)}); }

// SDL gives finger positions as fractions of the window: 0.5 in a window 1280 wide is pixel 640.
glm::vec2 WorldOfFinger(float nx, float ny) {
    return Screen::ScreenToWorld({nx * static_cast<float>(Screen::width), ny * static_cast<float>(Screen::height)});
}

// Keys that type a character: while a field has focus they are text, not commands.
bool Types(SDL_Keycode key) { return key >= SDLK_SPACE && key < SDLK_DELETE; }

}  // namespace

void InputBridge::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: Device::Quit(0); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event; skipping those keeps one tap from
            // pressing twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                EventSystem::PointerDown(WorldOf(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                EventSystem::PointerMove(WorldOf(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                EventSystem::PointerUp(WorldOf(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            // Further fingers are ignored until the first one lifts, so the pointer never jumps
            // between two.
            if (!fingerDown_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                EventSystem::PointerDown(WorldOfFinger(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_)
                EventSystem::PointerMove(WorldOfFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                EventSystem::PointerUp(WorldOfFinger(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_TEXTINPUT:
            if (EventSystem::focusedField()) EventSystem::TypeText(e.text.text);
            break;
        case SDL_KEYDOWN: Key(e.key); break;
        default: break;
    }
}

void InputBridge::Key(const SDL_KeyboardEvent& k) {
    SDL_Keycode key = k.keysym.sym;
    if (EventSystem::focusedField()) {
        if (key == SDLK_BACKSPACE) {
            EventSystem::Backspace();
            return;
        }
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
            EventSystem::EndEdit();
            return;
        }
        if (key == SDLK_v && (k.keysym.mod & KMOD_CTRL)) {
            if (char* clip = SDL_GetClipboardText()) {
                EventSystem::TypeText(clip);
                SDL_free(clip);
            }
            return;
        }
        // The same press also arrives as SDL_TEXTINPUT. Other keys, such as the arrows, go on to
        // PressKey.
        if (Types(key)) return;
    }
    // Tested after the editing keys, so a held Backspace goes on deleting.
    if (k.repeat) return;
    std::string name = SDL_GetKeyName(key);
    if (!name.empty()) Input::PressKey(name);
}

}  // namespace engine
