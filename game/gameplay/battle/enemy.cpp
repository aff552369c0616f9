/*
 * Runs a road enemy through its life: Init or ResetState loads its values and look from the enemy
 * table, Update steps it from Born to Move and on to Dead or Arrive, and RecoverState parks it in
 * Reset for reuse. While moving it walks from waypoint to waypoint along one axis at a time,
 * reporting each move to the battle manager. Health lives in the Combat component, which movement
 * checks each frame to notice a kill. The kill's reward and the floating damage numbers are
 * handled here too.
 */
#include "game/gameplay/battle/enemy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/time.h"
#include "engine/sys/log.h"
#include "game/data/data_manager.h"
#include "game/data/upgrade_effects.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/config.h"
#include "game/foundation/spine_play.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/enemy_tbl.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/battle/battle_tables.h"
#include "game/gameplay/battle/hurt_num.h"
#include "game/gameplay/hub/main_page.h"
#include "game/ui/tips_view.h"

namespace game {

namespace {

glm::vec3 RoadPoint(int index) {
    BattleManager* battle = BattleManager::Instance();
    return battle ? battle->RoadPosition(index) : glm::vec3(0.f);
}

glm::vec3 UnitVector(Enemy::MoveDirection direction) {
    switch (direction) {
        case Enemy::MoveDirection::Left:
            return {-1.f, 0.f, 0.f};
        case Enemy::MoveDirection::Right:
            return {1.f, 0.f, 0.f};
        case Enemy::MoveDirection::Up:
            return {0.f, 1.f, 0.f};
        case Enemy::MoveDirection::Down:
            return {0.f, -1.f, 0.f};
    }
    return glm::vec3(0.f);
}

// A missing animation leaves the current one playing. A SpinePlay component on the same object
// takes precedence over driving the skeleton directly.
void PlayLoop(engine::SkeletonAnimation* spine, const char* animation) {
    if (!spine || !spine->HasAnimation(animation)) return;
    if (auto* player = spine->gameObject()->GetComponent<SpinePlay>())
        player->Play(animation, true);
    else
        spine->SetAnimation(0, animation, true);
}

}  // namespace

void Enemy::EnsureCombat() {
    if (_combat) return;
    _combat = gameObject()->GetComponent<Combat>();
    if (!_combat) _combat = gameObject()->AddComponent<Combat>();
}

void Enemy::Init(int type, int level) {
    EnsureCombat();
    transform().SetPosition(RoadPoint(0));
    SetCombat(type, level);
    // The numbers are made once per object and kept through every later life, so a reused enemy
    // skips this.
    if (_hurtNums.empty() && _criHurtNums.empty()) CreateHurtNums();
    _enemyState = EnemyState::Born;
    _positionIndex = 1;
    // SetTarget derives the direction from the current position, so the move to waypoint 0 must
    // come first.
    SetTarget(RoadPoint(1));
    if (Bar) Bar->SetLife(_combat->GetLife());
    gameObject()->SetActive(true);
}

// Starts another life without touching position or waypoint: RecoverState already put the enemy
// back at the spawn point, aimed at waypoint 1.
void Enemy::ResetState(int type, int level) {
    EnsureCombat();
    SetCombat(type, level);
    _enemyState = EnemyState::Born;
    gameObject()->SetActive(true);
}

void Enemy::RecoverState() {
    EnsureCombat();
    gameObject()->SetActive(false);
    // Zero health makes a parked enemy count as dead to whoever asks its Combat.
    _combat->SetDead();
    HideAllHurtNum();
    transform().SetPosition(RoadPoint(0));
    _positionIndex = 1;
    SetTarget(RoadPoint(1));
    _enemyState = EnemyState::Reset;
}

void Enemy::SetCombat(int type, int level) {
    _level = level;
    if (Live) Live->SetActive(true);
    auto row =
        TableManager::GetConfig<EnemyTbl>([type](const EnemyConfig& c) { return c.type == type; });
    if (!row) return;
    if (Image) {
        AtlasManager* atlas = AtlasManager::Instance();
        if (atlas)
            SetSprite(Image, atlas->GetRoleSprite(row->ImageName));
        else
            Image->sprite = row->ImageName;
    }
    SetLook(row->ImageName);
    if (Die) Die->SetActive(false);
    // Bought slow-down and health cut act on every enemy as it spawns.
    float speedFactor = 1.f, healthFactor = 1.f;
    if (DataManager* data = DataManager::Instance()) {
        speedFactor = upgrade_effects::EnemySpeedFactor(data->PlayerData());
        healthFactor = upgrade_effects::EnemyHealthFactor(data->PlayerData());
    }
    speed = row->moveSpeed * SpeedUnit * speedFactor;
    int64_t health = EnemyHealth(*row, level);
    // The cut truncates but leaves at least 1: health 5 at factor 0.5 becomes 2, and health 1
    // stays 1. Zero health would make the enemy die on its first move.
    if (healthFactor < 1.f)
        health = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(health) * healthFactor));
    // Attack and critical chance stay 0; of these values only health matters to an enemy.
    _combat->Init(UnitConfig{0, health, 0});
    _hitCount = 0;
}

void Enemy::SetLook(const std::string& imageName) {
    if (!jiaoseSpine) return;
    std::string name = imageName + skeleName;
    // Already wearing the right skeleton, so the reload and the restart of its animation are
    // skipped.
    if (jiaoseSpine->valid() && jiaoseSpine->skeletonData()->name == name) {
        _hasSkeleton = true;
        return;
    }
    std::string path = "Spine/enemy/" + imageName + "/" + name;
    // Loading is tried before the component is touched; on failure _hasSkeleton stays false, which
    // also keeps the Born state from showing the skeleton again.
    if (!engine::SkeletonData::Load(path)) {
        // A pooled enemy may still wear the skeleton of its previous kind.
        _hasSkeleton = false;
        jiaoseSpine->gameObject()->SetActive(false);
        return;
    }
    _hasSkeleton = true;
    jiaoseSpine->skeletonDataPath = path;
    jiaoseSpine->Initialize(true);
    jiaoseSpine->gameObject()->SetActive(true);
    PlayLoop(jiaoseSpine, jiaoseSpine->HasAnimation("run") ? "run" : "idle");
}

void Enemy::CreateHurtNums() {
    engine::GameObject* parent = HurtNumContent ? HurtNumContent : gameObject();
    auto make = [parent](const engine::Template& t, int count, std::deque<HurtNum*>& into) {
        // A template without a builder yields no numbers, and CreateHurtNum then returns on the
        // empty queue.
        if (!t.build) return;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* obj = engine::World::Instantiate(t, parent);
            if (auto* num = obj->GetComponent<HurtNum>()) into.push_back(num);
            obj->SetActive(false);
        }
    };
    make(HurtNumObj, NormalHurtNums, _hurtNums);
    make(CriHurtNumObj, CriticalHurtNums, _criHurtNums);
}

void Enemy::CreateHurtNum(int64_t damage, glm::vec3 position, bool critical) {
    std::deque<HurtNum*>& queue = critical ? _criHurtNums : _hurtNums;
    if (queue.empty()) return;
    // The queue is a ring: the front number is the one used longest ago, and it goes to the back
    // at once. It is taken even if still rising, which is why it is left out of the occupied
    // places below.
    HurtNum* num = queue.front();
    queue.pop_front();
    queue.push_back(num);
    // The text must be set before its ink is measured for the placement.
    num->SetHurtText(damage);
    // Numbers still rising anywhere on the field are not written over: the
    // new one takes the first place beside or above the hit where its way up
    // crosses none of theirs, and shows not at all when there is none.
    std::vector<engine::Transform::Rect> taken;
    auto note = [&taken, num](const Enemy* enemy) {
        for (const auto* list : {&enemy->_hurtNums, &enemy->_criHurtNums})
            for (const HurtNum* other : *list)
                if (other != num && other->Live()) taken.push_back(other->Span());
    };
    note(this);
    if (BattleManager* battle = BattleManager::Instance())
        for (const auto* enemies : {&battle->Enemies(), &battle->BossList()})
            for (const Enemy* enemy : *enemies)
                if (enemy != this) note(enemy);
    engine::GameObject* parent = num->gameObject()->parent();
    glm::vec2 ink = num->HurtText ? HurtNum::InkSize(num->HurtText->text, num->HurtText->fontSize)
                                  : glm::vec2(0.f);
    glm::vec2 box = num->HurtText ? num->HurtText->transform().size : glm::vec2(0.f);
    float aside = ink.x + kHurtNumGap;
    // Tells whether a number started at this place would cross an occupied one. Places are local
    // to the parent, so they are transformed first. The tested box is the ink stretched upward by
    // the whole rise, and boxes that merely touch do not count as crossing.
    auto covers = [&](glm::vec3 local) {
        glm::vec3 start = local + glm::vec3(0.f, HurtNum::RiseOffset, 0.f);
        glm::vec2 at = parent ? glm::vec2(parent->transform().TransformPoint(start)) : glm::vec2(start);
        // Where it is seen: moved as the number will move its box there.
        at += num->ShiftInside({at - box * 0.5f, at + box * 0.5f});
        // Its letters' way up, against the ways of the others.
        glm::vec2 lo = at - ink * 0.5f, hi = at + ink * 0.5f + glm::vec2(0.f, HurtNum::RiseDistance);
        for (const engine::Transform::Rect& r : taken)
            if (lo.x < r.max.x && hi.x > r.min.x && lo.y < r.max.y && hi.y > r.min.y) return true;
        return false;
    };
    // Nearest first: over the hit and beside it, a row up, then further aside.
    for (auto sides : {std::array{0.f, 1.f, -1.f}, std::array{2.f, -2.f, 3.f}})
        for (int row = 0; row < 3; ++row)
            for (float side : sides) {
                // Tries up to 18 places. With aside at 50, the x offsets 0, 50 and -50 are tried
                // in all three rows before 100, -100 and 150 get their turn.
                glm::vec3 place = position + glm::vec3(side * aside, kHurtNumRow * static_cast<float>(row), 0.f);
                if (covers(place)) continue;
                num->Init(damage, place);
                return;
            }
    num->gameObject()->SetActive(false);
}

void Enemy::HideAllHurtNum() {
    for (HurtNum* num : _hurtNums) num->gameObject()->SetActive(false);
    for (HurtNum* num : _criHurtNums) num->gameObject()->SetActive(false);
}

// The integer division makes rewards rise in steps of five levels: with a coefficient of 1, levels
// 10 to 14 all pay 3 * 2 + 5 = 11. Fractions are dropped and LevelRewardMax caps the result.
int64_t Enemy::KillReward(int level) {
    float coe = Config::Get<float>("LevelRewardCoe");
    auto max = Config::Get<int64_t>("LevelRewardMax");
    auto amount = static_cast<int64_t>(coe * static_cast<float>(3 * (level / 5) + 5));
    return amount < max ? amount : max;
}

void Enemy::PayKillReward(int level) {
    int64_t amount = KillReward(level);
    if (MainPage* hub = MainPage::Instance())
        hub->ShowJumpMoney(amount, EGetMoneyType::Enemy, false);
    DataManager* data = DataManager::Instance();
    if (!data) return;
    data->PlayerData().AddMoney(amount, EGetMoneyType::Enemy);
    data->SavePlayerData();
}

// The kill counts for tasks and goals at once, while the money waits for the flying packet to
// arrive. Without a hub there is no packet, so it is paid immediately.
void Enemy::OnKilled() {
    if (DataManager* data = DataManager::Instance()) {
        PlayerData& player = data->PlayerData();
        player.TaskData.AddTaskCount(ETaskType::KillEnemy, 1);
        player.SevenGoalDatas.AddTaskProgress(SevenGoalType::Enemy, 1);
        data->SavePlayerData();
    }
    // The reward is that of the level the enemy died at, even if its object is
    // back on the road before the packet arrives.
    int level = _level;
    // Captures only the level, not the enemy, so the callback does not depend on what the object
    // is doing by then.
    auto arrival = [level] { PayKillReward(level); };
    if (MainPage* hub = MainPage::Instance())
        hub->GenerateFlyRed(transform().position(), arrival);
    else
        arrival();
}

void Enemy::Update() {
    if (Bar && _combat) Bar->SetLife(_combat->GetLife());
    switch (_enemyState) {
        case EnemyState::Born:
            // This frame only switches state and look; walking begins with the next Update.
            _enemyState = EnemyState::Move;
            if (Die) Die->SetActive(true);
            if (jiaoseSpine && _hasSkeleton) {
                jiaoseSpine->gameObject()->SetActive(true);
                PlayLoop(jiaoseSpine, "idle");
            }
            break;
        case EnemyState::Move:
            UpdateMove(engine::Time::deltaTime);
            break;
        case EnemyState::Dead:
            // An active Live marks a kill not yet rewarded. Hiding it closes that kill, and
            // SetCombat shows it again for the next life.
            if (Live && Live->activeSelf()) {
                Live->SetActive(false);
                if (Die) Die->SetActive(true);
                OnKilled();
            }
            // Must follow OnKilled, which launches the packet from the place of death; this call
            // moves the enemy back to the spawn point.
            RecoverState();
            break;
        case EnemyState::Arrive:
            if (BattleManager* battle = BattleManager::Instance()) battle->GameFail();
            RecoverState();
            break;
        case EnemyState::Reset:
            break;
    }
}

void Enemy::UpdateMove(float dt) {
    BattleManager* battle = BattleManager::Instance();
    // Death is checked before moving, so a killed enemy takes no further step. The Dead case does
    // its work in the next Update.
    if (_combat->Health() <= 0) {
        _enemyState = EnemyState::Dead;
        if (battle) battle->CheckGameVectory();
        return;
    }
    float step = speed * dt;
    glm::vec3 position = transform().position();
    // Snapping prevents overshoot: with 3 units left and a step of 5 the enemy lands on the
    // waypoint and the other 2 are dropped. The direction changes only in SetTarget, so an enemy
    // that walked past would keep going.
    if (glm::distance(position, _target) < step) {
        transform().SetPosition(_target);
        if (battle) battle->NoteEnemyMoved(this);
        _positionIndex += 1;
        int last = battle ? battle->MaxRoadIndex() : 0;
        // With four waypoints the last index is 3, so reaching it raises the index to 4 and the
        // enemy arrives. Without a battle manager, the next waypoint reached ends the walk.
        if (_positionIndex > last)
            _enemyState = EnemyState::Arrive;
        else
            SetTarget(RoadPoint(_positionIndex));
        return;
    }
    transform().SetPosition(position + UnitVector(_moveDirection) * step);
    // Must precede KeepDrawOrder, whose neighbour query works on the cached positions.
    if (battle) battle->NoteEnemyMoved(this);
    KeepDrawOrder();
}

// Reorders siblings when a faster enemy is close to a slower one on a vertical stretch. Going up,
// the slower one must have the higher index: with mine 5 and theirs 3, the other moves to 5. Going
// down it is the reverse: with mine 3 and theirs 5, this one moves to 5.
void Enemy::KeepDrawOrder() {
    if (_moveDirection != MoveDirection::Up && _moveDirection != MoveDirection::Down) return;
    BattleManager* battle = BattleManager::Instance();
    Enemy* other = battle ? battle->GetClosestEnemy(this, _moveDirection) : nullptr;
    if (!other || !(speed > other->speed)) return;
    int mine = transform().GetSiblingIndex();
    int theirs = other->transform().GetSiblingIndex();
    if (_moveDirection == MoveDirection::Up && theirs < mine)
        other->transform().SetSiblingIndex(mine);
    else if (_moveDirection == MoveDirection::Down && theirs > mine)
        transform().SetSiblingIndex(theirs);
}

// Chooses a single axis, with horizontal taking precedence, so consecutive waypoints must line up
// in x or y. An x difference within AimDeadBand counts as none, which keeps a slightly offset
// vertical stretch vertical. If the target equals the position, direction and facing stay as they
// were.
void Enemy::SetTarget(glm::vec3 target) {
    _target = target;
    glm::vec3 position = transform().position();
    float dx = position.x - target.x;
    if (dx >= -AimDeadBand && dx <= AimDeadBand) dx = 0.f;
    if (dx > 0.f) {
        _moveDirection = MoveDirection::Left;
        SetTurned(true);
    } else if (dx < 0.f) {
        _moveDirection = MoveDirection::Right;
        SetTurned(false);
    } else {
        float dy = position.y - target.y;
        if (dy > 0.f) {
            _moveDirection = MoveDirection::Down;
            SetTurned(true);
        } else if (dy < 0.f) {
            _moveDirection = MoveDirection::Up;
            transform().SetAsLastSibling();
            SetTurned(false);
        }
    }
}

// A half turn about the y axis mirrors the picture. Die and SpineRoot turn together so that both
// face the same way.
void Enemy::SetTurned(bool mirrored) {
    float y = mirrored ? 180.f : 0.f;
    if (Die) Die->transform().localEulerAngles = {0.f, y, 0.f};
    if (SpineRoot) SpineRoot->transform().localEulerAngles = {0.f, y, 0.f};
}

}  // namespace game
