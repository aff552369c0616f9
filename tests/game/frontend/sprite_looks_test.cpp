/*
 * Checks that colour text parses to exact RGBA values or to nothing, and that sprite names resolve
 * to the shape, label and size the shipped assets give them.
 */
#include "game/scenes/sprite_looks.h"

#include <gtest/gtest.h>

#include "game/app_entry.h"
#include "tests/support/test_world.h"

namespace {

// Six hex digits give an opaque colour and eight carry alpha last: 80 is 128, hence 128 / 255. A
// missing #, a wrong length, a non-hex digit and empty text each give nullopt.
TEST(SpriteLooks, HexColours) {
    struct Case {
        const char* text;
        std::optional<glm::vec4> want;
    };
    const Case cases[] = {
        {"#FF0000", glm::vec4(1, 0, 0, 1)},
        {"#00ff0080", glm::vec4(0, 1, 0, 128 / 255.f)},
        {"#a5d6a7", glm::vec4(0xa5 / 255.f, 0xd6 / 255.f, 0xa7 / 255.f, 1)},
        {"FF0000", std::nullopt},
        {"#FF00", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(game::ParseHexColor(c.text), c.want) << c.text;
}

TEST(SpriteLooks, ShippedCataloguesResolveByName) {
    testsupport::TestWorld world;  // resources at the shipped assets
    auto hero = game::LookUpSprite("hero_1");
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->shape, engine::SpriteLook::Shape::Circle);
    EXPECT_EQ(hero->label, "1");
    EXPECT_EQ(hero->size, glm::vec2(120, 120));
    auto coin = game::LookUpSprite("ui_icon_jb");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->label, "金币");
    auto tree = game::LookUpSprite("ui_bg_fh_1");  // from the third catalogue
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->shape, engine::SpriteLook::Shape::RoundRect);
    EXPECT_FALSE(game::LookUpSprite("no_such_sprite"));
}

}  // namespace
