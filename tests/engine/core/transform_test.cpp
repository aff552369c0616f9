/*
 * Checks the geometry and tree operations of transforms with small hand-computed cases. Positions
 * go from local to world through the parent's scale, then its rotation, then its offset; the tree
 * tests cover sibling order and moves between parents.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace engine;

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

TEST_F(TransformTest, WorldPositionComposesParentOffsetsScaleAndRotation) {
    auto* parent = GameObject::Create("p");
    parent->transform().localPosition = {100, 50, 0};
    parent->transform().localScale = {2, 2, 1};
    auto* child = GameObject::Create("c", parent);
    child->transform().localPosition = {10, 5, 0};
    // The parent's scale applies to the child's offset: 100 + 10 * 2 = 120 and 50 + 5 * 2 = 60.
    glm::vec3 p = child->transform().position();
    EXPECT_FLOAT_EQ(p.x, 120);
    EXPECT_FLOAT_EQ(p.y, 60);

    // The scaled offset (20, 10) turns by 90 degrees into (-10, 20), which gives (90, 70).
    parent->transform().localEulerAngles = {0, 0, 90};
    p = child->transform().position();
    EXPECT_NEAR(p.x, 90, 1e-3);
    EXPECT_NEAR(p.y, 70, 1e-3);

    // Setting a world position has to undo the parent's offset, rotation and scale to find the
    // local one.
    child->transform().SetPosition(glm::vec3{0, 0, 0});
    p = child->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
}

TEST_F(TransformTest, TurnAboutTheVerticalAxisMirrorsX) {
    auto* o = GameObject::Create("hero");
    EXPECT_FALSE(o->transform().mirroredX());
    o->transform().localEulerAngles = {0, 180, 0};
    EXPECT_TRUE(o->transform().mirroredX());
    auto* child = GameObject::Create("gun", o);
    child->transform().localPosition = {10, 0, 0};
    EXPECT_NEAR(child->transform().position().x, -10, 1e-4);
}

TEST_F(TransformTest, RectHonoursSizePivotAndScale) {
    auto* o = GameObject::Create("btn");
    o->transform().localPosition = {100, 100, 0};
    o->transform().size = {50, 20};
    o->transform().pivot = {0, 1};
    o->transform().localScale = {2, 2, 1};
    // The size scales to 100 by 40. Pivot (0, 1) puts the position at the left edge and the
    // maximum y, so x spans 100 to 200 and y 60 to 100.
    auto r = o->transform().WorldRect();
    EXPECT_FLOAT_EQ(r.min.x, 100);
    EXPECT_FLOAT_EQ(r.max.x, 200);
    EXPECT_FLOAT_EQ(r.min.y, 60);
    EXPECT_FLOAT_EQ(r.max.y, 100);
}

TEST_F(TransformTest, SiblingOrderAndReparenting) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", root);
    auto* c = GameObject::Create("c", root);
    // The order goes from a, b, c to b, c, a, and then to c, b, a once c moves to index 0.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(root->transform().GetChild(0), b);
    EXPECT_EQ(root->transform().GetChild(2), a);
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
    auto* other = GameObject::Create("other");
    b->SetParent(other);
    EXPECT_EQ(b->parent(), other);
    EXPECT_EQ(root->transform().childCount(), 2);
    root->SetParent(b);  // root is not below b; fine
    EXPECT_EQ(root->parent(), b);
    b->SetParent(root);  // would make a cycle: ignored
    EXPECT_EQ(b->parent(), other);
}
