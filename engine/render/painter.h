#pragma once
// Draws the scene graph onto one SDL renderer: roots and children in tree
// order (later siblings on top), only active objects, clipped by RectMask,
// faded by CanvasGroup alpha. World space is the 720 x 1280 reference,
// centred on the origin with y up, letterboxed into the target.
#include <SDL.h>

#include <list>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/art_cache.h"
#include "engine/render/draw_list.h"
#include "engine/render/painter_stats.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite_look.h"
#include "engine/render/text_cache.h"

namespace engine {

class Image;
class Text;

class Painter {
public:
    Painter(SDL_Renderer* renderer, TextCache& text, ArtCache& art, const SpriteResolver& sprites)
        : r_(renderer), text_(text), art_(art), sprites_(sprites), frame_(renderer) {
        frame_.SetLayers(true);
    }

    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the target and draws every root. keep: the target still shows
    // the last frame this painter drew, and only what changed is drawn again.
    void PaintFrame(int width, int height, bool keep = false);
    // Shapes drawn once into a texture and copied after, their labels from the
    // text cache (on), or filled again every frame (off, for comparison).
    void SetLookCache(bool on) { cacheLooks_ = on; }
    // Sprite looks are asked of the resolver once per name; a new resolver
    // forgets them.
    void ForgetLooks() { looks_.clear(); }
    // The pixels of the target when it is a software surface (see DrawList::SetDirectTarget).
    void SetDirectTarget(SDL_Surface* surface) { frame_.SetDirectTarget(surface); }
    // The target was drawn over or replaced: the next frame is drawn whole.
    void DrawWholeNext() { frame_.Invalidate(); }
    const FrameStats& stats() const { return stats_; }

    // What the subtree below an object inherits.
    struct Inherited {
        float alpha = 1.f;          // product of CanvasGroup alphas
        float tint = 1.f;           // colour factor of dimmed (disabled-looking) buttons
        bool groupLocked = false;   // inside a non-interactable CanvasGroup
    };

    static constexpr glm::vec4 kLetterbox{0.f, 0.f, 0.f, 1.f};
    static constexpr glm::vec4 kBackground{0.11f, 0.13f, 0.17f, 1.f};
    static constexpr float kDimmed = 0.55f;

private:
    struct Box {
        glm::vec2 min{0.f}, max{0.f};  // local rectangle
        PixelMap map;
        glm::vec2 centre() const { return (min + max) * 0.5f; }
        glm::vec2 extent() const { return max - min; }
    };

    // What a component is to the drawing, found once for each class.
    enum class Part : uint8_t {
        Other, Image, Text, Graphic, Group, Mask, Button, Slider, Toggle, InputField, Skeleton, Particles
    };
    // The components of one object that shape its drawing (the first of each kind).
    struct Parts {
        bool graphic = false;   // an enabled image, text or other graphic
        bool animated = false;  // a skeleton or a particle effect
        const class Button* button = nullptr;
        const class RectMask* mask = nullptr;
        const class Slider* slider = nullptr;
        const class Toggle* toggle = nullptr;
        const class InputField* input = nullptr;
    };
    Part PartOf(const Component& c);
    // The sprite's look from the resolver (asked once per name), or nullptr.
    const SpriteLook* LookOf(const std::string& sprite);

    void PaintObject(GameObject& obj, Inherited in);
    Box BoxOf(const GameObject& obj) const;
    glm::vec4 Shade(glm::vec4 color, const Inherited& in, bool gray = false) const;

    void PaintImage(const Box& box, const Image& image, const Inherited& in);
    void PaintText(const Box& box, const Text& text, const Inherited& in);
    void PaintWidgets(const GameObject& obj, const Parts& parts, const Box& box, const Inherited& in);
    void PaintAnimations(const GameObject& obj, const Box& box, const Inherited& in);

    // A sprite's look filling the polygon (clipped by fill: not whole), with its label.
    void PaintLook(const Box& box, const SpriteLook& look, glm::vec4 color, const Polygon& area, bool whole = true);
    void DrawShape(const Box& box, const SpriteLook& look, glm::vec4 color, const Polygon& area);
    void FillShape(const Box& box, const SpriteLook& look, glm::vec4 color, const Polygon& area);
    void DrawLabel(const Box& box, const SpriteLook& look, glm::vec4 color);
    // The look from its texture, made on first use; false when the box is turned or mirrored.
    bool PaintCachedShape(const Box& box, const SpriteLook& look, glm::vec4 color, const Polygon& area);
    // The sprite's SVG picture at the box's pixel size, or nullptr (then the
    // shape is drawn, unless *coming: the picture is being made).
    const ArtTexture* ArtOf(const Box& box, const SpriteLook& look, bool gray, bool* coming = nullptr);
    // The picture over the box, cut to area (a polygon of the box, fanned from its first point).
    void PaintArt(const Box& box, const ArtTexture& art, glm::vec4 color, const Polygon* area);
    // A picture's caption: along the bottom of a square one, right of the icon on a wide one.
    void PaintCaption(const Box& box, const SpriteLook& look, float alpha);
    Polygon ShapeOf(const SpriteLook& look, glm::vec2 min, glm::vec2 max) const;
    // Text centred in the box (or aligned left/right in it); returns the drawn width in local units.
    float PaintString(const Box& box, const std::string& s, float size, glm::vec4 color, int align, bool bold,
                      bool wrap);

    void PushClip(const SDL_Rect& rect);
    void PopClip();
    SDL_Rect PixelRect(const Transform::Rect& world) const;

    SDL_Renderer* r_;
    TextCache& text_;
    ArtCache& art_;
    const SpriteResolver& sprites_;
    DrawList frame_;            // the frame's drawing, played when it is complete
    DrawList* out_ = &frame_;   // where drawing goes now (a shape's own texture while it is made)
    float scale_ = 1.f;         // pixels per reference unit
    glm::vec2 centre_{0.f};     // pixel of the world origin
    std::vector<SDL_Rect> clips_;
    std::unordered_map<const std::type_info*, Part> parts_;
    std::unordered_map<std::string, std::optional<SpriteLook>> looks_;
    FrameStats stats_;

    // Shape looks drawn into textures, least recently used out past a byte bound.
    struct CachedShape {
        std::string id;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t serial = 0;
    };
    bool cacheLooks_ = true;
    std::list<CachedShape> shapes_;  // most recently used first
    std::unordered_map<std::string, std::list<CachedShape>::iterator> shapeIndex_;
    size_t shapeBytes_ = 0;
    size_t shapesMade_ = 0;
    static constexpr size_t kMaxShapeBytes = 32u << 20;
};

}  // namespace engine
