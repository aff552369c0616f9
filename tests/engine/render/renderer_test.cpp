/*
 * Renders small scenes of game objects into an off-screen picture and checks single pixels, pixel
 * counts or whole frames. The fixture opens the renderer and installs a resolver that turns sprite
 * names into looks; a test then builds objects, sets their components and calls Capture, which
 * draws the scene as it stands at that moment. Colour checks allow a small tolerance for rounding,
 * while tests that compare one frame with another demand equal bytes. The letterbox test makes its
 * own renderer because it needs another picture size.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/anim/particle_effect.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/io/resources.h"
#include "engine/render/painter.h"
#include "engine/ui/widgets.h"
#include "tests/engine/render/image_quad.h"
#include "tests/support/test_world.h"

namespace {

using engine::RgbaImage;
using Pixel = RgbaImage::Pixel;
using Shape = engine::SpriteLook::Shape;

// The off-screen picture is the reference size, so world (x, y) is pixel (360 + x, 640 - y).
Pixel At(const RgbaImage& img, float x, float y) {
    // World y grows upwards and pixel rows grow downwards, hence the minus: world (100, 200) is
    // pixel (460, 440). This holds only for a 720 x 1280 picture.
    return img.At(static_cast<int>(360 + x), static_cast<int>(640 - y));
}

// Each value must lie in 0..255; the casts would wrap 256 to 0 without a warning.
Pixel Rgb(int r, int g, int b) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

// A copy in 0..255 steps, so a new colour in the painter has to be repeated here. Checks for
// hidden, clipped or unfilled areas compare against it.
const Pixel kBackground = Rgb(28, 33, 43);  // Painter::kBackground

// Compares channel by channel and leaves alpha out. The bytes are promoted to int before the
// subtraction, so a negative difference is fine for abs.
bool Near(Pixel a, Pixel b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult IsColor(Pixel got, Pixel want) {
    // On failure both colours are printed; the int() casts are needed because a uint8_t would be
    // streamed as a character.
    if (Near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                         << ") is not (" << int(want.r) << ", " << int(want.g) << ", "
                                         << int(want.b) << ")";
}

// Each test gets a fresh fixture. The world is declared before the renderer, so it is built first
// and destroyed last.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes googletest skip the test body, so no test draws with a
        // renderer that did not open.
        ASSERT_TRUE(renderer.OpenOffscreen());
        // Only "ball" and "tag" have a look. Any other name yields nullopt, and the image is then
        // expected as a plain rectangle in its own colour.
        renderer.SetSpriteResolver([](const std::string& name) -> std::optional<engine::SpriteLook> {
            if (name == "ball") return engine::SpriteLook{{0, 0, 1, 1}, Shape::Circle, "", {100, 100}, "", ""};
            if (name == "tag") return engine::SpriteLook{{1, 1, 1, 1}, Shape::RoundRect, "金币", {200, 100}, "", ""};
            return std::nullopt;
        });
    }

    // The position is the centre of the image and counts from the parent if there is one,
    // otherwise from the world's origin.
    engine::GameObject* Quad(const std::string& name, glm::vec2 pos, glm::vec2 size, engine::Color color,
                             engine::GameObject* parent = nullptr, const std::string& sprite = "") {
        return testsupport::ImageQuad(name, pos, size, color, sprite, parent);
    }

    testsupport::TestWorld world;
    engine::Renderer renderer;
};

TEST_F(RendererTest, DrawsImagesWhereTheyAreOnTheBackground) {
    Quad("Red", {100, 200}, {100, 100}, {1, 0, 0, 1});
    Quad("Green", {-200, -300}, {50, 80}, {0, 1, 0, 1});
    RgbaImage img = renderer.Capture();
    // Fatal, because At assumes exactly this size when it turns world points into pixels.
    ASSERT_EQ(img.width, 720);
    ASSERT_EQ(img.height, 1280);
    EXPECT_TRUE(IsColor(At(img, 100, 200), Rgb(255, 0, 0)));
    // The image is 100 wide around x = 100, so it covers 50 to 150: 148 is just inside and 153
    // just outside.
    EXPECT_TRUE(IsColor(At(img, 148, 248), Rgb(255, 0, 0)));
    EXPECT_TRUE(IsColor(At(img, 153, 200), kBackground));
    EXPECT_TRUE(IsColor(At(img, -200, -300), Rgb(0, 255, 0)));
    EXPECT_TRUE(IsColor(At(img, 0, 0), kBackground));
    // Counts distinct colours, packed as 0xRRGGBB. Background, red and green make at least three,
    // and blended edges may add more.
    std::set<uint32_t> colors;
    // Pixels are four bytes each, and the fourth, alpha, is skipped.
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        colors.insert(img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2]);
    EXPECT_GE(colors.size(), 3u);
}

TEST_F(RendererTest, SpriteLooksShapeAndTintImages) {
    Quad("Ball", {-150, 0}, {100, 100}, {1, 1, 1, 1}, nullptr, "ball");
    Quad("DimBall", {150, 0}, {100, 100}, {0.5f, 0.5f, 0.5f, 1}, nullptr, "ball");
    Quad("Unknown", {0, 300}, {100, 100}, {1, 0.5f, 0, 1}, nullptr, "no_such_sprite");
    RgbaImage img = renderer.Capture();
    EXPECT_TRUE(IsColor(At(img, -150, 0), Rgb(0, 0, 255)));
    // The point is 48 off the centre both ways, about 68 away, while the circle's radius is 50. It
    // would be covered if the shape were ignored.
    EXPECT_TRUE(IsColor(At(img, -198, 48), kBackground));  // a circle leaves the corners out
    // Blue 1 times 0.5 is 127.5 of 255, so the tolerance takes either rounding.
    EXPECT_TRUE(IsColor(At(img, 150, 0), Rgb(0, 0, 128)));  // image colour multiplies
    EXPECT_TRUE(IsColor(At(img, -48, 348), Rgb(255, 128, 0)));  // unknown: the plain rectangle
}

TEST_F(RendererTest, AFrameFromCachedShapesIsTheFrameFilledDirectly) {
    // Replaces the fixture's resolver with one look for each of four shapes, all with coloured
    // fills and three with labels, so that both ways of drawing have more to agree on.
    renderer.SetSpriteResolver([](const std::string& name) -> std::optional<engine::SpriteLook> {
        static const std::map<std::string, engine::SpriteLook> looks = {
            {"ball", {{0.2f, 0.4f, 1, 1}, Shape::Circle, "", {100, 100}, "", ""}},
            {"tag", {{1, 0.9f, 0.3f, 1}, Shape::RoundRect, "金币", {200, 100}, "", ""}},
            {"gem", {{0.3f, 0.8f, 0.5f, 1}, Shape::Diamond, "7", {80, 80}, "", ""}},
            {"plate", {{0.6f, 0.2f, 0.2f, 1}, Shape::Rect, "出售", {140, 60}, "", ""}},
        };
        auto it = looks.find(name);
        // Wrapping the copy in std::optional gives both branches of the conditional a common type.
        return it == looks.end() ? std::nullopt : std::optional(it->second);
    });
    Quad("Ball", {-200, 300}, {100, 100}, {1, 1, 1, 1}, nullptr, "ball");
    Quad("SmallBall", {-60, 330}, {37, 37}, {1, 1, 1, 1}, nullptr, "ball");
    Quad("Tag", {120, 300}, {200, 100}, {1, 1, 1, 1}, nullptr, "tag");
    Quad("Gem", {-200, 0}, {80, 80}, {1, 1, 1, 1}, nullptr, "gem")->GetComponent<engine::Image>()->gray = true;
    Quad("Plate", {100, 0}, {140, 60}, {0.5f, 0.5f, 0.5f, 1}, nullptr, "plate");
    auto* off = Quad("Off", {0, -300}, {200, 100}, {1, 1, 1, 1}, nullptr, "tag");
    off->AddComponent<engine::Button>()->interactable = false;  // dimmed
    // Turned by 30 degrees, which keeps this one out of the shape cache, as the count below
    // expects.
    Quad("Turned", {-150, -300}, {80, 80}, {1, 1, 1, 1}, nullptr, "gem")->transform().localEulerAngles = {0, 0, 30};

    renderer.Capture();  // the first frame makes the textures
    RgbaImage cached = renderer.Capture();
    // LastFrame describes the latest Capture, so it has to be read before the next one. Of the
    // seven images, Plate is a rectangle and Turned is rotated, which leaves Ball, SmallBall, Tag,
    // Gem and Off.
    EXPECT_EQ(renderer.LastFrame().shapesFromCache, 5u) << "every shape but the turned one and the rectangle";
    renderer.SetLookCache(false);
    RgbaImage direct = renderer.Capture();
    EXPECT_EQ(renderer.LastFrame().shapesFromCache, 0u);
    // Fatal, since the loop below indexes both buffers by the size of the first.
    ASSERT_EQ(cached.pixels.size(), direct.pixels.size());
    size_t differ = 0;
    // Adds one for each differing byte. No tolerance applies: a cached shape must match a directly
    // filled one exactly, edges and labels included.
    for (size_t i = 0; i < cached.pixels.size(); ++i) differ += cached.pixels[i] != direct.pixels[i];
    EXPECT_EQ(differ, 0u);
    // Two blank frames would also be equal, so one pixel proves that something was drawn: 0.2 and
    // 0.4 of 255 are 51 and 102.
    EXPECT_TRUE(IsColor(At(cached, -200, 300), Rgb(51, 102, 255)));
}

TEST_F(RendererTest, GreyImagesAreDrawnInGreyscale) {
    auto* o = Quad("Red", {0, 0}, {100, 100}, {1, 0, 0, 1});
    o->GetComponent<engine::Image>()->gray = true;
    Pixel p = At(renderer.Capture(), 0, 0);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
    // With the common red weight of 0.299, 255 becomes about 76.
    EXPECT_NEAR(p.r, 76, 2);  // the luminance of pure red
}

TEST_F(RendererTest, FillAmountCutsTheImage) {
    using Method = engine::Image::FillMethod;
    // One fill setting with a point that must be coloured and one that must show the background.
    struct Case {
        Method method;
        float amount;
        glm::vec2 filled, empty;  // points relative to the centre of a 200 x 200 image
    };
    // The image spans -100 to 100 both ways. Horizontal 0.5 fills x from -100 to 0, so -50 is in
    // and 50 is out; vertical 0.25 fills the lowest 50, y from -100 to -50, so -80 is in and -20
    // is out. Radial 0.75 leaves only the bottom-right quarter empty.
    const Case cases[] = {
        {Method::Horizontal, 0.5f, {-50, 0}, {50, 0}},
        {Method::Vertical, 0.25f, {0, -80}, {0, -20}},
        // Radial: from straight down, clockwise as seen on screen: a quarter is the bottom-left.
        {Method::Radial360, 0.25f, {-50, -50}, {50, -50}},
        {Method::Radial360, 0.75f, {50, 50}, {50, -50}},
    };
    for (const Case& c : cases) {
        // Without the reset, bars of earlier cases would still be in the scene and could colour
        // the point that should be empty.
        engine::World::Reset();
        auto* o = Quad("Bar", {0, 0}, {200, 200}, {1, 1, 0, 1});
        auto* image = o->GetComponent<engine::Image>();
        image->type = engine::Image::Type::Filled;
        image->fillMethod = c.method;
        image->fillAmount = c.amount;
        RgbaImage img = renderer.Capture();
        EXPECT_TRUE(IsColor(At(img, c.filled.x, c.filled.y), Rgb(255, 255, 0))) << int(c.method) << " " << c.amount;
        EXPECT_TRUE(IsColor(At(img, c.empty.x, c.empty.y), kBackground)) << int(c.method) << " " << c.amount;
    }
}

TEST_F(RendererTest, TreeOrderActiveFlagsGroupsAndMasks) {
    Quad("Under", {0, 0}, {100, 100}, {1, 0, 0, 1});
    Quad("Over", {50, 0}, {100, 100}, {0, 0, 1, 1});  // a later root is drawn on top
    Quad("Hidden", {-250, 0}, {50, 50}, {0, 1, 0, 1})->SetActive(false);
    auto* faded = Quad("Faded", {250, 0}, {50, 50}, {1, 1, 1, 1});
    // Alpha 0 must leave no trace of the white image, although the object stays active.
    faded->AddComponent<engine::CanvasGroup>()->alpha = 0.f;
    auto* half = Quad("Half", {0, 300}, {50, 50}, {1, 1, 1, 1});
    half->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    auto* mask = Quad("Mask", {0, -300}, {100, 100}, {0, 0, 0, 1});
    mask->AddComponent<engine::RectMask>();
    // Placed relative to the mask, this child spans x from -150 to 150, while the mask lets
    // through only -50 to 50.
    Quad("Wide", {0, 0}, {300, 50}, {0, 1, 0, 1}, mask);

    RgbaImage img = renderer.Capture();
    // Red covers x from -50 to 50 and blue from 0 to 100. At -30 there is only red; at 30 they
    // overlap and the later one wins.
    EXPECT_TRUE(IsColor(At(img, -30, 0), Rgb(255, 0, 0)));
    EXPECT_TRUE(IsColor(At(img, 30, 0), Rgb(0, 0, 255)));
    EXPECT_TRUE(IsColor(At(img, -250, 0), kBackground));
    EXPECT_TRUE(IsColor(At(img, 250, 0), kBackground));
    // Half white over the background is the mean of both, channel by channel: (141, 144, 149).
    EXPECT_TRUE(IsColor(At(img, 0, 300), Rgb((255 + 28) / 2, (255 + 33) / 2, (255 + 43) / 2)));
    EXPECT_TRUE(IsColor(At(img, 40, -300), Rgb(0, 255, 0)));   // inside the mask
    EXPECT_TRUE(IsColor(At(img, 100, -300), kBackground));     // clipped away
}

TEST_F(RendererTest, ChineseTextIsDrawn) {
    auto* o = engine::GameObject::Create("Label");
    // Centred on the origin, this box covers pixel columns 160 to 559 and rows 600 to 679, which
    // is the area the first loop scans.
    o->transform().size = {400, 80};
    auto* text = o->AddComponent<engine::Text>();
    text->text = "合并英雄守卫道路";
    text->fontSize = 40;
    RgbaImage img = renderer.Capture();
    int ink = 0, white = 0, outside = 0;
    for (int y = 600; y < 680; ++y)
        for (int x = 160; x < 560; ++x) {
            // Counts every pixel that is clearly not background, including the soft edges; the
            // next line counts only the solid ones.
            if (!Near(img.At(x, y), kBackground, 8)) ++ink;
            if (Near(img.At(x, y), Rgb(255, 255, 255), 8)) ++white;
        }
    // Rows within about 10 pixels of the box are left out of this check, and so are the columns
    // beside it.
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x)
            if ((y < 590 || y >= 690) && !Near(img.At(x, y), kBackground, 8)) ++outside;
    EXPECT_GT(ink, 1500);  // eight glyphs of 40 pixels
    EXPECT_EQ(outside, 0);
    EXPECT_GT(white, 500);  // solid strokes in the text colour
}

TEST_F(RendererTest, SpriteLabelsAndDimmedButtons) {
    Quad("Tag", {0, 0}, {200, 100}, {1, 1, 1, 1}, nullptr, "tag");
    auto* off = Quad("Off", {0, 300}, {100, 100}, {1, 1, 1, 1});
    off->AddComponent<engine::Button>()->interactable = false;
    RgbaImage img = renderer.Capture();
    int dark = 0;  // the label is drawn dark on the white sprite
    // The window is 120 x 60 pixels around the centre, well inside the 200 x 100 sprite, so the
    // dark background cannot be counted as label.
    for (int y = 610; y < 670; ++y)
        for (int x = 300; x < 420; ++x)
            if (img.At(x, y).r < 100) ++dark;
    EXPECT_GT(dark, 200);
    // Adding 0.5 before the cast rounds to the nearest step; a factor of 0.5, say, would give 128.
    int dim = static_cast<int>(255 * engine::Painter::kDimmed + 0.5f);
    EXPECT_TRUE(IsColor(At(img, 0, 300), Rgb(dim, dim, dim)));
}

TEST_F(RendererTest, SlidersTogglesAndInputFields) {
    auto* s = engine::GameObject::Create("Slider");
    s->transform().localPosition = {0, 300, 0};
    s->transform().size = {400, 40};
    auto* slider = s->AddComponent<engine::Slider>();
    slider->interactable = false;
    slider->SetValue(0.5f);
    auto* t = engine::GameObject::Create("Toggle");
    t->transform().size = {100, 100};
    t->AddComponent<engine::Toggle>()->SetIsOn(true);
    auto* f = engine::GameObject::Create("Field");
    f->transform().localPosition = {0, -300, 0};
    f->transform().size = {400, 80};
    // The field's text is left unset, so the placeholder is what gets drawn.
    f->AddComponent<engine::InputField>()->placeholder = "请输入名字";

    RgbaImage img = renderer.Capture();
    // The slider spans x from -200 to 200, and at value 0.5 the fill ends at 0, so one point is
    // taken on either side.
    EXPECT_TRUE(IsColor(At(img, -100, 300), Rgb(250, 199, 56)));  // filled half
    EXPECT_TRUE(IsColor(At(img, 100, 300), Rgb(41, 43, 56)));     // the track
    int green = 0;
    // This is the toggle's own 100 x 100 box. Asking for high green and low red rules out both
    // white and the background.
    for (int y = 590; y < 690; ++y)
        for (int x = 310; x < 410; ++x)
            if (Pixel p = img.At(x, y); p.g > 120 && p.r < 80) ++green;
    EXPECT_GT(green, 300);  // the check mark
    int grey = 0;
    // The field's centre is pixel row 940, so these are its 80 rows, with 10 columns left out at
    // each end. A middling red excludes the background, whose red is 28.
    for (int y = 900; y < 980; ++y)
        for (int x = 170; x < 550; ++x)
            if (Pixel p = img.At(x, y); p.r < 200 && p.r > 100) ++grey;
    EXPECT_GT(grey, 200);  // the placeholder text
}

TEST_F(RendererTest, RotatedImagesTurn) {
    auto* o = Quad("Stick", {0, 0}, {300, 20}, {1, 0, 0, 1});
    // A quarter turn makes the stick 300 tall and 20 wide, so it reaches y = 120 but no longer x =
    // 120.
    o->transform().localEulerAngles.z = 90.f;
    RgbaImage img = renderer.Capture();
    EXPECT_TRUE(IsColor(At(img, 0, 120), Rgb(255, 0, 0)));
    EXPECT_TRUE(IsColor(At(img, 120, 0), kBackground));
}

TEST_F(RendererTest, ScreenshotsArePngFilesOfTheFrame) {
    Quad("Red", {0, 0}, {100, 100}, {1, 0, 0, 1});
    testsupport::TempDir dir;
    std::string path = dir.path() + "/shot.png";
    ASSERT_TRUE(renderer.Screenshot(path));
    auto png = engine::ReadPng(path);
    ASSERT_TRUE(png);
    // Nothing steps the world between the screenshot and this capture, so both show the same scene
    // and the bytes can be compared exactly.
    RgbaImage frame = renderer.Capture();
    EXPECT_EQ(png->width, frame.width);
    EXPECT_EQ(png->height, frame.height);
    EXPECT_EQ(png->pixels, frame.pixels);
    // A missing folder is not created: the call reports false.
    EXPECT_FALSE(renderer.Screenshot(dir.path() + "/no/such/folder/shot.png"));
    EXPECT_FALSE(engine::ReadPng(dir.path() + "/missing.png"));
}

// The scale is 400 / 1280 = 0.3125, so the picture is 225 wide and each black bar 87.5. Columns 10
// and 390 fall in the bars and 200 in the middle.
TEST(RendererLetterbox, OtherShapesAreLetterboxed) {
    testsupport::TestWorld world;
    engine::Renderer renderer;
    ASSERT_TRUE(renderer.OpenOffscreen(400, 400));
    RgbaImage img = renderer.Capture();
    // 720 x 1280 scaled to 400 pixels high is 225 wide, centred.
    EXPECT_TRUE(IsColor(img.At(10, 200), Rgb(0, 0, 0)));
    EXPECT_TRUE(IsColor(img.At(200, 200), kBackground));
    EXPECT_TRUE(IsColor(img.At(390, 200), Rgb(0, 0, 0)));
}

TEST_F(RendererTest, AnimationsAndEffectsMove) {
    testsupport::TempDir assets;
    std::filesystem::create_directories(assets.path() + "/Spine");
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before Initialize needs it.
    std::ofstream(assets.path() + "/Spine/ball.json") << R"({"sprite": "ball", "animations": {"idle": 1.0}})";
    engine::Resources::SetRoot(assets.path());
    // Skeleton data cached under the same path by an earlier load must not stand in for the file
    // just written.
    engine::SkeletonData::ClearCache();

    auto* hero = engine::GameObject::Create("Hero");
    hero->transform().size = {100, 100};
    auto* skel = hero->AddComponent<engine::SkeletonAnimation>();
    skel->skeletonDataPath = "Spine/ball";
    // The path has to be set before Initialize, and the animation is chosen after it.
    skel->Initialize();
    skel->SetAnimation(0, "idle", true);
    auto* fx = engine::GameObject::Create("Sparks");
    fx->transform().localPosition = {0, 400, 0};
    fx->transform().size = {100, 100};
    auto* effect = fx->AddComponent<engine::ParticleEffect>();
    effect->loop = true;
    effect->Play();

    // Drawn area of the hero at two moments of its animation, and the sparks.
    auto blueArea = [&](const RgbaImage& img) {
        // Counts blue pixels in a 200 x 200 window around the hero. At rest the ball has radius
        // 50, about 7850 pixels, so 5000 leaves room for the animation.
        int n = 0;
        for (int y = 540; y < 740; ++y)
            for (int x = 260; x < 460; ++x)
                if (Near(img.At(x, y), Rgb(0, 0, 255), 10)) ++n;
        return n;
    };
    // The effect sits at y = 400, which is pixel row 240; the window reaches 100 pixels to each
    // side of it.
    auto sparks = [&](const RgbaImage& img) {
        int n = 0;
        for (int y = 140; y < 340; ++y)
            for (int x = 260; x < 460; ++x)
                if (!Near(img.At(x, y), kBackground, 8)) ++n;
        return n;
    };
    world.Step();
    RgbaImage a = renderer.Capture();
    // A quarter of the one-second "idle" animation. At radius 50, 200 more pixels is a growth of
    // less than one pixel in radius.
    world.RunSeconds(0.25f);
    RgbaImage b = renderer.Capture();
    EXPECT_GT(blueArea(a), 5000);
    EXPECT_GT(blueArea(b), blueArea(a) + 200);  // a pulse grows it a quarter beat later
    EXPECT_GT(sparks(a), 50);
    // The effect loops, so it is stopped as well as cleared; otherwise the step below could bring
    // new sparks.
    effect->Stop();
    effect->Clear();
    world.Step();
    EXPECT_EQ(sparks(renderer.Capture()), 0);
}

}  // namespace
