#include "game/foundation/utils.h"

#include <gtest/gtest.h>

TEST(Utils, Placeholder) { EXPECT_EQ(game::Utils::Rmb(1.239f), "1.23"); }
