#pragma once
// Small builders for scene layouts: every panel's layout function uses these so
// that objects are named, sized and placed the same way everywhere.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game::layout {

// An empty object with a rectangle, at pos (centre) in its parent.
engine::GameObject* Node(const std::string& name, engine::GameObject* parent, glm::vec2 pos = {0, 0},
                         glm::vec2 size = {0, 0});
engine::Image* Image(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                     const std::string& sprite = "", engine::Color color = engine::colors::white);
engine::Text* Label(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                    const std::string& text = "", int fontSize = 28,
                    engine::Color color = engine::colors::black);
// An image that the pointer passes through (pictures, icons, decorations).
engine::Image* Picture(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                       const std::string& sprite = "");
// An image with a button; a non-empty caption adds a child label "Text".
engine::Button* Button(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                       const std::string& sprite = "", const std::string& caption = "");
engine::Slider* Slider(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size);
engine::InputField* Input(const std::string& name, engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                          const std::string& placeholder = "");
// A hidden red point in the top-right corner of parent (a button or a tab).
engine::GameObject* RedPoint(const std::string& name, engine::GameObject* parent);
// A vertical list that scrolls by dragging: a masked viewport of that size
// whose top edge sits at pos.y, and its content (returned), anchored at the
// viewport's top; rows go at negative y in the content.
engine::GameObject* ScrollList(const std::string& name, const std::string& contentName,
                               engine::GameObject* parent, glm::vec2 pos, glm::vec2 size);
// A full-screen dimming backdrop that also catches every touch behind a panel.
engine::Image* Backdrop(engine::GameObject* parent, float alpha = 0.6f);

// The whole reference screen.
inline constexpr glm::vec2 kScreen{720.f, 1280.f};

}  // namespace game::layout
