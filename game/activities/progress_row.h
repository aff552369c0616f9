#pragma once
// The row the task and seven-day goal panels share: a reward icon with its
// name on the left, a description, a progress bar with its count, and a slot
// on the right where the row's buttons and its "claimed" mark sit.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game::progressrow {

inline constexpr glm::vec2 kRow{610, 140};
inline constexpr glm::vec2 kButton{150, 64};
inline constexpr glm::vec2 kButtonPos{205, 0};
inline constexpr engine::Color kInk{0.30f, 0.22f, 0.15f, 1.f};
inline constexpr engine::Color kMuted{0.55f, 0.48f, 0.40f, 1.f};

// The objects' names, as the panel's fields call them.
struct Names {
    std::string icon, rewardName, desc, progress, progressText;
};

struct Parts {
    engine::Image* icon = nullptr;
    engine::Text* rewardName = nullptr;
    engine::Text* desc = nullptr;
    engine::Slider* progress = nullptr;
    engine::Text* progressText = nullptr;
};

// The row's size and background, and its parts.
Parts Build(engine::GameObject& root, const Names& names);
// A button in the right-hand slot.
engine::Button* SlotButton(engine::GameObject& root, const std::string& name,
                           const std::string& sprite, const std::string& caption);
// The "claimed" mark in the right-hand slot.
engine::GameObject* ClaimedMark(engine::GameObject& root, const std::string& name);

}  // namespace game::progressrow
