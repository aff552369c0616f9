/*
 * Builds convex outlines as point lists in local space, y up, and turns them into triangles for a
 * DrawList. The builders and cutters work on local points alone; the PixelMap is applied only when
 * filling, so an object's turn and scale enter at that last step. FillConvex and FillFan share one
 * path through FanIndices and Draw, and Stroke and Outline come down to FillConvex.
 * FillAlignedRect is a quicker way that may decline, and its result tells the caller whether
 * another fill is still needed. No state is kept between calls.
 */
#include "engine/render/shapes.h"

#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine::shapes {

Polygon Rect(glm::vec2 min, glm::vec2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

Polygon RoundRect(glm::vec2 min, glm::vec2 max, float radius) {
    // At most half the shorter side: a 100 by 20 rectangle asked for radius 50 gets 10, which
    // makes its ends half circles. min must not exceed max, as clamp needs an upper bound of at
    // least 0.
    radius = std::clamp(radius, 0.f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    if (radius <= 0.f) return Rect(min, max);
    constexpr int kSteps = 6;
    const glm::vec2 centres[4] = {{max.x - radius, min.y + radius},
                                  {max.x - radius, max.y - radius},
                                  {min.x + radius, max.y - radius},
                                  {min.x + radius, min.y + radius}};
    Polygon out;
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 is the lower right and sweeps from -90 to 0 degrees; each later corner starts
        // at the angle where the last one ended, so the 28 points run counter-clockwise in one
        // loop. Where two centres coincide the arcs share a point, and that doubled point only
        // adds an edge of no length.
        float start = -glm::half_pi<float>() + corner * glm::half_pi<float>();
        for (int i = 0; i <= kSteps; ++i) {
            float a = start + glm::half_pi<float>() * static_cast<float>(i) / kSteps;
            out.push_back(centres[corner] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

Polygon Ellipse(glm::vec2 min, glm::vec2 max, int segments) {
    glm::vec2 c = (min + max) * 0.5f, r = (max - min) * 0.5f;
    Polygon out;
    // The first point is not repeated at the end, because users of a Polygon close it by wrapping
    // the index. A negative count would turn into a huge size here.
    out.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

Polygon Diamond(glm::vec2 min, glm::vec2 max) {
    glm::vec2 c = (min + max) * 0.5f;
    return {{c.x, min.y}, {max.x, c.y}, {c.x, max.y}, {min.x, c.y}};
}

Polygon ClipBelow(const Polygon& poly, int axis, float limit) {
    Polygon out;
    for (size_t i = 0; i < poly.size(); ++i) {
        // Walks the edges, keeping inside points and adding one where an edge crosses the limit. A
        // square from 0 to 10 cut at x = 4 becomes (0,0), (4,0), (4,10), (0,10).
        glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        bool ina = a[axis] <= limit, inb = b[axis] <= limit;
        if (ina) out.push_back(a);
        if (ina != inb) {
            // The ends lie on different sides of the limit here, so the divisor cannot be zero.
            float t = (limit - a[axis]) / (b[axis] - a[axis]);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

namespace {

// Where the ray from centre in direction d leaves the convex polygon.
glm::vec2 RimPoint(const Polygon& poly, glm::vec2 centre, glm::vec2 d) {
    float best = 0.f;
    for (size_t i = 0; i < poly.size(); ++i) {
        glm::vec2 p = poly[i], e = poly[(i + 1) % poly.size()] - p;
        // Solves centre + d * t = p + e * u with cross products. A zero den means the edge is
        // parallel to the ray or has no length; it is skipped and its neighbours give the hit.
        float den = d.x * e.y - d.y * e.x;
        if (std::abs(den) < 1e-9f) continue;
        glm::vec2 w = p - centre;
        float t = (w.x * e.y - w.y * e.x) / den;
        float u = (w.x * d.y - w.y * d.x) / den;
        // The small slack on u lets a ray through a vertex still hit despite rounding. The
        // farthest hit ahead wins, and with none the result is the centre itself.
        if (t > best && u >= -1e-4f && u <= 1.f + 1e-4f) best = t;
    }
    return centre + d * best;
}

// Angle of a sweep fraction: 0 points down, growing clockwise.
glm::vec2 SweepDir(float fraction) {
    // A fraction of 0.25 gives -180 degrees, which points left: a quarter turn clockwise from down
    // with y up.
    float a = -glm::half_pi<float>() - fraction * glm::two_pi<float>();
    return {std::cos(a), std::sin(a)};
}

float SweepOf(glm::vec2 d) {
    float a = std::atan2(d.y, d.x);  // counter-clockwise from +x
    // The inverse of SweepDir. Straight up is 90 degrees, giving -0.5, which the floor step folds
    // to 0.5.
    float f = (-glm::half_pi<float>() - a) / glm::two_pi<float>();
    return f - std::floor(f);
}

}  // namespace

Polygon RadialFan(const Polygon& poly, glm::vec2 centre, float fraction) {
    fraction = std::clamp(fraction, 0.f, 1.f);
    if (poly.size() < 3 || fraction <= 0.f) return {};
    std::vector<float> stops;
    // About 96 steps to a full turn, so a quarter gets 24 steps and 25 stops.
    int steps = std::max(2, static_cast<int>(std::ceil(fraction * 96.f)));
    for (int i = 0; i <= steps; ++i) stops.push_back(fraction * static_cast<float>(i) / steps);
    // The polygon's own vertices inside the sweep become stops too; without them the rim would cut
    // straight across its corners. They are appended out of order, hence the sort before
    // neighbours are joined.
    for (glm::vec2 v : poly)
        if (float f = SweepOf(v - centre); f < fraction) stops.push_back(f);
    std::sort(stops.begin(), stops.end());
    Polygon fan{centre};
    for (float f : stops) fan.push_back(RimPoint(poly, centre, SweepDir(f)));
    return fan;
}

SDL_Color ToSdl(glm::vec4 c) {
    // Clamping first keeps values outside 0..1 from wrapping around in the 8-bit channels.
    c = glm::clamp(c, 0.f, 1.f);
    return SDL_Color{static_cast<Uint8>(std::lround(c.r * 255)), static_cast<Uint8>(std::lround(c.g * 255)),
                     static_cast<Uint8>(std::lround(c.b * 255)), static_cast<Uint8>(std::lround(c.a * 255))};
}

namespace {

void Draw(DrawList& r, const PixelMap& map, const Polygon& pts, const std::vector<int>& indices,
          glm::vec4 color) {
    if (pts.size() < 3 || color.a <= 0.f) return;
    SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> verts;
    verts.reserve(pts.size());
    for (glm::vec2 p : pts) {
        glm::vec2 px = map(p);
        verts.push_back(SDL_Vertex{SDL_FPoint{px.x, px.y}, c, SDL_FPoint{0, 0}});
    }
    r.Geometry(nullptr, 0, verts.data(), static_cast<int>(verts.size()), indices.data(),
               static_cast<int>(indices.size()), r.shapeBlend());
}

// Triangles (0, i, i + 1): a convex polygon fanned from its first point, or a
// fan around its hub.
std::vector<int> FanIndices(size_t n) {
    std::vector<int> idx;
    // Four points give 0,1,2 and 0,2,3. The last point is not joined back to point 1, so a partial
    // pie keeps its gap. Writing i + 1 < n avoids an unsigned underflow for small n.
    for (size_t i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    return idx;
}

}  // namespace

bool FillAlignedRect(DrawList& r, const PixelMap& map, const Polygon& poly, glm::vec4 color) {
    // Both cross terms of the map must be near zero, so a quarter turn is refused as well. A
    // mirrored axis passes, since lo and hi are taken after mapping.
    if (poly.size() != 4 || std::abs(map.ax.y) > 1e-4f || std::abs(map.ay.x) > 1e-4f) return false;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 p : poly) {
        glm::vec2 px = map(p);
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    // The corners must be the rectangle's own (a cut rectangle stays one).
    for (glm::vec2 p : poly) {
        glm::vec2 px = map(p);
        bool corner = (std::abs(px.x - lo.x) < 1e-3f || std::abs(px.x - hi.x) < 1e-3f) &&
                      (std::abs(px.y - lo.y) < 1e-3f || std::abs(px.y - hi.y) < 1e-3f);
        if (!corner) return false;
    }
    // From here on the result is true even when nothing is drawn, so that the caller does not fill
    // the shape a second way.
    if (color.a <= 0.f) return true;
    // The pixels whose centres lie inside, as the triangles would cover them.
    int x0 = static_cast<int>(std::ceil(lo.x - 0.5f)), x1 = static_cast<int>(std::ceil(hi.x - 0.5f));
    // An extent from 10.3 to 20.6 gives 10 and 21, so pixels 10 to 20 are filled. The end is
    // exclusive, and rectangles that share an edge do not both cover a pixel.
    int y0 = static_cast<int>(std::ceil(lo.y - 0.5f)), y1 = static_cast<int>(std::ceil(hi.y - 0.5f));
    if (x1 <= x0 || y1 <= y0) return true;
    SDL_Color c = ToSdl(color);
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    // An opaque fill needs no blending (the software renderer blends pixel by pixel).
    r.Fill(rect, c, c.a == 255 ? SDL_BLENDMODE_NONE : r.shapeBlend());
    return true;
}

void FillConvex(DrawList& r, const PixelMap& map, const Polygon& poly, glm::vec4 color) {
    if (poly.size() < 3) return;
    Draw(r, map, poly, FanIndices(poly.size()), color);
}

void FillFan(DrawList& r, const PixelMap& map, const Polygon& fan, glm::vec4 color) {
    if (fan.size() < 3) return;
    Draw(r, map, fan, FanIndices(fan.size()), color);
}

void FillTextured(DrawList& r, const PixelMap& map, const Polygon& poly, SDL_Texture* texture, uint64_t serial,
                  glm::vec2 min,
                  glm::vec2 max, glm::vec4 color) {
    // Texture coordinates are measured against min..max, not the polygon's own bounds, so a cut
    // polygon shows the matching part of the picture instead of squeezing all of it in. An empty
    // rectangle returns before the division.
    glm::vec2 size = max - min;
    if (poly.size() < 3 || color.a <= 0.f || size.x <= 0.f || size.y <= 0.f) return;
    SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> verts;
    verts.reserve(poly.size());
    for (glm::vec2 p : poly) {
        glm::vec2 px = map(p);
        // Texture rows run top down; local y runs up.
        SDL_FPoint uv{(p.x - min.x) / size.x, (max.y - p.y) / size.y};
        verts.push_back(SDL_Vertex{SDL_FPoint{px.x, px.y}, c, uv});
    }
    std::vector<int> idx = FanIndices(poly.size());
    r.Geometry(texture, serial, verts.data(), static_cast<int>(verts.size()), idx.data(),
               static_cast<int>(idx.size()), SDL_BLENDMODE_BLEND);
}

void Stroke(DrawList& r, const PixelMap& map, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    glm::vec2 d = b - a;
    float len = glm::length(d);
    if (len <= 0.f) return;
    // The direction turned by 90 degrees, half the width long: from (0,0) to (10,0) with width 2
    // it is (0,1), so the stroke spans y from -1 to 1 with flat ends.
    glm::vec2 n = glm::vec2(-d.y, d.x) / len * (width * 0.5f);
    FillConvex(r, map, {a + n, b + n, b - n, a - n}, color);
}

void Outline(DrawList& r, const PixelMap& map, const Polygon& poly, float width, glm::vec4 color) {
    // Each edge is a separate stroke centred on the outline, so half the width lies outside the
    // polygon. The index wraps to close the loop, and doubled points drop out in Stroke.
    for (size_t i = 0; i < poly.size(); ++i) Stroke(r, map, poly[i], poly[(i + 1) % poly.size()], width, color);
}

}  // namespace engine::shapes
