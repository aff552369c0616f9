/*
 * Holds the one set of settings in force. Current loads it on first use; Load reads the resource,
 * LoadFromText parses it, and Set alone replaces the stored copy.
 */
#include "game/foundation/game_settings.h"

#include "engine/io/resources.h"
#include "engine/net/web_request.h"
#include "engine/sys/log.h"

namespace game {
namespace {
struct State {
    GameSettings settings;
    bool loaded = false;
};
State& Instance() {
    static State state;
    return state;
}
}  // namespace

const GameSettings& GameSettings::Current() {
    if (!Instance().loaded) Load();
    return Instance().settings;
}

bool GameSettings::Load() {
    // Marked before reading, so a failed load is not repeated by every later Current call; the
    // defaults then stay in force.
    Instance().loaded = true;
    std::optional<std::string> text = engine::Resources::LoadText("settings");
    if (!text) {
        engine::Log::Error("settings not found: " + engine::Resources::Root() + "/settings.json");
        return false;
    }
    return LoadFromText(*text);
}

bool GameSettings::LoadFromText(std::string_view text) {
    std::string error;
    std::optional<GameSettings> parsed = engine::json::Read<GameSettings>(text, &error);
    if (!parsed) {
        engine::Log::Error("settings unreadable: " + error);
        return false;
    }
    Set(std::move(*parsed));
    return true;
}

void GameSettings::Set(GameSettings settings) {
    // Zero and negative limits become 0; a negative number cast straight to size_t would turn into
    // a huge limit.
    engine::WebRequests::SetAnswerLimit(
        settings.MaxAnswerBytes > 0 ? static_cast<size_t>(settings.MaxAnswerBytes) : 0);
    Instance().settings = std::move(settings);
    Instance().loaded = true;
}

}  // namespace game
