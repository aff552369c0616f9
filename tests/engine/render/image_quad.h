#pragma once
// The drawing tests' building block: an object with an image at a place, of a
// size, tinted, showing a sprite (none: a plain rectangle).
#include <string>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace testsupport {

inline engine::GameObject* ImageQuad(const std::string& name, glm::vec2 pos, glm::vec2 size, engine::Color color,
                                     const std::string& sprite = "", engine::GameObject* parent = nullptr) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform().localPosition = glm::vec3(pos, 0.f);
    o->transform().size = size;
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = sprite;
    return o;
}

}  // namespace testsupport
