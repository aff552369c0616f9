// The two components beside the battle: the path-finding test field and the
// scrolling road decoration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/ui/event_system.h"
#include "game/gameplay/battle/a_start_root.h"
#include "game/gameplay/battle/conveyor_belt.h"
#include "game/ui/layout.h"
#include "tests/support/test_world.h"

using game::NewGame::AStartRoot;
using game::NewGame::Node;
using game::NewGame::NodeType;

namespace {

// Builds the path-finding field without a parent and steps once, so that the instance and its 7 x
// 7 nodes exist before a test uses them. Tests block cells directly or through the buy button,
// then ask FindPath for the cells or CheckPath for a yes or no. The conveyor belt test at the end
// shares nothing with this fixture and makes its own world.
class PathFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::NewGame::BuildAStartField(nullptr);
        world.Step();
        map = AStartRoot::Instance();
        ASSERT_NE(map, nullptr);
    }
    // The checked access makes a wrong coordinate throw instead of reading past the map.
    Node* Cell(int x, int y) {
        return map->nodes.at(static_cast<size_t>(x)).at(static_cast<size_t>(y));
    }
    int Blocked() {
        int n = 0;
        for (auto& column : map->nodes)
            for (Node* node : column) n += node->type == NodeType::stop;
        return n;
    }
    // Only a step along one axis counts; a diagonal neighbour gives 2 and is refused.
    static bool Adjacent(const Node* a, const Node* b) {
        return std::abs(a->x - b->x) + std::abs(a->y - b->y) == 1;
    }

    testsupport::TestWorld world;
    AStartRoot* map = nullptr;
};

// Children fill one column after the other, so cell (2, 3) is child 3 + 7 x 2 = 17.
TEST_F(PathFieldTest, TheMapTakesItsCellsSevenToAColumn) {
    EXPECT_EQ(Cell(2, 3)->gameObject(), map->MapTrans->transform().GetChild(3 + 7 * 2));
    EXPECT_EQ(Cell(2, 3)->x, 2);
    EXPECT_EQ(Cell(2, 3)->y, 3);
    EXPECT_EQ(map->StartPos, Cell(0, 0)->Position);
    EXPECT_EQ(map->EndPos, Cell(6, 6)->Position);

    // Cells lie 80 apart with y growing downwards. The point (159.6, -80.4) is 1.995 and 1.005
    // cells away, so GetNode must round to the nearest cell, as cutting off would give column 1.
    // Points outside are held to the border cells.
    struct Case {
        glm::vec3 point;
        int x, y;
    } cases[] = {{{0, 0, 0}, 0, 0},
                 {{80, -80, 0}, 1, 1},
                 {{159.6f, -80.4f, 0}, 2, 1},
                 {{-50, 30, 0}, 0, 0},
                 {{10000, -10000, 0}, 6, 6}};
    for (auto c : cases) {
        Node* node = map->GetNode(c.point);
        EXPECT_EQ(node->x, c.x) << c.point.x;
        EXPECT_EQ(node->y, c.y) << c.point.y;
    }
}

TEST_F(PathFieldTest, AnOpenMapHasAShortestPathOfAdjacentCells) {
    std::vector<Node*> path = map->FindPath(map->StartPos);
    // Six steps across and six down make 12 moves, and with the start cell 13 cells.
    ASSERT_EQ(path.size(), 13u);
    EXPECT_EQ(path.front(), Cell(0, 0));
    EXPECT_EQ(path.back(), Cell(6, 6));
    for (size_t i = 1; i < path.size(); ++i) EXPECT_TRUE(Adjacent(path[i - 1], path[i])) << i;
    EXPECT_TRUE(world.log().Contains("NodeInfo.x:0  y:0"));
}

// A full column closes the map because paths take no diagonal steps. The later search on the same
// map must not be misled by marks from the failed one.
TEST_F(PathFieldTest, AWallAcrossTheMapLeavesNoPath) {
    for (int y = 0; y < 7; ++y) Cell(3, y)->SetStates(NodeType::stop);
    EXPECT_TRUE(map->FindPath(map->StartPos).empty());
    EXPECT_FALSE(map->CheckPath(map->StartPos));
    EXPECT_TRUE(world.log().Contains("死路"));
    EXPECT_EQ(Cell(3, 0)->Image->color, (engine::Color{1, 0, 0, 1}));

    // A gap in the wall: the path goes through it.
    Cell(3, 5)->SetStates(NodeType::walk);
    std::vector<Node*> path = map->FindPath(map->StartPos);
    ASSERT_FALSE(path.empty());
    EXPECT_NE(std::find(path.begin(), path.end(), Cell(3, 5)), path.end());
}

TEST_F(PathFieldTest, TheBuyButtonBlocksCellsOnlyWhileAPathRemains) {
    int kept = 0;
    for (int i = 0; i < 60; ++i) {
        int before = Blocked();
        ASSERT_TRUE(world.Click("AStartRoot/BuyBtn"));
        // A press that would cut off the last path leaves the count unchanged, so the sum is the
        // net number of cells blocked over all presses.
        kept += Blocked() - before;
        ASSERT_TRUE(map->CheckPath(map->StartPos)) << "after press " << i;
    }
    EXPECT_GT(kept, 10);
    EXPECT_EQ(Cell(0, 0)->type, NodeType::walk);
    EXPECT_EQ(Cell(6, 6)->type, NodeType::walk);
    // Once nothing more can be blocked, a press changes nothing.
    while (map->RandomCell()) {
    }
    int full = Blocked();
    EXPECT_EQ(map->RandomCell(), nullptr);
    EXPECT_EQ(Blocked(), full);
    EXPECT_TRUE(map->CheckPath(map->StartPos));
}

TEST_F(PathFieldTest, KeyPDropsAnEnemyOnTheMap) {
    engine::Input::PressKey("P");
    world.Step(2);
    ASSERT_EQ(map->enemyList.size(), 1u);
    EXPECT_EQ(map->enemyList[0]->parent(), map->EnemyRoot);
    EXPECT_EQ(map->enemyList[0]->transform().localPosition, glm::vec3(0.f));
    world.Step(3);
    // The extra frames show that a press counts once and does not repeat while time goes on.
    EXPECT_EQ(map->enemyList.size(), 1u) << "one press, one enemy";
}

TEST(ConveyorBeltTest, StripesScrollAndStartOverAtTheEnd) {
    testsupport::TestWorld world;
    auto* obj = engine::GameObject::Create("Belt");
    auto* belt = obj->AddComponent<game::ConveyorBelt>();
    EXPECT_FLOAT_EQ(belt->speed, game::ConveyorBelt::BeltSpeed);
    belt->stratTrans = game::layout::Node("Start", obj, {0, 0});
    belt->EndTrans = game::layout::Node("End", obj, {0, 100});
    belt->_CBDirectionType = game::ConveyorBeltDirectionType::up;
    engine::Image* low = game::layout::Image("Low", obj, {0, 10}, {10, 2});
    engine::Image* high = game::layout::Image("High", obj, {0, 99.5f}, {10, 2});
    belt->LineList = {high, low};
    world.Step();
    // The stripe is put exactly on the start point; the distance it would have gone past the end
    // is not carried over.
    EXPECT_EQ(high->transform().localPosition.y, 0.f)
        << "within one step of the end: back to the start";
    EXPECT_NEAR(low->transform().localPosition.y, 10.f + game::ConveyorBelt::BeltSpeed / 60.f,
                1e-3f);
    // The stripe that started over moves to the back of the list, which keeps the one nearest the
    // end in front.
    EXPECT_EQ(belt->LineList, (std::vector<engine::Image*>{low, high}));

    belt->_CBDirectionType = game::ConveyorBeltDirectionType::stop;
    float y = low->transform().localPosition.y;
    world.Step(10);
    EXPECT_EQ(low->transform().localPosition.y, y);
}

}  // namespace
