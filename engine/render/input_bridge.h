#pragma once
// Window input into the engine: the left mouse button and the first finger
// become the single pointer of the event system (window pixels mapped with
// Screen::ScreenToWorld), typed text goes to the focused input field, other
// keys become Input::PressKey names ("P", "Escape", "Return"), and the
// window's close button asks the application to quit.
#include <SDL.h>

namespace engine {

class InputBridge {
public:
    void Handle(const SDL_Event& e);

private:
    void Key(const SDL_KeyboardEvent& k);
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace engine
