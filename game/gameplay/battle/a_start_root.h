#pragma once
// A path-finding test field: a 7 x 7 map of cells, a buy button that blocks a
// random cell as long as a path from the first to the last cell remains, and
// the key P that drops an enemy on it. It stands apart from the battle:
// enemies there walk the waypoint road instead.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/foundation/singleton_behaviour.h"

namespace game::NewGame {

enum class NodeType { walk = 0, stop = 1 };

class Node : public engine::Component {
public:
    int x = 0;
    int y = 0;
    float f = 0;
    float g = 0;
    float h = 0;
    glm::vec3 Position{0.f};
    Node* Parent = nullptr;
    NodeType type = NodeType::walk;
    engine::Image* Image = nullptr;
    engine::GameObject* PackageItem = nullptr;  // never set

    void Init(int cellX, int cellY, NodeType kind, glm::vec3 position);
    // The kind and its colour: white to walk, red when blocked.
    void SetStates(NodeType kind);
};

class AStartRoot : public SingletonBehaviour<AStartRoot> {
public:
    // The map's children are laid out seven to a column.
    static constexpr int ChildStride = 7;
    static constexpr int GoalX = 6;
    static constexpr int GoalY = 6;

    int MapW = 7;
    int MapH = 7;
    std::vector<std::vector<Node*>> nodes;  // nodes[x][y]
    engine::GameObject* MapTrans = nullptr;
    engine::Button* BuyBtn = nullptr;
    float NodeLength = 80.f;
    engine::Template Enemy;
    engine::GameObject* EnemyRoot = nullptr;
    std::vector<Node*> openList;
    std::vector<Node*> closeList;
    glm::vec3 StartPos{0.f};
    glm::vec3 EndPos{0.f};
    std::vector<engine::GameObject*> enemyList;

    void InitMap();
    // Blocks one random free cell that leaves a path open; nullptr when none can be.
    Node* RandomCell();
    // The cells from the start point's cell to the goal, start first; empty when walled off.
    std::vector<Node*> FindPath(glm::vec3 start);
    bool CheckPath(glm::vec3 position) { return !FindPath(position).empty(); }
    // The cell of a point of the map (local units).
    Node* GetNode(glm::vec3 position) const;

    void Start() override { InitMap(); }
    void Update() override;

protected:
    void OnSingletonAwake() override;
};

// Builds the test field "AStartRoot" under parent: the map, its buy button and
// an enemy template.
engine::GameObject* BuildAStartField(engine::GameObject* parent);

}  // namespace game::NewGame
