// SVG pictures drawn by the renderer: rasterised at the size drawn, stretched
// or kept in proportion as the picture says, greyed, cached per size.
#include "engine/render/art_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"
#include "tests/support/test_world.h"

namespace {

using Pixel = engine::RgbaImage::Pixel;
using Shape = engine::SpriteLook::Shape;

// Red at the top running to blue at the bottom, a white disc of radius 20 in the middle.
const char* kStretchy =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100" preserveAspectRatio="none">)svg"
    R"svg(<defs><linearGradient id="a" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#FF0000"/>)svg"
    R"svg(<stop offset="1" stop-color="#0000FF"/></linearGradient></defs>)svg"
    R"svg(<rect x="0" y="0" width="100" height="100" fill="url(#a)"/><circle cx="50" cy="50" r="20" fill="#FFFFFF"/></svg>)svg";
// The same picture keeping its proportions.
std::string Proportional() {
    std::string s = kStretchy;
    const std::string stretch = R"( preserveAspectRatio="none")";
    s.erase(s.find(stretch), stretch.size());
    return s;
}

Pixel At(const engine::RgbaImage& img, float x, float y) {
    return img.At(static_cast<int>(360 + x), static_cast<int>(640 - y));
}

class ArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        stretchy = Write("stretchy.svg", kStretchy);
        proportional = Write("proportional.svg", Proportional());
        ASSERT_TRUE(renderer.OpenOffscreen());
        renderer.SetSpriteResolver([this](const std::string& name) -> std::optional<engine::SpriteLook> {
            engine::SpriteLook look{{0, 1, 0, 1}, Shape::Rect, "", {100, 100}, "", ""};
            if (name == "stretchy") look.art = stretchy;
            else if (name == "proportional") look.art = proportional;
            else if (name == "missing") look.art = dir.path() + "/no_such.svg";
            else if (name == "cut") look.art = Write("cut.svg", std::string(kStretchy).substr(0, std::string(kStretchy).size() - 60));
            else return std::nullopt;
            return look;
        });
    }

    std::string Write(const std::string& name, const std::string& text) {
        std::string path = dir.path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    engine::Image* Picture(const std::string& sprite, glm::vec2 pos, glm::vec2 size) {
        auto* o = engine::GameObject::Create(sprite);
        o->transform().localPosition = glm::vec3(pos, 0.f);
        o->transform().size = size;
        auto* image = o->AddComponent<engine::Image>();
        image->sprite = sprite;
        return image;
    }

    testsupport::TestWorld world;
    testsupport::TempDir dir;
    std::string stretchy, proportional;
    engine::Renderer renderer;
};

TEST_F(ArtTest, APictureIsDrawnAtEachSizeItIsGiven) {
    Picture("stretchy", {-200, 300}, {100, 100});
    Picture("stretchy", {100, 300}, {300, 150});
    engine::RgbaImage img = renderer.Capture();
    EXPECT_EQ(renderer.LastFrame().pictures, 2u);
    EXPECT_EQ(renderer.LastFrame().shapes, 0u);
    for (glm::vec2 centre : {glm::vec2(-200, 300), glm::vec2(100, 300)}) {
        Pixel top = At(img, centre.x - 40, centre.y + 40), bottom = At(img, centre.x - 40, centre.y - 40);
        Pixel middle = At(img, centre.x, centre.y);
        EXPECT_GT(top.r, 180);
        EXPECT_LT(top.b, 80);
        EXPECT_GT(bottom.b, 180);
        EXPECT_LT(bottom.r, 80);
        EXPECT_EQ(middle, (Pixel{255, 255, 255, 255}));
    }
    // Stretched three times across, the disc is an ellipse 120 wide: 45 right of
    // the middle is still white on the wide one and gradient on the square one.
    EXPECT_EQ(At(img, 100 + 45, 300), (Pixel{255, 255, 255, 255}));
    Pixel square = At(img, -200 + 45, 300);
    EXPECT_GT(square.r, 90);
    EXPECT_GT(square.b, 90);
    EXPECT_LT(square.g, 30);
}

TEST_F(ArtTest, APictureThatKeepsItsProportionsIsCentredInAWideImage) {
    Picture("proportional", {0, 0}, {300, 100});
    engine::RgbaImage img = renderer.Capture();
    EXPECT_EQ(At(img, 0, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_GT(At(img, 0, 45).r, 200);  // the picture's top edge, 100 high in the middle
    EXPECT_EQ(At(img, -120, 0), At(img, -300, 300)) << "left of the picture the background shows";
}

TEST_F(ArtTest, GreyPicturesAndTintsApply) {
    auto* grey = Picture("stretchy", {-150, 0}, {100, 100});
    grey->gray = true;
    auto* tinted = Picture("stretchy", {150, 0}, {100, 100});
    tinted->color = {0.5f, 0.5f, 0.5f, 1.f};
    engine::RgbaImage img = renderer.Capture();
    Pixel g = At(img, -150, 40);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    EXPECT_NEAR(At(img, 150, 0).r, 128, 2);  // white times the image's colour
}

TEST_F(ArtTest, AnUnreadablePictureFallsBackToItsShape) {
    Picture("missing", {0, 0}, {100, 100});
    engine::RgbaImage img = renderer.Capture();
    EXPECT_EQ(At(img, 0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(renderer.LastFrame().shapes, 1u);
    EXPECT_TRUE(world.log().Contains("no_such.svg"));
}

TEST_F(ArtTest, APictureCutShortFallsBackToItsShape) {
    Picture("cut", {0, 0}, {100, 100});
    engine::RgbaImage img = renderer.Capture();
    EXPECT_EQ(At(img, 0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(renderer.LastFrame().shapes, 1u);
    EXPECT_TRUE(world.log().Contains("cut.svg is cut short"));
}

// A cache's own renderer (software, on a small surface) and the picture file.
class ArtCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(path) << kStretchy;
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        r = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(r, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(target);
    }
    testsupport::TestWorld world;
    testsupport::TempDir dir;
    std::string path = dir.path() + "/a.svg";
    SDL_Surface* target = nullptr;
    SDL_Renderer* r = nullptr;
};

TEST_F(ArtCacheTest, SizesThatChangeEveryFrameReuseTheNearestPicture) {
    {
        engine::ArtCache cache(r);
        cache.BeginFrame();
        const engine::ArtTexture* first = cache.Get(path, 100, 100, false);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->width, 100);
        // A size new this frame is served from the picture made.
        EXPECT_EQ(cache.Get(path, 110, 110, false), first);
        EXPECT_EQ(cache.size(), 1u);
        // Asked again on the next frame, the size stays and gets its own picture.
        cache.BeginFrame();
        const engine::ArtTexture* steady = cache.Get(path, 110, 110, false);
        ASSERT_NE(steady, nullptr);
        EXPECT_EQ(steady->width, 110);
        EXPECT_EQ(cache.size(), 2u);
        cache.BeginFrame();
        EXPECT_EQ(cache.Get(path, 110, 110, false), steady) << "made once, copied after";
        // Grey is a picture of its own.
        EXPECT_NE(cache.Get(path, 100, 100, true), first);
    }
}

// With a worker no picture is rasterised inside a frame: the first ask is
// told the picture is coming, and it is there once the worker has it; a turn
// of it is stood in for by the picture itself (or the nearest turn made).
TEST_F(ArtCacheTest, AWorkerMakesThePicturesAndTheirTurns) {
    {
        engine::ArtCache plain(r), cache(r);
        cache.SetWorker(true);
        bool coming = false;
        cache.BeginFrame();
        EXPECT_EQ(cache.Get(path, 100, 80, false, &coming), nullptr);
        EXPECT_TRUE(coming);
        EXPECT_EQ(cache.size(), 0u);
        cache.Settle();
        const engine::ArtTexture* made = cache.Get(path, 100, 80, false, &coming);
        ASSERT_NE(made, nullptr);
        EXPECT_FALSE(coming);
        EXPECT_EQ(made->width, 100);
        EXPECT_EQ(made->height, 80);
        const engine::ArtTexture* same = plain.Get(path, 100, 80, false);
        EXPECT_EQ(made->opaque, same->opaque);
        EXPECT_TRUE(SDL_RectEquals(&made->solid, &same->solid));

        // Turned a little: the picture stands in; turned far and mirrored: nothing yet.
        EXPECT_EQ(cache.Turned(*made, 10, false), made);
        EXPECT_EQ(cache.Turned(*made, 90, true), nullptr);
        cache.Settle();
        const engine::ArtTexture* turned = cache.Turned(*made, 10, false);
        const engine::ArtTexture* plainTurned = plain.Turned(*same, 10, false);
        ASSERT_NE(turned, nullptr);
        ASSERT_NE(plainTurned, nullptr);
        EXPECT_NE(turned, made);
        EXPECT_EQ(turned->width, plainTurned->width);
        EXPECT_EQ(turned->height, plainTurned->height);
        // The nearest turn made stands in for one close to it.
        EXPECT_EQ(cache.Turned(*made, 25, false), turned);
        ASSERT_NE(cache.Turned(*made, 90, true), nullptr);

        // A file that is not SVG is logged once and drawn as its shape.
        std::string bad = dir.path() + "/b.svg";
        std::ofstream(bad) << "plain words, no picture </svg>";
        cache.Get(bad, 10, 10, false, &coming);
        cache.Settle();
        EXPECT_EQ(cache.Get(bad, 10, 10, false, &coming), nullptr);
        EXPECT_FALSE(coming);
        EXPECT_TRUE(world.log().Contains("b.svg is not SVG"));
    }
}

TEST(ArtCache, TheRootGetsTheAskedSize) {
    std::string sized = engine::ArtCache::Sized(kStretchy, 300, 150);
    EXPECT_NE(sized.find(R"(<svg width="300" height="150" xmlns=)"), std::string::npos) << sized;
    EXPECT_EQ(sized.substr(0, sized.find('>')).find(R"(width="100")"), std::string::npos);
    EXPECT_NE(sized.find(R"(<rect x="0" y="0" width="100" height="100")"), std::string::npos)
        << "the shapes keep theirs";
}

}  // namespace
