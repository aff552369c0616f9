/*
 * Runs a hero as a small state machine ticked by Update: idle searches for a target, attacking
 * counts time between shots, hidden does nothing. Init goes through SetCombat, which loads the
 * table row and rebuilds the look, the muzzle, the damage and the shot interval from it. Each shot
 * passes through Attack, which checks the target again, turns the hero and its muzzle, plays the
 * flash and hands a pooled bullet its start values. Without a table row no bullet leaves.
 */
#include "game/gameplay/battle/hero.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/anim/skeleton_data.h"
#include "engine/core/time.h"
#include "engine/sys/log.h"
#include "game/data/upgrade_effects.h"
#include "game/foundation/atlas_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/utils.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/battle/bullet.h"
#include "game/gameplay/battle/bullet_pool.h"
#include "game/gameplay/battle/enemy.h"

namespace game {

// ---------------------------------------------------------------- Fire

void Fire::Awake() {
    if (!Spine) return;
    // Hiding at the end of the clip is also what lets the next Play through, since Play returns
    // while the object is active.
    Spine->Complete.push_back([this](const std::string&) { gameObject()->SetActive(false); });
}

void Fire::Play() {
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    if (Spine && Spine->valid() && !Spine->startingAnimation.empty())
        Spine->SetAnimation(0, Spine->startingAnimation, false);
}

// ---------------------------------------------------------------- turning

void PointXAxis(engine::Transform& transform, glm::vec2 worldDirection) {
    // A zero direction has no angle, so the old rotation stays.
    if (worldDirection.x == 0.f && worldDirection.y == 0.f) return;
    glm::mat4 parent = transform.parent() ? transform.parent()->LocalToWorld() : glm::mat4(1.f);
    // The zero w leaves the parent's position out and keeps its turn and scale. Under a parent
    // turned 180 degrees about y, world (1, 0) becomes local (-1, 0), so the child gets a half
    // turn and still points right in the world.
    glm::vec3 local = glm::vec3(glm::inverse(parent) * glm::vec4(worldDirection, 0.f, 0.f));
    float degrees = std::atan2(local.y, local.x) * 180.f / glm::pi<float>();
    transform.localEulerAngles = {0.f, 0.f, degrees};
}

float WorldXAngle(const engine::Transform& transform) {
    glm::vec3 x = glm::vec3(transform.LocalToWorld() * glm::vec4(1.f, 0.f, 0.f, 0.f));
    return std::atan2(x.y, x.x) * 180.f / glm::pi<float>();
}

// ---------------------------------------------------------------- Hero

Enemy* Hero::Target() const {
    return _target.get();
}

void Hero::Init(int level, bool big) {
    _big = big;
    _combat = gameObject()->GetComponent<Combat>();
    if (!_combat) _combat = gameObject()->AddComponent<Combat>();
    SetCombat(level, big);
    if (!_heroConfig) {
        // No row for that level: nothing sensible to show.
        Hide();
        return;
    }
    _state = HeroState::Idle;
    _target.reset();
    gameObject()->SetActive(true);
    if (Fire) Fire->gameObject()->SetActive(false);
}

// With no row for the level this stops early: _level and the null _heroConfig are already set,
// while combat values, look and muzzle stay as they were. Init tests _heroConfig afterwards for
// that reason.
void Hero::SetCombat(int level, bool big) {
    _big = big;
    _level = level;
    _heroConfig = TableManager::GetConfig<HeroTbl>(level);
    if (!_heroConfig) return;
    if (!_combat) _combat = gameObject()->GetComponent<Combat>();
    if (!_combat) _combat = gameObject()->AddComponent<Combat>();
    SetLook(_heroConfig->ImageName);
    CreateFire(_heroConfig->FireType);
    // The attack per shot comes from the table's interval; a bought attack
    // speed shortens the time between shots only, so it adds damage per second.
    float attack = static_cast<float>(_heroConfig->Attack) * _heroConfig->AttackSpeed;
    // The product is cut to a whole number: an Attack of 25 at an interval of 0.5 gives 12.5 and
    // is stored as 12.
    _combat->Init(UnitConfig{static_cast<int64_t>(attack), 0, _heroConfig->Critical});
    _combat->SetHeroLevel(level);
    // Comes last because ShotInterval reads both the new row and _combat.
    _attackTime = ShotInterval();
}

float Hero::ShotInterval() const {
    if (!_heroConfig) return _attackTime;
    float bonus = _combat ? _combat->Bonus(upgrade_effects::AttackSpeed) : 0.f;
    // An interval of 1.2 with a bonus of 0.5 gives 0.8 seconds. A negative bonus counts as zero,
    // so the interval never grows past the table's.
    return _heroConfig->AttackSpeed / (1.f + std::max(bonus, 0.f));
}

void Hero::SetLook(const std::string& imageName) {
    std::string name = imageName + skeleName;
    auto showSkeleton = [this](bool on) {
        if (bottomGObj) bottomGObj->SetActive(!on);
        if (jiaoseSpine) jiaoseSpine->gameObject()->SetActive(on);
    };
    // The right skeleton is already loaded, so it is only shown again and its running animation is
    // not restarted.
    if (jiaoseSpine && jiaoseSpine->valid() && jiaoseSpine->skeletonData()->name == name) {
        showSkeleton(true);
        return;
    }
    std::string path = "Spine/hero/" + imageName + "/" + name;
    if (jiaoseSpine && engine::SkeletonData::Load(path)) {
        showSkeleton(true);
        // Path and skin have to be set before Initialize, which builds the skeleton from them.
        jiaoseSpine->skeletonDataPath = path;
        jiaoseSpine->initialSkinName =
            imageName.find("hero14") != std::string::npos ? "pear_yellow" : "default";
        jiaoseSpine->Initialize(true);
        if (jiaoseSpine->HasAnimation("idle")) jiaoseSpine->SetAnimation(0, "idle", true);
        return;
    }
    // Reached when there is no skeleton to show; the still picture takes its place.
    showSkeleton(false);
    if (!Image) return;
    if (AtlasManager* atlas = AtlasManager::Instance())
        SetSprite(Image, atlas->GetRoleSprite(imageName));
    else
        Image->sprite = imageName;
}

void Hero::CreateFire(int fireType) {
    // The old muzzle goes before the index is checked, so a bad fireType leaves Fire null. The
    // other methods test Fire for that case.
    if (Fire) {
        engine::GameObject::Destroy(Fire->gameObject());
        Fire = nullptr;
    }
    if (fireType < 0 || fireType >= static_cast<int>(FireGameObjects.size())) {
        engine::Log::ErrorFormat("hero {0}: no muzzle template {1}", _level, fireType);
        return;
    }
    engine::GameObject* obj = engine::World::Instantiate(FireGameObjects[fireType], gameObject());
    // The type needs its namespace here because the member named Fire hides it inside the class.
    Fire = obj->GetComponent<game::Fire>();
    // A new muzzle waits hidden for the next shot's flash.
    obj->SetActive(false);
}

void Hero::Hide() {
    _time = 0;
    _state = HeroState::Hide;
    _target.reset();
    gameObject()->SetActive(false);
}

// State, target and elapsed time are kept, so a hero in the middle of a fight goes on shooting
// with the new level's values.
void Hero::LevelUp() {
    _level += 1;
    SetCombat(_level, _big);
}

void Hero::Update() {
    switch (_state) {
        case HeroState::Idle: {
            BattleManager* battle = BattleManager::Instance();
            Enemy* target = battle ? battle->GetTargetEnemy(transform().position()) : nullptr;
            if (!target) {
                if (Fire) Fire->gameObject()->SetActive(false);
                break;
            }
            _target = target->ref<Enemy>();
            // Set before the call, because Attack may put the state back to Idle. The first shot
            // leaves in the frame the target is found, without waiting an interval.
            _state = HeroState::Attack;
            Attack();
            break;
        }
        case HeroState::Attack:
            _time += engine::Time::deltaTime;
            if (_time >= _attackTime) {
                Attack();
                // Time past the interval is dropped, and a frame fires at most once: at an
                // interval of 0.5 and frames of 0.2 seconds the shot comes at 0.6.
                _time = 0;
                // Attack speed bought since the last shot counts from this one.
                _attackTime = ShotInterval();
            }
            break;
        case HeroState::Hide:
            break;
    }
}

void Hero::Attack() {
    if (BattleManager* battle = BattleManager::Instance()) battle->PlayAttackAudio();
    Enemy* target = _target.get();
    // The target may have died or arrived since the last shot. The hero then goes idle, and its
    // next Update looks for another enemy.
    if (!target || target->State() != EnemyState::Move || !_heroConfig) {
        _state = HeroState::Idle;
        _target.reset();
        return;
    }
    UpdateRotation(*target);
    if (Fire) Fire->Play();
    if (jiaoseSpine && jiaoseSpine->valid() && jiaoseSpine->HasAnimation("attack")) {
        // The attack clip plays once with idle queued behind it, so the hero does not freeze on
        // the last attack frame.
        jiaoseSpine->SetAnimation(0, "attack", false);
        if (jiaoseSpine->HasAnimation("idle")) jiaoseSpine->AddAnimation(0, "idle", true);
    }
    BulletPool* pool = BulletPool::Instance();
    Bullet* bullet = pool ? pool->GenerateBullet(_heroConfig->BulletType) : nullptr;
    if (bullet) bullet->Init(this, target, _heroConfig->BulletSpeed, _big);
}

void Hero::UpdateRotation(const Enemy& target) {
    glm::vec3 to = target.transform().position();
    glm::vec3 from = Fire ? Fire->transform().position() : transform().position();
    float angle = Utils::Angle(glm::vec2(from), glm::vec2(to));
    // Angles up to 90 or from 270 face right: 45 leaves the hero unturned, 135 turns it 180
    // degrees about y, which mirrors it.
    bool facesRight = angle <= 90.f || angle >= 270.f;
    transform().localEulerAngles = {0.f, facesRight ? 0.f : 180.f, 0.f};
    if (!Fire) return;
    // Read again after the turn, because the muzzle is a child of the hero and may have swung to
    // the other side.
    glm::vec3 muzzle = Fire->transform().position();
    PointXAxis(Fire->transform(), glm::vec2(to - muzzle));
}

}  // namespace game
