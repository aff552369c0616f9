#include "engine/render/text_cache.h"

#include <gtest/gtest.h>

#include "engine/render/font_finder.h"

namespace {

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // The renderer draws into the surface, so it has to go before the surface does.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(TextCacheTest, TheCjkFontIsFound) {
    std::string font = engine::FindTextFont();
    ASSERT_FALSE(font.empty());
    engine::TextCache cache(renderer, font);
    EXPECT_TRUE(cache.ready());
    const engine::TextTexture* t = cache.Get({"金币", 30});
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->width, 40);  // two full-width glyphs, not missing-glyph boxes of nothing
    EXPECT_GE(t->height, 30);
}

TEST_F(TextCacheTest, SameTextSameTextureAndTheCacheStaysBounded) {
    engine::TextCache cache(renderer, engine::FindTextFont());
    const engine::TextTexture* first = cache.Get({"第一", 20});
    ASSERT_NE(first, nullptr);
    SDL_Texture* firstTexture = first->texture;
    EXPECT_EQ(cache.Get({"第一", 20})->texture, firstTexture);
    EXPECT_NE(cache.Get({"第一", 22})->texture, firstTexture);  // another size, another entry
    EXPECT_EQ(cache.size(), 2u);

    // With the two entries from above this makes kMaxEntries + 52 different keys, so 52 must have
    // been evicted by the end. The pointer first may be stale from here on.
    for (size_t i = 0; i < engine::TextCache::kMaxEntries + 50; ++i) cache.Get({std::to_string(i), 12});
    EXPECT_EQ(cache.size(), engine::TextCache::kMaxEntries);
    EXPECT_LE(cache.bytes(), engine::TextCache::kMaxBytes);
    // Evicted entries are drawn again when asked for.
    const engine::TextTexture* again = cache.Get({"第一", 20});
    ASSERT_NE(again, nullptr);
    EXPECT_GT(again->width, 0);
    EXPECT_EQ(cache.Get({"", 20}), nullptr);
}

}  // namespace

namespace {

// With a worker, no text is drawn inside the frame that asks: it comes a
// frame later; meanwhile a close size stands in, a far one is drawn too, and
// a size that holds for two frames gets its own.
TEST_F(TextCacheTest, AWorkerDrawsTheTextsAndOtherSizesStandInMeanwhile) {
    engine::TextCache plain(renderer, engine::FindTextFont());
    engine::TextCache cache(renderer, engine::FindTextFont());
    cache.SetWorker(true);
    bool coming = false;
    cache.BeginFrame();
    EXPECT_EQ(cache.Get({"领取奖励", 20}, &coming), nullptr);
    EXPECT_TRUE(coming);
    EXPECT_EQ(cache.size(), 0u);
    cache.Settle();
    const engine::TextTexture* made = cache.Get({"领取奖励", 20}, &coming);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(coming);
    const engine::TextTexture* same = plain.Get({"领取奖励", 20});
    EXPECT_EQ(made->width, same->width);
    EXPECT_EQ(made->height, same->height);
    EXPECT_EQ(made->pixelSize, 20);

    // A close size, new this frame: the made one stands in, nothing is drawn.
    EXPECT_EQ(cache.Get({"领取奖励", 22}, &coming), made);
    EXPECT_FALSE(coming);
    cache.Settle();
    EXPECT_EQ(cache.size(), 1u);
    // The same size on the next frame holds: it is drawn.
    cache.BeginFrame();
    EXPECT_EQ(cache.Get({"领取奖励", 22}), made);
    cache.Settle();
    EXPECT_EQ(cache.Get({"领取奖励", 22})->pixelSize, 22);
    // A far size is drawn at once (the nearest stands in until then).
    EXPECT_EQ(cache.Get({"领取奖励", 40})->pixelSize, 22);
    cache.Settle();
    EXPECT_EQ(cache.Get({"领取奖励", 40})->pixelSize, 40);
    EXPECT_EQ(cache.size(), 3u);
    // Another ink is another text.
    EXPECT_EQ(cache.Get({"领取奖励", 20, false, 0, 0, 0x00FF00}, &coming), nullptr);
    EXPECT_TRUE(coming);
    // Within the frame's budget a text nothing stands in for is drawn at once.
    cache.SetFrameBudget(1e9);
    cache.BeginFrame();
    const engine::TextTexture* counted = cache.Get({"12345", 20}, &coming);
    ASSERT_NE(counted, nullptr);
    EXPECT_FALSE(coming);
    EXPECT_EQ(counted->pixelSize, 20);
}

}  // namespace
