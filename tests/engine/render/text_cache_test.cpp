/*
 * Draws strings through the text cache on a software renderer that paints into a memory surface,
 * so no window is needed. The fixture makes a new surface and renderer for each test, and the test
 * body builds its own cache on that renderer. The tests ask for textures by text and size, then
 * check reuse, the limits on entries and bytes, and the null answer for empty text.
 */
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
