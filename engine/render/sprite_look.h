#pragma once
// How a sprite looks when drawn: the game's atlas catalogues give a sprite its
// picture (an SVG file) and, for sprites without one or when the file cannot be
// read, a shape, a colour and an optional label; the game hands the renderer a
// resolver from sprite names to these looks.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace engine {

struct SpriteLook {
    enum class Shape {
        Rect,       // the whole rectangle
        RoundRect,  // rounded corners
        Circle,     // the ellipse inscribed in the rectangle
        Diamond,    // the rhombus through the edge midpoints
        Icon,       // no background: the label drawn large in the colour
    };
    glm::vec4 color{1.f};  // multiplied with the image's own colour
    Shape shape = Shape::Rect;
    std::string label;     // drawn centred on the shape (may be empty)
    glm::vec2 size{0.f};   // natural size in reference units (0: unknown)
    std::string art;       // path of the sprite's SVG picture; empty: the shape and label
    std::string caption;   // a name written on the picture (a hub button's), white on a dark rim
    enum class Place { Centre, Bottom, Right };
    Place captionAt = Place::Centre;  // the middle; the bottom band; right of an icon at the left
};

// Nothing for an unknown sprite, which is then drawn as a plain rectangle.
using SpriteResolver = std::function<std::optional<SpriteLook>(const std::string& name)>;

}  // namespace engine
