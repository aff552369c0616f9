#pragma once
// Filled shapes as triangle lists on an SDL renderer. Shapes are built as
// convex polygons in an object's local rectangle and mapped to pixels through
// an affine map, so rotation and scale of the object come along.
#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class DrawList;

// Local point -> pixel: origin + ax * x + ay * y.
struct PixelMap {
    glm::vec2 origin{0.f}, ax{1.f, 0.f}, ay{0.f, 1.f};
    glm::vec2 operator()(glm::vec2 p) const { return origin + ax * p.x + ay * p.y; }
    // Pixels per local unit along x and y.
    float scaleX() const { return glm::length(ax); }
    float scaleY() const { return glm::length(ay); }
};

using Polygon = std::vector<glm::vec2>;

namespace shapes {

Polygon Rect(glm::vec2 min, glm::vec2 max);
Polygon RoundRect(glm::vec2 min, glm::vec2 max, float radius);
Polygon Ellipse(glm::vec2 min, glm::vec2 max, int segments = 48);
Polygon Diamond(glm::vec2 min, glm::vec2 max);

// Keeps the part of a convex polygon with x <= limit (axis 0) or y <= limit (axis 1).
Polygon ClipBelow(const Polygon& poly, int axis, float limit);
// The part of a convex polygon swept from straight down, clockwise around
// centre, by the fraction (0..1) of a full turn: a pie, as a fan from centre.
Polygon RadialFan(const Polygon& poly, glm::vec2 centre, float fraction);

// Fills a four-cornered polygon as one rectangle when it maps to a rectangle
// square to the pixels (no turn); false (nothing drawn) otherwise.
bool FillAlignedRect(DrawList& r, const PixelMap& map, const Polygon& poly, glm::vec4 color);
// Fills a convex polygon (fan from its first point).
void FillConvex(DrawList& r, const PixelMap& map, const Polygon& poly, glm::vec4 color);
// Fills a fan: point 0 is the hub, the rest the rim in order.
void FillFan(DrawList& r, const PixelMap& map, const Polygon& fan, glm::vec4 color);
// Fills a convex polygon (or a fan from its hub) lying in the rectangle
// min..max with the texture (its serial: see DrawList) stretched over that
// rectangle, tinted by color.
void FillTextured(DrawList& r, const PixelMap& map, const Polygon& poly, SDL_Texture* texture, uint64_t serial, glm::vec2 min,
                  glm::vec2 max, glm::vec4 color);
// A straight stroke of the given width in local units.
void Stroke(DrawList& r, const PixelMap& map, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
// The outline of a convex polygon.
void Outline(DrawList& r, const PixelMap& map, const Polygon& poly, float width, glm::vec4 color);

SDL_Color ToSdl(glm::vec4 color);

}  // namespace shapes
}  // namespace engine
