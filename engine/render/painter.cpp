/*
 * Walks the tree of game objects once per frame and records what each visible one shows as
 * commands on a DrawList, which are played together at the end. PaintFrame sets the scale and the
 * centre that the pixel mapping uses, then PaintObject goes down from each root, carrying the
 * inherited alpha, tint and lock by value and keeping the masks on a stack of clips. Images end as
 * a picture copy, a filled shape or a piece of either; texts, labels and captions go through
 * PaintString to the text cache. Drawing goes through out_, which normally points at the frame's
 * list and is swapped for a moment while a shape is drawn into its own cached texture.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/constants.hpp>

#include "engine/anim/afterimage.h"
#include "engine/anim/particle_effect.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

// The weights add up to 1, so a grey keeps its value: pure red gives 0.299, white gives 1. It
// serves both for greying and for choosing a label's ink.
float Luminance(glm::vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

int TtfAlign(Text::Align a) {
    switch (a) {
        case Text::Align::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case Text::Align::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_CENTER;
    }
}

// Code points of a UTF-8 string (continuation bytes not counted).
size_t CodePoints(const std::string& s) {
    // A continuation byte has the form 10xxxxxx, so the mask leaves 0x80 for it. The two bytes C3
    // A9 count as one character: C3 masks to C0, A9 to 80.
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first component of its kind an object has is the one that counts.
template <class T>
void KeepFirst(const T*& slot, const Component& c) {
    // A disabled component still takes the slot, so a second, enabled one of the same kind does
    // not replace it; enabled() is tested where the slot is used.
    if (!slot) slot = dynamic_cast<const T*>(&c);
}

}  // namespace

void Painter::PaintFrame(int width, int height, bool keep) {
    auto began = std::chrono::steady_clock::now();
    // The counters run on from frame to frame, so their sum is taken here and subtracted after
    // playing to get what this frame made.
    size_t madeBefore = art_.made() + text_.made() + shapesMade_;
    // The smaller ratio lets the whole reference area fit. With a reference of 1000 by 500 and a
    // window of 1000 by 1000, the scale is min(1, 2) = 1 and the stage lies from y = 250 to y =
    // 750. Both scale_ and centre_ must be set before PixelRect or BoxOf is used.
    scale_ = std::min(static_cast<float>(width) / Screen::referenceWidth,
                      static_cast<float>(height) / Screen::referenceHeight);
    centre_ = {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    art_.BeginFrame();
    text_.BeginFrame();
    stats_ = FrameStats{};
    frame_.Begin(width, height, keep);
    out_ = &frame_;
    glm::vec2 half(Screen::referenceWidth * 0.5f, Screen::referenceHeight * 0.5f);
    SDL_Rect stage = PixelRect({-half, half});
    // Plain fills, no blending: the letterbox (only where the stage leaves a
    // border) and the stage's own background.
    if (stage.x > 0 || stage.y > 0 || stage.x + stage.w < width || stage.y + stage.h < height)
        frame_.Fill(SDL_Rect{0, 0, width, height}, shapes::ToSdl(kLetterbox), SDL_BLENDMODE_NONE);
    // Recorded before the stage's clip is pushed, so both background fills still have the target's
    // bounds as their clip.
    frame_.Fill(stage, shapes::ToSdl(kBackground), SDL_BLENDMODE_NONE);

    // The stage is the bottom of the stack: PaintObject intersects masks with clips_.back(), which
    // needs at least one entry. It is left on the stack after the walk and cleared here in the
    // next frame.
    clips_.clear();
    PushClip(stage);
    for (const auto& root : World::Roots()) PaintObject(*root, Inherited{});
    auto recorded = std::chrono::steady_clock::now();
    frame_.End();
    // Recording time includes the shape textures drawn during the walk; playing time is that of
    // End alone.
    stats_.recordUs = std::chrono::duration<float, std::micro>(recorded - began).count();
    stats_.playUs = std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - recorded).count();
    stats_.made = art_.made() + text_.made() + shapesMade_ - madeBefore;
    stats_.tiles = frame_.stats().tiles;
    stats_.tilesDrawn = frame_.stats().dirtyTiles;
    stats_.drawnWhole = frame_.stats().whole;
    stats_.layerTilesDrawn = frame_.stats().layerTiles;
}

// Sorts a component by its dynamic type and remembers the answer per class, so the chain of casts
// runs once for a class, not for every object in every frame. The order of the tests decides for a
// class that matches several: Image and Text are tried before the more general Graphic.
Painter::Part Painter::PartOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    if (auto it = parts_.find(type); it != parts_.end()) return it->second;
    Part part = Part::Other;
    if (dynamic_cast<const Image*>(&c)) part = Part::Image;
    else if (dynamic_cast<const Text*>(&c)) part = Part::Text;
    else if (dynamic_cast<const Graphic*>(&c)) part = Part::Graphic;
    else if (dynamic_cast<const CanvasGroup*>(&c)) part = Part::Group;
    else if (dynamic_cast<const RectMask*>(&c)) part = Part::Mask;
    else if (dynamic_cast<const Button*>(&c)) part = Part::Button;
    else if (dynamic_cast<const Slider*>(&c)) part = Part::Slider;
    else if (dynamic_cast<const Toggle*>(&c)) part = Part::Toggle;
    else if (dynamic_cast<const InputField*>(&c)) part = Part::InputField;
    else if (dynamic_cast<const SkeletonAnimation*>(&c)) part = Part::Skeleton;
    else if (dynamic_cast<const ParticleEffect*>(&c)) part = Part::Particles;
    parts_.emplace(type, part);
    return part;
}

// Paints the object's own images and texts in component order, then its animations, its widgets
// and last its children, so later ones lie over earlier ones. The inherited state is a copy: what
// this object changes in it reaches its descendants but not its siblings.
void Painter::PaintObject(GameObject& obj, Inherited in) {
    if (obj.destroyed() || (!obj.activeSelf() && !Afterimage::Shows(obj))) return;
    // One look at each component: what it is to the drawing (destroyed ones
    // only draw as long as their object does, as images and texts).
    Parts parts;
    for (const auto& c : obj.components()) {
        Part part = PartOf(*c);
        if (part == Part::Other || c->destroyed()) continue;
        switch (part) {
            case Part::Image:
            case Part::Text:
            case Part::Graphic: parts.graphic = parts.graphic || c->enabled(); break;
            case Part::Group: {
                auto* g = static_cast<const CanvasGroup*>(c.get());
                if (!g->enabled()) break;
                // Nested groups multiply: a group at 0.5 inside another at 0.5 leaves 0.25. The
                // lock is only ever set on the way down, so an inner interactable group does not
                // lift an outer one's lock.
                in.alpha *= std::clamp(g->alpha, 0.f, 1.f);
                if (!g->interactable) in.groupLocked = true;
                break;
            }
            case Part::Mask: KeepFirst(parts.mask, *c); break;
            case Part::Button: KeepFirst(parts.button, *c); break;
            case Part::Slider: KeepFirst(parts.slider, *c); break;
            case Part::Toggle: KeepFirst(parts.toggle, *c); break;
            case Part::InputField: KeepFirst(parts.input, *c); break;
            case Part::Skeleton:
            case Part::Particles: parts.animated = true; break;
            default: break;
        }
    }
    // Group alphas are clamped to at most 1, so the product cannot grow again further down and the
    // whole subtree can be skipped. The limit is about half a step of an 8-bit alpha (0.002 * 255
    // = 0.51).
    if (in.alpha <= 0.002f) return;
    // The tint is inherited, so texts and images below a disabled button are dimmed with it. This
    // has to come before the painting loop, which passes the same state to the object's own
    // images.
    if (const Button* b = parts.button; b && b->enabled() && (b->LooksDisabled() || in.groupLocked))
        in.tint *= kDimmed;

    Box box = BoxOf(obj);
    for (const auto& c : obj.components()) {
        if (!c->enabled()) continue;
        Part part = PartOf(*c);
        if (part == Part::Image) PaintImage(box, static_cast<const Image&>(*c), in);
        else if (part == Part::Text) PaintText(box, static_cast<const Text&>(*c), in);
    }
    if (parts.animated) PaintAnimations(obj, box, in);
    if (parts.slider || parts.toggle || parts.input) PaintWidgets(obj, parts, box, in);

    bool masked = parts.mask && parts.mask->enabled();
    // The mask clips the children; the object's own pictures, texts and widgets are already
    // recorded under the outer clip. Intersecting with the current clip means a nested mask can
    // narrow the visible area but not widen it. The early return comes before PushClip, so the
    // stack stays balanced.
    if (masked) {
        SDL_Rect rect = PixelRect(obj.transform().WorldRect());
        SDL_Rect inside;
        if (!SDL_IntersectRect(&rect, &clips_.back(), &inside)) return;  // nothing of the children shows
        PushClip(inside);
    }
    for (const auto& child : obj.children()) PaintObject(*child, in);
    if (masked) PopClip();
}

// Gives the object's rectangle in its own units around the pivot, and the map from there to
// pixels. A size of 100 by 40 with the pivot at (0.5, 0.5) gives the corners (-50, -20) and (50,
// 20).
Painter::Box Painter::BoxOf(const GameObject& obj) const {
    const Transform& t = obj.transform();
    Box b;
    b.min = -t.pivot * t.size;
    b.max = (glm::vec2(1.f) - t.pivot) * t.size;
    glm::mat4 m = t.LocalToWorld();
    // World y points up and pixel y down, hence the minus on each y part. An upright object
    // therefore has a negative ay.y, which the tests for mirroring and for cached shapes rely on.
    b.map.origin = {centre_.x + m[3].x * scale_, centre_.y - m[3].y * scale_};
    b.map.ax = {m[0].x * scale_, -m[0].y * scale_};
    b.map.ay = {m[1].x * scale_, -m[1].y * scale_};
    return b;
}

// Grey is computed from the tinted colour, so dimming still shows on a grey image; alpha is left
// out of the greying.
glm::vec4 Painter::Shade(glm::vec4 color, const Inherited& in, bool gray) const {
    glm::vec4 c(glm::vec3(color) * in.tint, color.a * in.alpha);
    if (gray) c = glm::vec4(glm::vec3(Luminance(c)), c.a);
    return c;
}

Polygon Painter::ShapeOf(const SpriteLook& look, glm::vec2 min, glm::vec2 max) const {
    switch (look.shape) {
        case SpriteLook::Shape::RoundRect:
            // The corner radius follows the shorter side: 7.2 units for a box of 100 by 40.
            return shapes::RoundRect(min, max, std::min(max.x - min.x, max.y - min.y) * 0.18f);
        case SpriteLook::Shape::Circle: {
            // More segments for bigger circles, so their rim stays smooth.
            float px = std::max(max.x - min.x, max.y - min.y) * scale_;
            // A circle 200 pixels across gets 50 segments; one of 40 pixels would get 10 and is
            // raised to 16.
            return shapes::Ellipse(min, max, std::clamp(static_cast<int>(px / 4.f), 16, 96));
        }
        case SpriteLook::Shape::Diamond: return shapes::Diamond(min, max);
        default: return shapes::Rect(min, max);
    }
}

// A name the catalogue has no look for is stored as an empty entry too, so sprites_ is asked once
// per name. The pointer returned refers to the entry in looks_, not to a copy.
const SpriteLook* Painter::LookOf(const std::string& sprite) {
    if (sprite.empty() || !sprites_) return nullptr;
    auto it = looks_.find(sprite);
    if (it == looks_.end()) it = looks_.emplace(sprite, sprites_(sprite)).first;
    return it->second ? &*it->second : nullptr;
}

void Painter::PaintImage(const Box& box, const Image& image, const Inherited& in) {
    static const SpriteLook kPlain;
    const SpriteLook* found = LookOf(image.sprite);
    const SpriteLook& look = found ? *found : kPlain;
    glm::vec2 min = box.min, max = box.max, size = max - min;
    if (size.x <= 0.f || size.y <= 0.f) return;
    // Fits the look's proportions inside the box, centred. A look of 100 by 50 in a box of 200 by
    // 200 gets k = min(2, 4) = 2 and is drawn 200 by 100.
    if (image.preserveAspect && look.size.x > 0.f && look.size.y > 0.f) {
        float k = std::min(size.x / look.size.x, size.y / look.size.y);
        glm::vec2 fit = look.size * k, c = box.centre();
        min = c - fit * 0.5f;
        max = c + fit * 0.5f;
        size = fit;
    }
    Box drawn = box;
    drawn.min = min;
    drawn.max = max;
    // A picture is tinted by the image's colour alone: the catalogue's colour is its shape's.
    bool coming = false;
    const ArtTexture* art = ArtOf(drawn, look, image.gray, &coming);
    if (coming) return;  // shown when the worker has made it
    glm::vec4 color = Shade(art ? image.color : image.color * look.color, in, image.gray);
    if (color.a <= 0.f) return;

    Polygon area = art ? shapes::Rect(min, max) : ShapeOf(look, min, max);
    bool cut = false;
    if (image.type == Image::Type::Filled) {
        // Zero draws nothing, and a full amount leaves cut false, so a full bar takes the same
        // path as an ordinary image, label included. For a box from x = -50 to 50, an amount of
        // 0.25 cuts horizontally at -50 + 100 * 0.25 = -25.
        float f = std::clamp(image.fillAmount, 0.f, 1.f);
        if (f <= 0.f) return;
        if (f < 1.f) {
            cut = true;  // a cut picture (a bar, a cool-down) shows no label
            switch (image.fillMethod) {
                case Image::FillMethod::Horizontal: area = shapes::ClipBelow(area, 0, min.x + size.x * f); break;
                case Image::FillMethod::Vertical: area = shapes::ClipBelow(area, 1, min.y + size.y * f); break;
                case Image::FillMethod::Radial360: area = shapes::RadialFan(area, (min + max) * 0.5f, f); break;
            }
        }
    }
    if (!art) {
        if (!cut || look.label.empty()) {
            PaintLook(drawn, look, color, area, !cut);
        } else {
            // The look may be the shared entry in looks_, so the label is cleared on a copy.
            // Passing false for whole keeps the cut outline out of the shape cache, whose key does
            // not describe the cut.
            SpriteLook unlabelled = look;
            unlabelled.label.clear();
            PaintLook(drawn, unlabelled, color, area, false);
        }
        return;
    }
    PaintArt(drawn, *art, color, cut ? &area : nullptr);
    if (!cut) PaintCaption(drawn, look, color.a);
}

const ArtTexture* Painter::ArtOf(const Box& box, const SpriteLook& look, bool gray, bool* coming) {
    // Cleared first, because the early returns below give nullptr without asking the cache, and
    // the caller must not take that for a picture still being made.
    if (coming) *coming = false;
    if (look.art.empty()) return nullptr;
    // The picture is asked for at the size it has on screen, scale included: 50 units at 1.5
    // pixels per unit ask for 75 pixels. A side that rounds to zero has no picture.
    glm::vec2 px = box.extent() * glm::vec2(box.map.scaleX(), box.map.scaleY());
    int w = static_cast<int>(std::lround(px.x)), h = static_cast<int>(std::lround(px.y));
    if (w < 1 || h < 1) return nullptr;
    return art_.Get(look.art, w, h, gray, coming);
}

// Without an area the picture is recorded as a plain or turned copy; with one, the outline left by
// a partial fill is drawn as textured geometry.
void Painter::PaintArt(const Box& box, const ArtTexture& art, glm::vec4 color, const Polygon* area) {
    ++stats_.pictures;
    SDL_Color col = shapes::ToSdl(color);
    const PixelMap& m = box.map;
    if (!area) {
        // The whole picture: one copy, turned and mirrored with its object.
        float sx = m.scaleX(), sy = m.scaleY();
        if (sx <= 0.f || sy <= 0.f) return;
        glm::vec2 along = m.ax / sx;
        // With y pointing down, an upright object has ax = (1, 0) and ay = (0, -1), so the cross
        // product is -1; mirrored in x it is +1. Turning along back then leaves an angle of 0 plus
        // a flip, instead of half a turn.
        bool mirroredX = m.ax.x * m.ay.y - m.ax.y * m.ay.x > 0.f;
        if (mirroredX) along = -along;
        glm::vec2 c = m(box.centre()), px = box.extent() * glm::vec2(sx, sy);
        // A picture made at this size is copied pixel for pixel (not stretched by
        // the fraction of a pixel its rectangle has over it).
        bool ownSize = art.width == static_cast<int>(std::lround(px.x)) &&
                       art.height == static_cast<int>(std::lround(px.y));
        if (ownSize) px = glm::vec2(static_cast<float>(art.width), static_cast<float>(art.height));
        SDL_FRect dst{c.x - px.x * 0.5f, c.y - px.y * 0.5f, px.x, px.y};
        double angle = glm::degrees(std::atan2(along.y, along.x));
        // An opaque picture (a background) is copied without blending unless it fades.
        bool straight = std::abs(angle) < 1e-3;
        SDL_BlendMode mode = art.opaque && col.a == 255 && straight ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // The software renderer turns or mirrors a copy through a scratch picture
        // each time: a turned picture is made once per step of turn and copied.
        const ArtTexture* drawn = &art;
        if (!straight || mirroredX) {
            int step = ArtCache::kTurnStep;
            // Rounds to the nearest step, so that nearby angles share one texture. With a step of
            // 5, an angle of 47 would use the picture made for 45. If no turned picture is to be
            // had, CopyEx draws the exact angle.
            int degrees = static_cast<int>(std::lround(angle / step)) * step;
            const ArtTexture* turned = art_.Turned(art, degrees, mirroredX);
            if (!turned) {
                out_->CopyEx(art.texture, art.serial, dst, col, mode, angle,
                             mirroredX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                return;
            }
            drawn = turned;
            // The turned picture has other dimensions than the original, so it takes the
            // original's stretch and stays centred on the same point. A picture 100 wide drawn at
            // 50 gives 0.5, and its turned version 140 wide is drawn at 70.
            float kx = px.x / static_cast<float>(art.width), ky = px.y / static_cast<float>(art.height);
            glm::vec2 size(turned->width * kx, turned->height * ky);
            if (ownSize) size = glm::vec2(static_cast<float>(turned->width), static_cast<float>(turned->height));
            dst = SDL_FRect{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
        }
        out_->Copy(drawn->texture, drawn->serial, dst, col, mode, &drawn->solid, drawn->pixels);
        return;
    }
    shapes::FillTextured(*out_, m, *area, art.texture, art.serial, box.min, box.max, color);
}

// Tries the look's picture first, then text alone for an icon, then the shape cache, and fills
// directly when none of these applies. whole tells that area is the shape's full outline; it is a
// condition for caching.
void Painter::PaintLook(const Box& box, const SpriteLook& look, glm::vec4 color, const Polygon& area, bool whole) {
    bool coming = false;
    if (const ArtTexture* art = ArtOf(box, look, false, &coming)) {
        PaintArt(box, *art, color, nullptr);
        PaintCaption(box, look, color.a);
        return;
    }
    if (coming) return;
    ++stats_.shapes;
    if (!look.label.empty()) stats_.shapeLabels.push_back(look.label);
    glm::vec2 size = box.extent();
    if (look.shape == SpriteLook::Shape::Icon) {  // text alone: the text cache has it
        PaintString(box, look.label, std::min(size.x, size.y) * 0.75f, color, TTF_WRAPPED_ALIGN_CENTER, true, false);
        return;
    }
    // A rectangle is one plain fill; a cut shape changes from frame to frame.
    bool plain = look.shape == SpriteLook::Shape::Rect;
    // A false answer comes before anything is recorded for the frame, so falling through to
    // DrawShape does not draw the shape twice.
    if (cacheLooks_ && whole && !plain && PaintCachedShape(box, look, color, area)) return;
    DrawShape(box, look, color, area);
}

// Fill and label are separate steps because the shape cache stores the fill alone and calls
// DrawLabel itself on each use.
void Painter::DrawShape(const Box& box, const SpriteLook& look, glm::vec4 color, const Polygon& area) {
    FillShape(box, look, color, area);
    DrawLabel(box, look, color);
}

void Painter::FillShape(const Box& box, const SpriteLook& look, glm::vec4 color, const Polygon& area) {
    // A rectangle square to the screen is a plain fill, far cheaper than triangles.
    if (look.shape != SpriteLook::Shape::Rect || !shapes::FillAlignedRect(*out_, box.map, area, color))
        shapes::FillConvex(*out_, box.map, area, color);
}

void Painter::DrawLabel(const Box& box, const SpriteLook& look, glm::vec4 color) {
    if (look.label.empty()) return;
    glm::vec2 size = box.extent();
    float shortSide = std::min(size.x, size.y);
    // Dark ink on light fills and white on dark ones: on white (1.0) the label is dark, on pure
    // red (0.299) it is white. The ink takes the fill's alpha, so both fade together.
    glm::vec4 ink = Luminance(color) > 0.55f ? glm::vec4(0.12f, 0.12f, 0.14f, color.a) : glm::vec4(1, 1, 1, color.a);
    float k = CodePoints(look.label) <= 2 ? 0.5f : 0.3f;
    Box inner = box;
    inner.min.x += size.x * 0.05f;
    inner.max.x -= size.x * 0.05f;
    // A label of one or two characters keeps to one line on a narrow button.
    float fit =
        size.x * 0.85f / static_cast<float>(std::clamp<size_t>(CodePoints(look.label), 1, 2));
    PaintString(inner, look.label, std::min({shortSide * k, 64.f, fit}), ink,
                TTF_WRAPPED_ALIGN_CENTER, true, true);
}

// Draws the shape from a texture of its own, made on first use. It answers false, with nothing
// added to the frame, when the shape is turned, mirrored or too big, or when the texture cannot be
// made or drawn into.
bool Painter::PaintCachedShape(const Box& box, const SpriteLook& look, glm::vec4 color, const Polygon& area) {
    const PixelMap& m = box.map;
    if (std::abs(m.ax.y) > 1e-4f || std::abs(m.ay.x) > 1e-4f || m.ax.x <= 0.f || m.ay.y >= 0.f) return false;
    // The texture keeps the shape's place within a pixel (in eighths), so that a
    // copy covers the same pixels as filling it there would.
    glm::vec2 topLeft = m({box.min.x, box.max.y});
    glm::vec2 px = box.extent() * glm::vec2(m.ax.x, -m.ay.y);
    // A corner at x = 10.3 splits into 10 and 0.3, kept as 0.25 in the key. With a width of 20 the
    // texture is ceil(20.25) + 1 = 22 pixels wide. The fraction may round up to a full 1, which
    // the size also allows for.
    glm::vec2 whole = glm::floor(topLeft), frac = glm::round((topLeft - whole) * 8.f) / 8.f;
    int w = static_cast<int>(std::ceil(frac.x + px.x)) + 1, h = static_cast<int>(std::ceil(frac.y + px.y)) + 1;
    if (w < 1 || h < 1 || w > 2048 || h > 2048) return false;
    SDL_Color c = shapes::ToSdl(color);
    char head[96];
    // The key must hold whatever changes the stored pixels: shape, size, place within the pixel
    // and colour with alpha. The label is left out because it is drawn over the copy; anything new
    // that FillShape depends on has to be added here.
    std::snprintf(head, sizeof head, "%d|%d|%d|%.3f|%.3f|%.2f|%.2f|%02x%02x%02x%02x", static_cast<int>(look.shape),
                  w, h, px.x, px.y, frac.x, frac.y, c.r, c.g, c.b, c.a);
    std::string id = head;

    SDL_Texture* texture = nullptr;
    uint64_t serial = 0;
    if (auto it = shapeIndex_.find(id); it != shapeIndex_.end()) {
        // Moves the entry to the front as the most recently used. Splicing a list does not
        // invalidate its iterators, so those held in shapeIndex_ stay good.
        shapes_.splice(shapes_.begin(), shapes_, it->second);
        texture = it->second->texture;
        serial = it->second->serial;
        ++stats_.shapesFromCache;
    } else {
        texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        // The frame may itself be drawn into a texture: that target comes back after.
        SDL_Texture* previous = SDL_GetRenderTarget(r_);
        if (!texture || SDL_SetRenderTarget(r_, texture) != 0) {
            if (texture) SDL_DestroyTexture(texture);
            return false;
        }
        // The shape's own pixels, alpha and all, on a clear picture; blended when copied.
        DrawList own(r_);
        own.Begin(w, h, false);
        own.SetShapeBlend(SDL_BLENDMODE_NONE);
        own.Fill(SDL_Rect{0, 0, w, h}, SDL_Color{0, 0, 0, 0}, SDL_BLENDMODE_NONE);
        Box inside = box;
        // Only whole pixels are taken off, so the shape keeps its fraction and starts inside the
        // texture's first pixel: a corner at 10.3 moves to 0.3.
        inside.map.origin -= whole;
        // FillShape records into whatever out_ points at, so it is aimed at the small list and put
        // back at once. The frame's own commands wait for frame_.End(), so switching the render
        // target here does not disturb them.
        DrawList* frame = out_;
        out_ = &own;
        FillShape(inside, look, color, area);
        out_ = frame;
        // Has to run before the target is put back, since playing draws into the renderer's
        // current target.
        own.End();
        SDL_SetRenderTarget(r_, previous);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        serial = NewTextureSerial();
        shapes_.push_front(CachedShape{id, texture, w, h, serial});
        shapeIndex_[id] = shapes_.begin();
        shapeBytes_ += static_cast<size_t>(w) * h * 4;
        ++shapesMade_;
        while (shapes_.size() > 1 && shapeBytes_ > kMaxShapeBytes) {
            CachedShape& last = shapes_.back();
            shapeBytes_ -= static_cast<size_t>(last.width) * last.height * 4;
            SDL_DestroyTexture(last.texture);
            shapeIndex_.erase(last.id);
            shapes_.pop_back();
        }
    }
    // Placed on whole pixels at the texture's own size, so nothing is stretched. The modulation is
    // white because colour and alpha are already in the pixels.
    SDL_FRect dst{whole.x, whole.y, static_cast<float>(w), static_cast<float>(h)};
    out_->Copy(texture, serial, dst, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_BLEND);
    DrawLabel(box, look, color);  // from the text cache, as when filled directly
    return true;
}

// The renderer must still exist here: SDL_DestroyRenderer frees its textures itself.
Painter::~Painter() {
    for (auto& s : shapes_) SDL_DestroyTexture(s.texture);
}

void Painter::PaintCaption(const Box& box, const SpriteLook& look, float alpha) {
    const std::string& caption = look.caption;
    if (caption.empty() || alpha <= 0.f) return;
    glm::vec2 size = box.extent();
    Box band = box;
    auto chars = static_cast<float>(std::max<size_t>(CodePoints(caption), 1));
    // The size is limited by height and by width per character. Four characters on 200 by 100 give
    // min(42, 160 / 4) = 40 in the middle, min(40, 120 / 4) = 30 at the right and min(25, 190 / 4)
    // = 25 at the bottom.
    float fontSize = std::min(size.y * 0.42f, size.x * 0.8f / chars);
    switch (look.captionAt) {
        case SpriteLook::Place::Right:
            band.min.x += size.x * 0.34f;
            fontSize = std::min(size.y * 0.4f, size.x * 0.6f / chars);
            break;
        case SpriteLook::Place::Bottom:
            // Local y points up, so the bottom band starts at min.y. It is made wider than the
            // picture by a tenth on each side.
            band.max.y = band.min.y + size.y * 0.3f;
            band.min.x -= size.x * 0.1f;
            band.max.x += size.x * 0.1f;
            fontSize = std::min(size.y * 0.25f, size.x * 0.95f / chars);
            break;
        default: break;
    }
    // A dark rim keeps the name readable on any picture.
    constexpr glm::vec4 kRim{0.16f, 0.1f, 0.2f, 1.f};
    // Turns 1.6 pixels into local units, so the rim looks equally thick at any scale: 0.8 units at
    // a scale of 2. The lower bound avoids dividing by zero for an object squeezed flat.
    float px = 1.6f / std::max(box.map.scaleX(), 1e-3f);
    for (glm::vec2 d : {glm::vec2(-px, -px), glm::vec2(px, -px), glm::vec2(-px, px), glm::vec2(px, px)}) {
        Box rim = band;
        rim.min += d;
        rim.max += d;
        PaintString(rim, caption, fontSize, glm::vec4(glm::vec3(kRim), alpha), TTF_WRAPPED_ALIGN_CENTER, true, false);
    }
    PaintString(band, caption, fontSize, glm::vec4(1.f, 1.f, 1.f, alpha), TTF_WRAPPED_ALIGN_CENTER, true, false);
}

void Painter::PaintText(const Box& box, const Text& text, const Inherited& in) {
    glm::vec4 color = Shade(text.color, in);
    if (color.a <= 0.f) return;
    if (text.outline.a > 0.f) {
        // The outline: the text in its ink a little way off in eight directions, under the text.
        glm::vec4 ink = Shade(text.outline, in);
        ink.a *= color.a;
        // The distance is in local units and grows with the font: 2 at size 28, and 1.5 for sizes
        // up to 21.
        const float d = std::max(1.5f, static_cast<float>(text.fontSize) / 14.f);
        for (int i = 0; i < 8; ++i) {
            // 0.785398 is a quarter of pi, so the eight copies lie 45 degrees apart.
            float a = static_cast<float>(i) * 0.785398f;
            Box shifted = box;
            glm::vec2 off{d * std::cos(a), d * std::sin(a)};
            shifted.min += off;
            shifted.max += off;
            PaintString(shifted, text.text, static_cast<float>(text.fontSize), ink, TtfAlign(text.alignment),
                        text.bold, true);
        }
    }
    PaintString(box, text.text, static_cast<float>(text.fontSize), color, TtfAlign(text.alignment), text.bold, true);
}

// Draws one string centred vertically on the box and aligned along its width. Returns the width it
// takes in local units, at most the box's when that has a width, or 0 when nothing is drawn.
float Painter::PaintString(const Box& box, const std::string& s, float size, glm::vec4 color, int align,
                           bool bold, bool wrap) {
    if (s.empty() || color.a <= 0.f) return 0.f;
    const PixelMap& m = box.map;
    float sx = m.scaleX(), sy = m.scaleY();
    // The font size follows the vertical scale: 20 units at 1.5 pixels per unit ask for 30 pixels.
    // Under 3 pixels the text is left out.
    int px = static_cast<int>(std::lround(size * sy));
    if (px < 3 || sx <= 0.f) return 0.f;
    float boxW = (box.max.x - box.min.x) * sx;
    SDL_Color col = shapes::ToSdl(color);
    // Alpha is not in the key but goes into the copy's modulation, so a fading text keeps using
    // one texture. The wrap width is 0 for a single line, and also for a box narrower than the
    // font size.
    TextKey key{s, px, bold, wrap && boxW >= static_cast<float>(px) ? static_cast<int>(boxW) : 0, align,
                static_cast<uint32_t>(col.r) << 16 | static_cast<uint32_t>(col.g) << 8 | col.b};
    const TextTexture* t = text_.Get(key);
    if (!t) return 0.f;
    // Another size of the text stands in (scaled) while this one is made.
    float k = t->pixelSize == px || t->pixelSize <= 0 ? 1.f : static_cast<float>(px) / static_cast<float>(t->pixelSize);

    // Local +x in pixels; a mirrored object keeps its text readable.
    glm::vec2 along = m.ax / sx;
    bool mirrored = m.ax.x * m.ay.y - m.ax.y * m.ay.x > 0.f;
    if (mirrored) along = -along;
    float w = static_cast<float>(t->width) * k, h = static_cast<float>(t->height) * k;
    float off = 0.f;
    if (boxW > 0.f) {
        bool overflow = !wrap && w > boxW;  // a single line wider than the box shows its end
        // Offsets run from the box's centre. In a box of 100, a text of 60 goes to -20 at the left
        // and +20 at the right. An unwrapped one of 140 aligned left also gets 50 - 70 = -20,
        // which puts its right edge at 50, the box's end.
        if (align == TTF_WRAPPED_ALIGN_LEFT && !overflow) off = -boxW * 0.5f + w * 0.5f;
        if (align == TTF_WRAPPED_ALIGN_RIGHT || (align == TTF_WRAPPED_ALIGN_LEFT && overflow))
            off = boxW * 0.5f - w * 0.5f;
    }
    // along is a unit vector in pixels, so the offset follows the text's direction when the object
    // is turned.
    glm::vec2 c = m(box.centre()) + along * off;
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    SDL_Color mod{255, 255, 255, col.a};
    double angle = glm::degrees(std::atan2(along.y, along.x));
    if (std::abs(angle) < 1e-3) out_->Copy(t->texture, t->serial, dst, mod, SDL_BLENDMODE_BLEND, nullptr, t->pixels);
    else out_->CopyEx(t->texture, t->serial, dst, mod, SDL_BLENDMODE_BLEND, angle, SDL_FLIP_NONE);
    return std::min(w, boxW > 0.f ? boxW : w) / sx;
}

// Clips go to frame_ rather than out_, so a shape being drawn into its own texture is not cut by
// the masks around its object.
void Painter::PushClip(const SDL_Rect& rect) {
    clips_.push_back(rect);
    frame_.SetClip(rect);
}

void Painter::PopClip() {
    clips_.pop_back();
    // With the stack empty the clip becomes a square from -2^24 to 2^24, in effect no clip, with
    // its position and size still well inside an int.
    constexpr int kAll = 1 << 24;
    frame_.SetClip(clips_.empty() ? SDL_Rect{-kAll, -kAll, 2 * kAll, 2 * kAll} : clips_.back());
}

// Rounds outwards, so pixels covered in part are included: from 10.2 to 20.5 gives x = 10 and a
// width of 11. The world's max.y becomes the top edge because y is flipped.
SDL_Rect Painter::PixelRect(const Transform::Rect& world) const {
    float x0 = centre_.x + world.min.x * scale_, x1 = centre_.x + world.max.x * scale_;
    float y0 = centre_.y - world.max.y * scale_, y1 = centre_.y - world.min.y * scale_;
    int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    return SDL_Rect{ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy};
}

}  // namespace engine
