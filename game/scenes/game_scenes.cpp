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

// Before the record is initialized this gives an empty object, so the result is valid JSON either
// way.
std::string DumpPlayerRecord() {
    auto* data = DataManager::Instance();
    if (!data || !data->Initialized()) return "{}";
    return engine::json::WritePretty(data->PlayerData());
}

// Edits a JSON copy of the record, converts the whole copy back to the typed record and only then
// touches the live one, so any failure leaves the player's data as it was.
bool SetPlayerMember(const std::string& member, const std::string& value, std::string& reason) {
    auto* data = DataManager::Instance();
    if (!data || !data->Initialized()) {
        reason = "no player record yet";
        return false;
    }
    // With exceptions turned off, bad text gives a discarded value, which the checks below turn
    // into a reason.
    auto record = engine::json::Json::parse(engine::json::Write(data->PlayerData()), nullptr, false);
    auto parsed = engine::json::Json::parse(value, nullptr, false);
    if (parsed.is_discarded()) {
        reason = "the value is not JSON";
        return false;
    }
    // Assigning to an unknown key would add it to the copy, so a misspelled member has to be
    // refused first.
    if (record.is_discarded() || !record.contains(member)) {
        reason = "the player record has no member " + member;
        return false;
    }
    record[member] = parsed;
    std::optional<PlayerData> changed = engine::json::Read<PlayerData>(record.dump(), &reason);
    if (!changed) return false;
    // That member only: the rest of the record (and what points into it) stays.
    engine::json::CopyMember(data->PlayerData(), *changed, {member});
    return true;
}

std::unique_ptr<Autoplayer> MakeAutoplayer(double minutes, AutoplayPace pace) {
    return std::make_unique<AutoplayPlayer>(minutes, pace);
}

}  // namespace game
