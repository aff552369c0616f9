#pragma once
// An enemy walking the battle field's road from waypoint to waypoint along the
// axes. Killed, it counts for tasks and goals and pays a flying red packet;
// at the end of the road it loses the level. Enemy objects are pooled.
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/gameplay/battle/combat.h"

namespace game {

class HurtNum;
class TopBar;

enum class EnemyState { Born = 0, Move = 1, Dead = 2, Arrive = 3, Reset = 4 };

// A damage number that would cover one still showing on the field moves
// aside: beside it (its own width and this gap) or up by rows of this height.
inline constexpr float kHurtNumGap = 10.f;
inline constexpr float kHurtNumRow = 34.f;

class Enemy : public engine::Component {
public:
    enum class MoveDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

    static constexpr const char* skeleName = "_SkeletonData";
    static constexpr int NormalHurtNums = 5;
    static constexpr int CriticalHurtNums = 2;
    // World units per second of one unit of the table's moveSpeed.
    static constexpr float SpeedUnit = 70.f;
    // A horizontal offset this small counts as none when aiming.
    static constexpr float AimDeadBand = 0.1f;

    // Set by the scene.
    engine::Template HurtNumObj;
    engine::Template CriHurtNumObj;
    engine::GameObject* HurtNumContent = nullptr;
    engine::Image* Image = nullptr;
    engine::GameObject* Live = nullptr;
    engine::GameObject* Die = nullptr;
    engine::GameObject* HitTrans = nullptr;
    engine::SkeletonAnimation* jiaoseSpine = nullptr;
    engine::GameObject* SpineRoot = nullptr;
    TopBar* Bar = nullptr;

    // Full set-up of a new enemy at the spawn point.
    void Init(int type, int level);
    // A pooled enemy comes back with new values.
    void ResetState(int type, int level);
    // Back to the pool: hidden, at the spawn point, aiming at waypoint 1.
    void RecoverState();

    EnemyState State() const { return _enemyState; }
    MoveDirection Direction() const { return _moveDirection; }
    float MoveSpeed() const { return speed; }
    Combat* EnemyCombat() const { return _combat; }
    int Level() const { return _level; }
    int PositionIndex() const { return _positionIndex; }
    int& HitCount() { return _hitCount; }

    // A damage number at position (local to the enemy), critical or not.
    void CreateHurtNum(int64_t damage, glm::vec3 position, bool critical);
    void HideAllHurtNum();
    const std::deque<HurtNum*>& HurtNums() const { return _hurtNums; }
    const std::deque<HurtNum*>& CriHurtNums() const { return _criHurtNums; }

    // The kill reward of this enemy's level, shown and paid.
    void AddRedPocket() { PayKillReward(_level); }
    // min(trunc("LevelRewardCoe" x (3 x floor(level / 5) + 5)), "LevelRewardMax").
    static int64_t KillReward(int level);
    static void PayKillReward(int level);

    void Update() override;

private:
    void SetCombat(int type, int level);
    void SetLook(const std::string& imageName);
    void UpdateMove(float dt);
    void SetTarget(glm::vec3 target);
    void KeepDrawOrder();
    void OnKilled();
    void CreateHurtNums();
    void SetTurned(bool mirrored);
    void EnsureCombat();

    Combat* _combat = nullptr;
    glm::vec3 _target{0.f};
    int _positionIndex = 1;
    float speed = 0;
    EnemyState _enemyState = EnemyState::Reset;
    MoveDirection _moveDirection = MoveDirection::Right;
    std::deque<HurtNum*> _hurtNums;
    std::deque<HurtNum*> _criHurtNums;
    int _level = 0;
    int _hitCount = 0;
    bool _hasSkeleton = false;
    // Where the battle manager keeps this enemy's position for the frame.
    friend class BattleManager;
    int _walkerSlot = -1;
};

}  // namespace game
