// Frames drawn again only where they changed are the frames drawn whole:
// after each change to a scene (something moved, turned, filled, faded,
// retexted, shown or hidden, over or under an opaque panel) the picture left
// by the partial redraw is compared byte for byte with the same frame drawn
// from scratch.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"
#include "tests/engine/render/image_quad.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;
using engine::RgbaImage;
using Shape = engine::SpriteLook::Shape;

// A cream panel with rounded corners: opaque inside, see-through at the corners.
const char* kPanel =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100" preserveAspectRatio="none">)svg"
    R"svg(<rect x="0" y="0" width="100" height="100" rx="10" fill="#F4E8C8"/>)svg"
    R"svg(<rect x="10" y="10" width="80" height="20" fill="#C86432"/></svg>)svg";

struct Scene {
    GameObject* runner = nullptr;   // a ball in the open
    GameObject* walker = nullptr;   // a ball under the panel
    GameObject* timer = nullptr;    // a ball cut to a pie
    GameObject* backdrop = nullptr; // a see-through dark layer over all of them
    GameObject* panel = nullptr;    // the opaque picture over the backdrop
    GameObject* hint = nullptr;     // a labelled plate over the panel's edge, hidden at first
    engine::Text* score = nullptr;  // a line of text in the open
};

// What a step expects of the tiles drawn again.
enum class Drawn {
    None,             // nothing that shows changed
    AroundTheChange,  // some, less than half the frame
    AllButThePanel,   // some, but not those inside the opaque panel
};

struct Step {
    std::function<void(Scene&)> change;
    Drawn drawn;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"a sprite moved", {{[](Scene& s) { s.runner->transform().localPosition += glm::vec3(37, 11, 0); }, Drawn::AroundTheChange}}},
        {"a sprite moved under the opaque panel",
         {{[](Scene& s) { s.walker->transform().localPosition += glm::vec3(20, -15, 0); }, Drawn::None}}},
        {"a sprite moved out from under the panel",
         {{[](Scene& s) { s.walker->transform().localPosition += glm::vec3(0, -260, 0); }, Drawn::AroundTheChange}}},
        {"a text changed", {{[](Scene& s) { s.score->text = "得分 1024"; }, Drawn::AroundTheChange}}},
        {"a text turned beside a moving sprite",
         {{[](Scene& s) { s.score->gameObject()->transform().localEulerAngles = {0, 0, 20}; }, Drawn::AroundTheChange},
          {[](Scene& s) { s.runner->transform().localPosition += glm::vec3(60, 150, 0); }, Drawn::AroundTheChange}}},
        {"a pie cut further", {{[](Scene& s) { s.timer->GetComponent<engine::Image>()->fillAmount = 0.35f; }, Drawn::AroundTheChange}}},
        {"a panel shown, then hidden",
         {{[](Scene& s) { s.hint->SetActive(true); }, Drawn::AroundTheChange},
          {[](Scene& s) { s.hint->SetActive(false); }, Drawn::AroundTheChange}}},
        {"the panel hidden and shown again",
         {{[](Scene& s) { s.panel->SetActive(false); }, Drawn::AroundTheChange},
          {[](Scene& s) { s.panel->SetActive(true); }, Drawn::AroundTheChange}}},
        {"the backdrop faded", {{[](Scene& s) { s.backdrop->GetComponent<engine::Image>()->color.a = 0.3f; }, Drawn::AllButThePanel}}},
        {"the backdrop faded on while a sprite moved under it",
         {{[](Scene& s) { s.backdrop->GetComponent<engine::Image>()->color.a = 0.5f; }, Drawn::AllButThePanel},
          {[](Scene& s) {
               s.backdrop->GetComponent<engine::Image>()->color.a = 0.4f;
               s.runner->transform().localPosition += glm::vec3(25, 40, 0);
           }, Drawn::AllButThePanel},
          {[](Scene& s) { s.backdrop->SetActive(false); }, Drawn::AllButThePanel},
          {[](Scene& s) { s.backdrop->SetActive(true); }, Drawn::AllButThePanel}}},
        {"nothing changed", {{[](Scene&) {}, Drawn::None}}},
    };
    return cases;
}

class PartialRedrawTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        panelArt = dir.path() + "/panel.svg";
        std::ofstream(panelArt) << kPanel;
        ASSERT_TRUE(renderer.OpenOffscreen());
        renderer.SetSpriteResolver([this](const std::string& name) -> std::optional<engine::SpriteLook> {
            static const std::map<std::string, engine::SpriteLook> looks = {
                {"ball", {{0.2f, 0.5f, 1, 1}, Shape::Circle, "", {100, 100}, "", ""}},
                {"plate", {{0.9f, 0.3f, 0.2f, 1}, Shape::RoundRect, "提示", {200, 80}, "", ""}},
                {"shade", {{0, 0, 0, 1}, Shape::Rect, "", {100, 100}, "", ""}},
            };
            if (name == "panel") {
                engine::SpriteLook look{{1, 1, 1, 1}, Shape::Rect, "", {500, 400}, "", ""};
                look.art = panelArt;
                return look;
            }
            auto it = looks.find(name);
            return it == looks.end() ? std::nullopt : std::optional(it->second);
        });
        scene.runner = Quad("Runner", {-220, -400}, {80, 80}, {1, 1, 1, 1}, "ball");
        scene.walker = Quad("Walker", {0, 150}, {60, 60}, {1, 0.6f, 0.6f, 1}, "ball");
        scene.timer = Quad("Timer", {220, -380}, {90, 90}, {1, 1, 1, 1}, "ball");
        auto* cut = scene.timer->GetComponent<engine::Image>();
        cut->type = engine::Image::Type::Filled;
        cut->fillMethod = engine::Image::FillMethod::Radial360;
        cut->fillAmount = 0.7f;
        auto* label = GameObject::Create("Score");
        label->transform().localPosition = {-120, -250, 0};
        label->transform().size = {300, 60};
        scene.score = label->AddComponent<engine::Text>();
        scene.score->text = "得分 512";
        scene.score->fontSize = 36;
        scene.backdrop = Quad("Backdrop", {0, 0}, {720, 1280}, {1, 1, 1, 0.6f}, "shade");
        scene.panel = Quad("Panel", {0, 100}, {500, 400}, {1, 1, 1, 1}, "panel");
        scene.hint = Quad("Hint", {250, 280}, {200, 80}, {1, 1, 1, 1}, "plate");
        scene.hint->SetActive(false);
    }

    static GameObject* Quad(const std::string& name, glm::vec2 pos, glm::vec2 size, engine::Color color,
                            const std::string& sprite) {
        return testsupport::ImageQuad(name, pos, size, color, sprite);
    }

    // The frame as left by a partial redraw, and the same frame drawn whole.
    std::pair<RgbaImage, RgbaImage> Frames() {
        RgbaImage partial = renderer.Capture();
        drawnAgain = renderer.LastFrame().tilesDrawn;
        layerDrawnAgain = renderer.LastFrame().layerTilesDrawn;
        tiles = renderer.LastFrame().tiles;
        renderer.SetPartialRedraw(false);
        RgbaImage whole = renderer.Capture();
        renderer.SetPartialRedraw(true);
        return {partial, whole};
    }

    testsupport::TestWorld world;
    testsupport::TempDir dir;
    std::string panelArt;
    engine::Renderer renderer;
    Scene scene;
    size_t drawnAgain = 0, layerDrawnAgain = 0, tiles = 0;
};

size_t DifferingBytes(const RgbaImage& a, const RgbaImage& b) {
    if (a.pixels.size() != b.pixels.size()) return std::max(a.pixels.size(), b.pixels.size());
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

TEST_P(PartialRedrawTest, EachFrameIsTheFrameDrawnWhole) {
    auto [first, firstWhole] = Frames();
    ASSERT_EQ(DifferingBytes(first, firstWhole), 0u);
    ASSERT_EQ(drawnAgain, tiles) << "the first frame is drawn whole";
    int step = 0;
    for (const Step& s : GetParam().steps) {
        ++step;
        s.change(scene);
        auto [partial, whole] = Frames();
        EXPECT_EQ(DifferingBytes(partial, whole), 0u) << "step " << step;
        switch (s.drawn) {
            case Drawn::None: EXPECT_EQ(drawnAgain, 0u) << "step " << step; break;
            case Drawn::AroundTheChange:
                EXPECT_GT(drawnAgain, 0u) << "step " << step;
                EXPECT_LT(drawnAgain, tiles / 2) << "step " << step << ": only around the change";
                break;
            case Drawn::AllButThePanel:
                // The panel (500 x 400 pixels) holds a hundred tiles of 32 pixels and more.
                EXPECT_GT(drawnAgain, tiles / 2) << "step " << step;
                EXPECT_LE(drawnAgain, tiles - 100) << "step " << step;
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, PartialRedrawTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// While the backdrop fades, what lies under it is kept in a layer and drawn
// again there only where it changed.
TEST_F(PartialRedrawTest, UnderAFadingBackdropOnlyWhatChangedIsDrawnAgain) {
    Frames();
    Frames();
    auto* shade = scene.backdrop->GetComponent<engine::Image>();
    shade->color.a = 0.45f;
    Frames();
    EXPECT_EQ(layerDrawnAgain, 0u) << "nothing under the backdrop changed";
    EXPECT_GT(drawnAgain, tiles / 2);
    shade->color.a = 0.3f;
    scene.runner->transform().localPosition += glm::vec3(10, 0, 0);
    auto [partial, whole] = Frames();
    EXPECT_EQ(DifferingBytes(partial, whole), 0u);
    EXPECT_GT(layerDrawnAgain, 0u);
    EXPECT_LT(layerDrawnAgain, 30u) << "the tiles around the runner";
}

// A frame whose panel covers everything that moved under it draws nothing
// again, yet shows the moved sprite once the panel goes.
TEST_F(PartialRedrawTest, WhatMovedUnderThePanelShowsWhenThePanelGoes) {
    Frames();
    scene.walker->transform().localPosition += glm::vec3(30, 20, 0);
    Frames();
    EXPECT_EQ(drawnAgain, 0u);
    scene.panel->SetActive(false);
    auto [partial, whole] = Frames();
    EXPECT_EQ(DifferingBytes(partial, whole), 0u);
    // The walker's centre (world (30, 170)) is the ball's blue under the backdrop, not the panel's cream.
    RgbaImage::Pixel p = partial.At(360 + 30, 640 - 170);
    EXPECT_LT(p.r, 120);
    EXPECT_GT(p.b, p.r);
}

}  // namespace

// A stretched copy samples its texture by where its clip starts, so it is
// drawn whole or not at all: a small fill moving across part of it redraws
// all of it, and the target stays what a whole redraw gives.
TEST(DrawListTest, AStretchedCopyIsRedrawnWholeWhenPartOfItChanges) {
    constexpr int kSide = 256;
    auto frame = [](SDL_Surface* s) {
        RgbaImage img;
        img.width = s->w;
        img.height = s->h;
        const auto* p = static_cast<const uint8_t*>(s->pixels);
        img.pixels.assign(p, p + static_cast<size_t>(s->pitch) * s->h);
        return img;
    };
    SDL_Surface* targets[2] = {SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888),
                               SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888)};
    ASSERT_TRUE(targets[0] && targets[1]);
    SDL_Renderer* renderers[2] = {SDL_CreateSoftwareRenderer(targets[0]), SDL_CreateSoftwareRenderer(targets[1])};
    ASSERT_TRUE(renderers[0] && renderers[1]);
    // A 7 x 5 checker of colours, stretched over 200 x 150 pixels.
    SDL_Surface* checker = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            static_cast<Uint32*>(checker->pixels)[y * checker->pitch / 4 + x] =
                SDL_MapRGBA(checker->format, static_cast<Uint8>(x * 36), static_cast<Uint8>(y * 60),
                            (x + y) % 2 ? 255 : 40, 255);
    SDL_Texture* textures[2] = {SDL_CreateTextureFromSurface(renderers[0], checker),
                                SDL_CreateTextureFromSurface(renderers[1], checker)};
    SDL_FreeSurface(checker);
    engine::DrawList partial(renderers[0]), whole(renderers[1]);
    engine::DrawList* lists[2] = {&partial, &whole};
    uint64_t serial = engine::NewTextureSerial();
    for (int step = 0; step < 6; ++step) {
        for (int i = 0; i < 2; ++i) {
            engine::DrawList& list = *lists[i];
            list.Begin(kSide, kSide, i == 0);
            list.Fill({0, 0, kSide, kSide}, {20, 30, 40, 255}, SDL_BLENDMODE_NONE);
            list.Copy(textures[i], serial, {13.f, 21.f, 200.f, 150.f}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND);
            list.Fill({150 + step * 9, 40, 20, 20}, {250, 250, 250, 128}, SDL_BLENDMODE_BLEND);
            list.End();
        }
        EXPECT_EQ(DifferingBytes(frame(targets[0]), frame(targets[1])), 0u) << "step " << step;
        if (step == 0) continue;
        // The copy's 7 x 6 tiles of the 8 x 8, in one rectangle.
        EXPECT_FALSE(partial.stats().whole) << "step " << step;
        EXPECT_EQ(partial.stats().dirtyTiles, 42u) << "step " << step;
    }
    for (int i = 0; i < 2; ++i) {
        SDL_DestroyTexture(textures[i]);
        SDL_DestroyRenderer(renderers[i]);
        SDL_FreeSurface(targets[i]);
    }
}

// Translucent fills blended straight into a software surface's pixels give
// the pixels the renderer's own fill gives, in each 32-bit layout, clipped
// as it clips.
TEST(DrawListTest, FillsBlendedIntoTheSurfaceAreTheRenderersFills) {
    constexpr int kW = 97, kH = 61;
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        SDL_Surface* targets[2] = {SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format),
                                   SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format)};
        ASSERT_TRUE(targets[0] && targets[1]);
        // Every byte value under the fills, alpha included.
        for (SDL_Surface* t : targets)
            for (int i = 0; i < kW * kH; ++i) static_cast<Uint32*>(t->pixels)[i] = static_cast<Uint32>(i) * 2654435761u;
        SDL_Renderer* renderers[2] = {SDL_CreateSoftwareRenderer(targets[0]), SDL_CreateSoftwareRenderer(targets[1])};
        ASSERT_TRUE(renderers[0] && renderers[1]);
        engine::DrawList direct(renderers[0]), plain(renderers[1]);
        direct.SetDirectTarget(targets[0]);
        for (engine::DrawList* list : {&direct, &plain}) {
            list->Begin(kW, kH, false);
            list->Fill({-5, -5, 60, 40}, {200, 30, 90, 153}, SDL_BLENDMODE_BLEND);
            list->Fill({0, 0, kW, kH}, {0, 0, 0, 3}, SDL_BLENDMODE_BLEND);
            list->Fill({10, 12, 80, 70}, {255, 255, 255, 254}, SDL_BLENDMODE_BLEND);
            list->SetClip({20, 15, 33, 21});
            list->Fill({0, 0, kW, kH}, {17, 250, 128, 77}, SDL_BLENDMODE_BLEND);
            list->End();
        }
        const auto* a = static_cast<const uint8_t*>(targets[0]->pixels);
        const auto* b = static_cast<const uint8_t*>(targets[1]->pixels);
        size_t bytes = static_cast<size_t>(targets[0]->pitch) * kH, differing = 0;
        for (size_t i = 0; i < bytes; ++i) differing += a[i] != b[i];
        EXPECT_EQ(differing, 0u) << SDL_GetPixelFormatName(format);
        for (int i = 0; i < 2; ++i) {
            SDL_DestroyRenderer(renderers[i]);
            SDL_FreeSurface(targets[i]);
        }
    }
}

// Copies blended straight into a software surface from the pictures' own
// pixels: unscaled, what the renderer gives (up to its rounding); scaled,
// the same pixels whether drawn whole or a clip at a time.
TEST(DrawListTest, CopiesBlendedIntoTheSurfaceAreTheRenderersCopies) {
    constexpr int kW = 90, kH = 70;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int i = 0; i < 37 * 23; ++i)  // every alpha: clear, opaque and between
        static_cast<Uint32*>(picture->pixels)[i] = (i % 5 == 0 ? 0u : i % 5 == 1 ? 255u : static_cast<Uint32>(i * 7 % 256)) << 24 |
                                                   (static_cast<Uint32>(i) * 2654435761u & 0xffffffu);
    auto target = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
        for (int i = 0; i < kW * kH; ++i) static_cast<Uint32*>(s->pixels)[i] = static_cast<Uint32>(i) * 40503u & 0xffffffu;
        return s;
    };
    auto maxGap = [](SDL_Surface* a, SDL_Surface* b) {  // in red, green and blue (RGB888's fourth byte is unused)
        int gap = 0;
        for (int i = 0; i < kW * kH * 4; ++i)
            if (i % 4 != 3)
            gap = std::max(gap, std::abs(static_cast<const Uint8*>(a->pixels)[i] - static_cast<const Uint8*>(b->pixels)[i]));
        return gap;
    };
    for (Uint8 alpha : {255, 200, 77}) {
        SDL_Surface *direct = target(), *plain = target();
        SDL_Renderer *rd = SDL_CreateSoftwareRenderer(direct), *rp = SDL_CreateSoftwareRenderer(plain);
        SDL_Texture *td = SDL_CreateTextureFromSurface(rd, picture), *tp = SDL_CreateTextureFromSurface(rp, picture);
        SDL_SetTextureBlendMode(td, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(tp, SDL_BLENDMODE_BLEND);
        engine::DrawList own(rd), sdl(rp);
        own.SetDirectTarget(direct);
        uint64_t serial = engine::NewTextureSerial();
        for (engine::DrawList* list : {&own, &sdl}) {
            list->Begin(kW, kH, false);
            list->Copy(list == &own ? td : tp, serial, {11.f, 7.f, 37.f, 23.f}, {255, 255, 255, alpha},
                       SDL_BLENDMODE_BLEND, nullptr, list == &own ? picture : nullptr);
            list->End();
        }
        EXPECT_LE(maxGap(direct, plain), 2) << "alpha " << int(alpha);

        // Stretched: the frame drawn whole, then drawn again a clip at a time over a fresh target.
        SDL_Surface* parts = target();
        SDL_Renderer* rparts = SDL_CreateSoftwareRenderer(parts);
        SDL_Texture* tparts = SDL_CreateTextureFromSurface(rparts, picture);
        engine::DrawList whole(rd), split(rparts);
        SDL_Surface* fresh = target();
        SDL_BlitSurface(fresh, nullptr, direct, nullptr);
        whole.SetDirectTarget(direct);
        split.SetDirectTarget(parts);
        whole.Begin(kW, kH, false);
        whole.Copy(td, serial, {5.5f, 3.f, 71.f, 50.f}, {255, 255, 255, alpha}, SDL_BLENDMODE_BLEND, nullptr, picture);
        whole.End();
        for (SDL_Rect clip : {SDL_Rect{0, 0, 40, kH}, SDL_Rect{40, 0, 50, 30}, SDL_Rect{40, 30, 50, 40}}) {
            split.Begin(kW, kH, false);
            split.SetClip(clip);
            split.Copy(tparts, serial, {5.5f, 3.f, 71.f, 50.f}, {255, 255, 255, alpha}, SDL_BLENDMODE_BLEND, nullptr,
                       picture);
            split.End();
        }
        EXPECT_EQ(maxGap(direct, parts), 0) << "alpha " << int(alpha);
        for (SDL_Texture* t : {td, tp, tparts}) SDL_DestroyTexture(t);
        for (SDL_Renderer* r : {rd, rp, rparts}) SDL_DestroyRenderer(r);
        for (SDL_Surface* s : {direct, plain, parts, fresh}) SDL_FreeSurface(s);
    }
    SDL_FreeSurface(picture);
}
