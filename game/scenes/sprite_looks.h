#pragma once
// Sprite looks for the renderer from the shipped sprite catalogues
// ("Atlas/UI", "Atlas/Role", "Atlas/Audit"): game::LookUpSprite (app_entry.h)
// finds a name in them, loaded once per assets folder.
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/sprite_look.h"
#include "game/foundation/atlas_manager.h"

namespace game {

// The look of one catalogue entry: its picture, and its colour ("#RRGGBB" or
// "#RRGGBBAA"; white when unreadable), shape, label and size.
engine::SpriteLook LookOf(const Sprite& sprite);
std::optional<glm::vec4> ParseHexColor(std::string_view text);
// The file of a catalogue's "svg" entry under the assets folder; empty for no
// entry and for a name that leaves the folder (absolute, "..").
std::string ArtPath(std::string_view svg);

}  // namespace game
