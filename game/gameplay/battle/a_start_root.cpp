/*
 * Runs an A* search with four-way steps over a grid whose cells can be blocked one by one. InitMap
 * has to fill nodes first; on an empty grid the other methods give back null or an empty path. The
 * buy button runs RandomCell, which blocks a cell, asks FindPath whether the goal can still be
 * reached, and takes the block back if not. Each search reuses openList, closeList and the search
 * fields of the cells, so its working state lasts only until the next one.
 */
#include "game/gameplay/battle/a_start_root.h"

#include <algorithm>
#include <cmath>

#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "engine/ui/event_system.h"

namespace game::NewGame {

void Node::Init(int cellX, int cellY, NodeType kind, glm::vec3 position) {
    x = cellX;
    y = cellY;
    Position = position;
    SetStates(kind);
}

void Node::SetStates(NodeType kind) {
    type = kind;
    if (Image)
        Image->color =
            kind == NodeType::walk ? engine::colors::white : engine::Color{1.f, 0.f, 0.f, 1.f};
}

void AStartRoot::OnSingletonAwake() {
    if (BuyBtn) BuyBtn->onClick.AddListener([this] { RandomCell(); });
}

void AStartRoot::InitMap() {
    // Filled with nulls first, so a cell that is not found below stays null and readers of nodes
    // have to check for it. Negative sizes count as 0.
    nodes.assign(static_cast<size_t>(std::max(MapW, 0)),
                 std::vector<Node*>(static_cast<size_t>(std::max(MapH, 0))));
    for (int x = 0; x < MapW; ++x)
        for (int y = 0; y < MapH; ++y) {
            // Children are counted down each column: cell (2, 3) is child 3 + 7 * 2 = 17.
            engine::GameObject* cell =
                MapTrans ? MapTrans->transform().GetChild(y + ChildStride * x) : nullptr;
            Node* node = cell ? cell->GetComponent<Node>() : nullptr;
            if (!node) {
                engine::Log::ErrorFormat("path map: no cell at {0}, {1}", x, y);
                continue;
            }
            node->Init(x, y, NodeType::walk, cell->transform().localPosition);
            nodes[static_cast<size_t>(x)][static_cast<size_t>(y)] = node;
        }
    // The size tests come first, so that the corner cells are read only when they exist; on a
    // smaller map StartPos and EndPos keep their values.
    if (MapW > GoalX && MapH > GoalY && nodes[0][0] && nodes[GoalX][GoalY]) {
        StartPos = nodes[0][0]->Position;
        EndPos = nodes[GoalX][GoalY]->Position;
    }
}

void AStartRoot::Update() {
    if (!engine::Input::GetKeyDown("P") || !Enemy.build) return;
    engine::GameObject* enemy = engine::World::Instantiate(Enemy, EnemyRoot);
    enemy->transform().localPosition = glm::vec3(0.f);
    enemyList.push_back(enemy);
}

Node* AStartRoot::RandomCell() {
    std::vector<Node*> candidates;
    for (auto& column : nodes)
        for (Node* node : column) candidates.push_back(node);
    // Never the start cell or the goal cell.
    if (!candidates.empty()) candidates.erase(candidates.begin());
    // On the full 7 x 7 map the goal is entry 48, and 47 once the start cell has been taken out.
    // Null cells may be removed only after this, since dropping them earlier would shift the
    // index.
    if (candidates.size() > 47) candidates.erase(candidates.begin() + 47);
    std::erase_if(candidates, [](Node* node) { return !node || node->type == NodeType::stop; });
    // The block is tried on the real grid: mark the cell, search, and unmark it if the goal is cut
    // off. A cell that fails leaves the list, so the loop ends after at most one search per
    // candidate.
    while (!candidates.empty()) {
        int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
        Node* cell = candidates[static_cast<size_t>(index)];
        cell->SetStates(NodeType::stop);
        if (CheckPath(StartPos)) return cell;
        cell->SetStates(NodeType::walk);
        candidates.erase(candidates.begin() + index);
    }
    return nullptr;
}

Node* AStartRoot::GetNode(glm::vec3 position) const {
    if (nodes.empty() || nodes[0].empty() || NodeLength <= 0.f) return nullptr;
    auto cell = [this](float value, int count) {
        // The cast cuts toward zero: with 80 units to a cell, 79 falls into cell 0 and 80 into
        // cell 1. Points off the map are clamped to its edge cells.
        auto index = static_cast<int>(static_cast<float>(std::lrint(value)) / NodeLength);
        return std::clamp(index, 0, count - 1);
    };
    int x = cell(position.x, static_cast<int>(nodes.size()));
    // Rows run downwards, so y is negated: -160 becomes 160 / 80 = row 2.
    int y = cell(-position.y, static_cast<int>(nodes[0].size()));
    return nodes[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

std::vector<Node*> AStartRoot::FindPath(glm::vec3 start) {
    Node* first = GetNode(start);
    if (!first || static_cast<int>(nodes.size()) <= GoalX ||
        static_cast<int>(nodes[0].size()) <= GoalY)
        return {};
    Node* goal = nodes[GoalX][GoalY];
    if (!goal) return {};
    engine::Log::InfoFormat("NodeInfo.x:{0}  y:{1}", first->x, first->y);
    openList.clear();
    closeList.clear();
    first->Parent = nullptr;
    first->f = first->g = first->h = 0;
    closeList.push_back(first);
    // A cell enters the lists at most once per search, so its Parent is set once and the chain of
    // parents cannot form a loop.
    auto listed = [this](Node* node) {
        return std::find(openList.begin(), openList.end(), node) != openList.end() ||
               std::find(closeList.begin(), closeList.end(), node) != closeList.end();
    };
    const int width = static_cast<int>(nodes.size()), height = static_cast<int>(nodes[0].size());
    const int steps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    Node* current = first;
    while (current != goal) {
        for (const auto& step : steps) {
            int nx = current->x + step[0], ny = current->y + step[1];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            Node* next = nodes[static_cast<size_t>(nx)][static_cast<size_t>(ny)];
            if (!next || next->type == NodeType::stop || listed(next)) continue;
            next->Parent = current;
            next->g = current->g + 1;
            // Straight-line distance to the goal: stepping from (0, 0) to (1, 0) gives g = 1, h =
            // 7.81 and f = 8.81.
            next->h = std::hypot(static_cast<float>(GoalX - nx), static_cast<float>(GoalY - ny));
            next->f = next->g + next->h;
            openList.push_back(next);
        }
        // With nothing left to try, each cell that can be reached has been closed without meeting
        // the goal.
        if (openList.empty()) {
            engine::Log::Info("死路");
            return {};
        }
        // The stable sort lets the cell queued earlier win a tie: from the start, (1, 0) goes
        // before (0, 1).
        std::stable_sort(openList.begin(), openList.end(),
                         [](Node* a, Node* b) { return a->f < b->f; });
        current = openList.front();
        openList.erase(openList.begin());
        closeList.push_back(current);
    }
    std::vector<Node*> path;
    // Follows the parents back from the goal, then reverses the list. When the start is the goal,
    // the path is that one cell.
    for (Node* node = goal; node && node != first; node = node->Parent) path.push_back(node);
    path.push_back(first);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace game::NewGame
