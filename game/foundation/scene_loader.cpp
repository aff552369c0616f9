/*
 * Carries the object tree of the services over to the main scene and swaps the music.
 */
#include "game/foundation/scene_loader.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/foundation/audio_manager.h"

namespace game {

void SceneLoader::OnSingletonAwake() {
    engine::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    engine::GameObject::DontDestroyOnLoad(root);
    engine::Time::targetFrameRate = 60;
}

void SceneLoader::Load() {
    engine::World::LoadScene(MAIN);
    if (AudioManager* audio = AudioManager::Instance()) {
        // The login theme stops first, so its player can be reused for the main theme.
        audio->StopLogin();
        audio->PlayMain();
    }
}

}  // namespace game
