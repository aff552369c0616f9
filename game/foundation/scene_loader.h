#pragma once
// Keeps the long-lived services across the switch from the start scene to the
// main scene, and makes that switch.
#include "game/foundation/singleton_behaviour.h"

namespace game {

class SceneLoader : public SingletonBehaviour<SceneLoader> {
public:
    static constexpr const char* MAIN = "main";
    static constexpr const char* START = "start";

    // Loads the main scene (at the end of this frame) and switches the music from
    // the login theme to the main theme.
    void Load();

protected:
    // Marks its object (its root) to survive scene loads and asks for 60 frames a
    // second. Input tracks a single pointer already, so there is no multi-touch to
    // switch off.
    void OnSingletonAwake() override;
};

}  // namespace game
