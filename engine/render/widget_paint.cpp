// The widgets that have no picture of their own in the scene: sliders as a bar
// with a fill, toggles with a check mark, input fields with their text, and the
// animation stand-ins drawn with a simple motion.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/anim/particle_effect.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/time.h"
#include "engine/render/painter.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

// Colours as r, g, b, a from 0 to 1; they go through Shade with the inherited state before
// drawing.
constexpr glm::vec4 kTrack{0.16f, 0.17f, 0.22f, 1.f};
constexpr glm::vec4 kFill{0.98f, 0.78f, 0.22f, 1.f};
constexpr glm::vec4 kKnob{0.97f, 0.97f, 0.97f, 1.f};
constexpr glm::vec4 kEdge{0.45f, 0.47f, 0.52f, 1.f};
constexpr glm::vec4 kField{0.97f, 0.97f, 0.95f, 1.f};
constexpr glm::vec4 kInk{0.12f, 0.12f, 0.14f, 1.f};
constexpr glm::vec4 kPlaceholder{0.55f, 0.55f, 0.58f, 1.f};
constexpr glm::vec4 kCheck{0.13f, 0.62f, 0.25f, 1.f};
constexpr glm::vec4 kSpark{1.f, 0.86f, 0.4f, 1.f};

}  // namespace

void Painter::PaintWidgets(const GameObject& obj, const Parts& parts, const Box& box, const Inherited& in) {
    glm::vec2 min = box.min, max = box.max, size = max - min;
    if (size.x <= 0.f || size.y <= 0.f) return;
    // With a graphic of its own the object already has a background, so the track, the toggle's
    // box and the field are left out, and only the fill, knob, check and text are drawn over it.
    bool own = parts.graphic;

    if (auto* s = parts.slider; s && s->enabled()) {
        // Over a background picture the bar sits inside it.
        glm::vec2 inset = own ? glm::vec2(size.y * 0.15f) : glm::vec2(0.f);
        // The inset comes from the height on both axes: a 200 by 20 slider with a picture gets a
        // bar of 194 by 14.
        glm::vec2 a = min + inset, b = max - inset;
        float radius = (b.y - a.y) * 0.5f;
        Polygon bar = shapes::RoundRect(a, b, radius);
        if (!own) shapes::FillConvex(*out_, box.map, bar, Shade(kTrack, in));
        float v = std::clamp(s->normalizedValue(), 0.f, 1.f);
        float x = a.x + (b.x - a.x) * v;
        // The fill is the whole rounded bar cut off at x, so its left end keeps the bar's curve
        // even at small values.
        if (v > 0.f) shapes::FillConvex(*out_, box.map, shapes::ClipBelow(bar, 0, x), Shade(kFill, in));
        if (s->interactable) {
            // This is a radius, so the knob is taller than the slider: at height 20 it is 14, and
            // the knob stands out 4 above and below.
            float k = size.y * 0.7f;
            glm::vec2 c(x, (min.y + max.y) * 0.5f);
            Polygon knob = shapes::Ellipse(c - k, c + k, 32);
            shapes::FillConvex(*out_, box.map, knob, Shade(kKnob, in));
            shapes::Outline(*out_, box.map, knob, 2.f, Shade(kEdge, in));
        }
    }

    if (auto* t = parts.toggle; t && t->enabled()) {
        float side = std::min(size.x, size.y);
        // The mark sits in the largest centred square, with a as its lower left corner.
        glm::vec2 c = box.centre(), a = c - side * 0.5f;
        if (!own) {
            Polygon square = shapes::RoundRect(a, a + side, side * 0.15f);
            shapes::FillConvex(*out_, box.map, square, Shade(kKnob, in));
            shapes::Outline(*out_, box.map, square, std::max(1.5f, side * 0.05f), Shade(kEdge, in));
        }
        if (t->isOn()) {
            // Fractions of the square with y up: a short stroke down from p1 to p2, then a long
            // one up to p3.
            glm::vec2 p1 = a + side * glm::vec2(0.22f, 0.52f), p2 = a + side * glm::vec2(0.42f, 0.3f),
                      p3 = a + side * glm::vec2(0.8f, 0.74f);
            float w = side * 0.13f;
            shapes::Stroke(*out_, box.map, p1, p2, w, Shade(kCheck, in));
            // Starts a little before p2, along its own line, to cover the notch that two flat
            // stroke ends would leave at the bend.
            shapes::Stroke(*out_, box.map, p2 - glm::normalize(p3 - p2) * (w * 0.4f), p3, w, Shade(kCheck, in));
        }
    }

    if (auto* f = parts.input; f && f->enabled()) {
        if (!own) {
            Polygon field = shapes::RoundRect(min, max, size.y * 0.2f);
            shapes::FillConvex(*out_, box.map, field, Shade(kField, in));
            shapes::Outline(*out_, box.map, field, 2.f, Shade(kEdge, in));
        }
        float pad = std::min(14.f, size.x * 0.05f);
        // A field 60 high gets text of size 27; very low or tall fields stop at 14 and 40.
        float fontSize = std::clamp(size.y * 0.45f, 14.f, 40.f);
        Box inner = box;
        inner.min.x += pad;
        inner.max.x -= pad;
        bool empty = f->text().empty();
        SDL_Rect rect = PixelRect(obj.transform().WorldRect()), inside;
        // The new clip is cut to the current one, so text cannot show outside an enclosing clip.
        // With no overlap it returns before PushClip, which keeps pushes and pops paired; any part
        // added after the input field would be skipped too.
        if (!SDL_IntersectRect(&rect, &clips_.back(), &inside)) return;
        PushClip(inside);
        float drawn = PaintString(inner, empty ? f->placeholder : f->text(), fontSize,
                                  Shade(empty ? kPlaceholder : kInk, in), TTF_WRAPPED_ALIGN_LEFT, false, false);
        if (f->focused() && std::fmod(Time::unscaledTime, 1.0) < 0.5) {
            // In an empty field the caret stands at the start, not after the placeholder. Text
            // longer than the field leaves it at the right edge.
            float x = std::min(inner.min.x + (empty ? 0.f : drawn) + 2.f, inner.max.x);
            float y = box.centre().y;
            shapes::Stroke(*out_, box.map, {x, y - fontSize * 0.6f}, {x, y + fontSize * 0.6f}, 2.5f, Shade(kInk, in));
        }
        PopClip();
    }
}

void Painter::PaintAnimations(const GameObject& obj, const Box& box, const Inherited& in) {
    glm::vec2 size = box.extent();
    for (auto* skel : obj.GetComponents<SkeletonAnimation>()) {
        if (!skel->enabled() || !skel->valid()) continue;
        std::optional<SpriteLook> found;
        // The resolver may be unset, and calling an empty std::function throws. Without a look, a
        // rounded box labelled with the skeleton's name is drawn instead.
        if (sprites_ && !skel->sprite().empty()) found = sprites_(skel->sprite());
        SpriteLook look = found.value_or(SpriteLook{glm::vec4(0.85f, 0.72f, 0.5f, 1.f), SpriteLook::Shape::RoundRect,
                                                    skel->skeletonData()->name, {}, {}, {}});
        // The object's own rectangle comes first, then the look's natural size, then a 120 by 120
        // square.
        glm::vec2 extent = size.x > 0.f && size.y > 0.f ? size : (look.size.x > 0.f ? look.size : glm::vec2(120.f));
        // A gentle pulse while an animation plays, one beat per pass.
        float k = 1.f;
        if (TrackEntry e = skel->GetCurrent(0)) {
            // The clamp keeps the divisor above zero and the beat between 0.4 and 2 seconds; the
            // scale stays within 0.94 and 1.06.
            float period = std::clamp(e.duration, 0.4f, 2.f);
            k = 1.f + 0.06f * std::sin(glm::two_pi<float>() * skel->time() / period);
        }
        Box drawn = box;
        // An object without area has no useful centre, so the picture goes around the local
        // origin.
        glm::vec2 c = size.x > 0.f && size.y > 0.f ? box.centre() : glm::vec2(0.f);
        drawn.min = c - extent * 0.5f * k;
        drawn.max = c + extent * 0.5f * k;
        // A look with art is tinted from white, so its colour applies only to the shape.
        PaintLook(drawn, look, Shade(look.art.empty() ? look.color : glm::vec4(1.f), in),
                  ShapeOf(look, drawn.min, drawn.max));
    }
    for (auto* fx : obj.GetComponents<ParticleEffect>()) {
        if (!fx->enabled() || !fx->IsAlive()) continue;
        // Sparks flying out from the centre and fading, a burst per cycle.
        float radius = 0.5f * (size.x > 0.f ? std::max(size.x, size.y) : 80.f);
        float period = std::clamp(fx->duration, 0.3f, 1.5f);
        // Runs from 0 up to 1 and starts again each period; distance, size and fading all follow
        // it.
        float phase = std::fmod(fx->time(), period) / period;
        float alpha = (1.f - phase) * (fx->isPlaying() ? 1.f : 0.5f);
        glm::vec2 c = size.x > 0.f ? box.centre() : glm::vec2(0.f);
        for (int i = 0; i < 8; ++i) {
            // Eight sparks 45 degrees apart, all turning by up to 0.6 radians during a burst.
            float a = glm::two_pi<float>() * static_cast<float>(i) / 8.f + phase * 0.6f;
            // From a quarter of the radius out to all of it, while each spark shrinks from 0.12 to
            // 0.06 of the radius.
            glm::vec2 p = c + glm::vec2(std::cos(a), std::sin(a)) * radius * (0.25f + 0.75f * phase);
            float s = radius * 0.12f * (1.f - 0.5f * phase);
            shapes::FillConvex(*out_, box.map, shapes::Ellipse(p - s, p + s, 12),
                               Shade(glm::vec4(glm::vec3(kSpark), alpha), in));
        }
    }
}

}  // namespace engine
