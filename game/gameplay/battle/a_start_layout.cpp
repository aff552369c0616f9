/*
 * Assembles the path-finding field in code: a root with a map node, its 49 cells, a node for
 * enemies, the buy button and an enemy template. AStartRoot receives pointers to these pieces and
 * later finds the cells by their child index under the map, so the order in which the children are
 * made matters.
 */
#include "engine/core/world.h"
#include "game/gameplay/battle/a_start_root.h"
#include "game/ui/layout.h"

namespace game::NewGame {

engine::GameObject* BuildAStartField(engine::GameObject* parent) {
    engine::BuildScope scope;
    auto* root = layout::Node("AStartRoot", parent, {0, 0}, layout::kScreen);
    auto* map = layout::Node("MapTrans", root, {-240, 240}, {0, 0});
    const float length = 80.f;
    // Seven cells to a column: child y + 7x is the cell (x, y), drawn downwards.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y) {
            glm::vec2 pos{length * static_cast<float>(x), -length * static_cast<float>(y)};
            engine::Image* image = layout::Image(std::to_string(x) + "_" + std::to_string(y), map,
                                                 pos, {length - 6.f, length - 6.f});
            image->raycastTarget = false;
            image->gameObject()->AddComponent<Node>()->Image = image;
        }
    // Made after the cells, so that they keep the child indices 0 to 48 that AStartRoot::InitMap
    // looks up.
    auto* enemies = layout::Node("EnemyRoot", map, {0, 0}, {0, 0});

    auto* path = root->AddComponent<AStartRoot>();
    path->MapTrans = map;
    path->NodeLength = length;
    path->EnemyRoot = enemies;
    path->BuyBtn = layout::Button("BuyBtn", root, {0, -420}, {260, 100}, "", "Buy");
    path->Enemy.name = "PathEnemy";
    path->Enemy.build = [](engine::GameObject& enemy) {
        enemy.transform().size = {60, 60};
        enemy.AddComponent<engine::Image>()->sprite = "enemy_1";
    };
    return root;
}

}  // namespace game::NewGame
