// The game's side of the program seam: its scenes, the record dump and the
// autoplay player.
#include "engine/core/world.h"
#include "engine/io/json.h"
#include "game/app_entry.h"
#include "game/data/data_manager.h"
#include "game/scenes/autoplayer.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/start_scene.h"

namespace game {

void RegisterScenes() {
    RegisterStartScene();
    engine::World::RegisterScene("main", BuildMainScene);
}

const char* FirstScene() { return "start"; }

std::string DumpPlayerRecord() {
    auto* data = DataManager::Instance();
    if (!data || !data->Initialized()) return "{}";
    return engine::json::WritePretty(data->PlayerData());
}

std::unique_ptr<Autoplayer> MakeAutoplayer(double minutes, AutoplayPace pace) {
    return std::make_unique<AutoplayPlayer>(minutes, pace);
}

}  // namespace game
