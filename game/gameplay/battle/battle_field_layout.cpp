/*
 * Assembles the battle field in code: the scenery, the road, the hero slots, the base, the
 * projectile pool and the banners, all under one clipped object. BuildBattleField drives the rest,
 * and the order in which it adds children is also the drawing order, so moving a call changes what
 * covers what. Positions are written in world units and turned into field-local ones by Local.
 * Enemies, projectiles, muzzle fires and damage numbers are not built here but described by
 * templates, whose build functions fill in a root object later. At the end the finished pieces are
 * handed to the BattleManager, which runs the fight with them.
 */
#include "game/gameplay/battle/battle_field_layout.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/legacy_animation.h"
#include "engine/anim/particle_effect.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/sys/log.h"
#include "game/foundation/spine_play.h"
#include "game/foundation/ui_localize.h"
#include "game/gameplay/battle/banner_queue.h"
#include "game/gameplay/battle/battle_base.h"
#include "game/gameplay/battle/battle_manager.h"
#include "game/gameplay/battle/bullet.h"
#include "game/gameplay/battle/bullet_pool.h"
#include "game/gameplay/battle/conveyor_belt.h"
#include "game/gameplay/battle/enemy.h"
#include "game/gameplay/battle/hero.h"
#include "game/gameplay/battle/hurt_num.h"
#include "game/gameplay/battle/road_lane.h"
#include "game/gameplay/hub/fx_main_view.h"
#include "game/ui/layout.h"
#include "game/ui/tips_view.h"

namespace game {

namespace {

constexpr engine::Color kBeltLine{0.92f, 0.86f, 0.72f, 1.f};
constexpr engine::Color kLifeBack{0.15f, 0.15f, 0.15f, 0.8f};
constexpr engine::Color kLife{0.86f, 0.18f, 0.18f, 1.f};
// Road pictures, belt stripes and the corner overlap all derive from this one width.
constexpr float kRoadWidth = BattleFieldShape::RoadWidth;
// The base sits just past the road's last point, clear of the hero slots above it.
constexpr glm::vec2 kBaseOffset{-30.f, -8.f};
constexpr glm::vec2 kBaseSize{88.f, 88.f};
// The hero slots: four columns between the road's side legs, three rows
// between its top and its last leg.
constexpr float kHeroSide = 68.f;
// World units, the centre of the top left slot. With the step below, the columns fall at x -132,
// -44, 44 and 132 and the rows at y 382, 310 and 238.
constexpr glm::vec2 kFirstHero{-132.f, 382.f};
// The y step is negative because y grows upwards and the rows are filled from the top down.
constexpr glm::vec2 kHeroStep{88.f, -72.f};
// The big hero stands on the grass below the last leg, left of the open stretch.
constexpr glm::vec2 kBigHero{-30.f, 86.f};
constexpr float kBigHeroSide = 86.f;
// The cloud drifts across the middle of the field.
constexpr float kCloudY = 300.f;
// The field reaches 360 to each side and the cloud is 160 wide, so its centre must be more than
// 360 + 80 = 440 from the middle to be fully cut off.
constexpr float kCloudStartX = 450.f;  // out of sight at both ends
constexpr engine::Color kCloud{1.f, 1.f, 1.f, 0.8f};

// Field-local position of a world point.
glm::vec2 Local(glm::vec2 world) {
    // The field's centre is at (0, 280), so the world point (-200, 50) becomes (-200, -230). The
    // result holds just for parents that sit at the field's own origin, as the grouping nodes
    // below do.
    return world - BattleFieldShape::Centre;
}

// Battle pictures never catch the pointer: the panels and the grid own it.
engine::Image* Picture(const std::string& name, engine::GameObject* parent, glm::vec2 pos,
                       glm::vec2 size, const std::string& sprite = "",
                       engine::Color color = engine::colors::white) {
    engine::Image* image = layout::Image(name, parent, pos, size, sprite, color);
    image->raycastTarget = false;
    return image;
}

// The slot gets no skeleton data here and starts inactive, so the owner has to give it a skeleton
// and switch it on before anything shows.
engine::SkeletonAnimation* SkeletonSlot(const std::string& name, engine::GameObject* parent,
                                        glm::vec2 size) {
    auto* obj = layout::Node(name, parent, {0, 0}, size);
    auto* spine = obj->AddComponent<engine::SkeletonAnimation>();
    obj->AddComponent<SpinePlay>();
    obj->SetActive(false);
    return spine;
}

// ---------------------------------------------------------------- templates

engine::Template HurtNumTemplate(bool critical) {
    // The build function runs after this function has returned, so it captures the flag by value;
    // a reference would dangle.
    engine::Template t;
    t.name = critical ? "CriHurtNum" : "HurtNum";
    t.build = [critical](engine::GameObject& root) {
        root.transform().size = {140, 40};
        HurtNum* num = critical ? root.AddComponent<CirHurtNum>() : root.AddComponent<HurtNum>();
        num->HurtText =
            layout::Label("HurtText", &root, {0, 0}, {140, 40}, "", critical ? 30 : 24,
                          critical ? engine::Color{1.f, 0.55f, 0.1f, 1.f} : engine::colors::white);
        num->HurtText->bold = true;
        num->HurtText->outline = engine::Color{0.12f, 0.06f, 0.1f, 1.f};
        auto* animation = root.AddComponent<engine::LegacyAnimation>();
        // Nothing may play by itself: the clip is chosen by name when the number is shown, and a
        // plain number has two to choose from.
        animation->playAutomatically = false;
        if (critical) {
            animation->AddClip("CriHurt", 0.9f);
        } else {
            animation->AddClip("hurtNum1", 0.7f);
            animation->AddClip("hurtNum2", 0.7f);
        }
        num->HurtAnimation = animation;
    };
    return t;
}

engine::Template EnemyTemplate(bool boss) {
    // Both kinds share one structure, and just the side length differs: 64 for a common enemy, 90
    // for a boss. Bar width and offsets are computed from it, so a new size needs a change in one
    // place.
    engine::Template t;
    t.name = boss ? "Boss" : "Enemy";
    t.build = [boss](engine::GameObject& root) {
        float side = boss ? 90.f : 64.f;
        root.transform().size = {side, side};
        auto* enemy = root.AddComponent<Enemy>();
        root.AddComponent<Combat>();
        // Each enemy carries its own copies of the two number templates, so it can spawn damage
        // numbers without asking the layout again.
        enemy->HurtNumObj = HurtNumTemplate(false);
        enemy->CriHurtNumObj = HurtNumTemplate(true);

        enemy->Die = layout::Node("Die", &root, {0, 0}, {side, side});
        enemy->Image = Picture("Image", enemy->Die, {0, 0}, {side, side});
        enemy->SpineRoot = layout::Node("SpineRoot", &root, {0, 0}, {side, side});
        enemy->jiaoseSpine = SkeletonSlot("Spine", enemy->SpineRoot, {side, side});

        // Slightly narrower than the body: 60 for a common enemy, 86 for a boss.
        float barWidth = side - 4.f;
        enemy->Live = layout::Node("Live", &root, {0, side * 0.5f + 8.f}, {barWidth, 8});
        Picture("LifeBarBg", enemy->Live, {0, 0}, {barWidth, 8}, "", kLifeBack);
        engine::Image* life =
            Picture("LifeBar", enemy->Live, {-barWidth * 0.5f, 0}, {barWidth, 8}, "", kLife);
        // The pivot is on the left edge and the bar is placed at minus half its width, so a change
        // of width moves the right end alone and the life drains towards the left.
        life->transform().pivot = {0.f, 0.5f};
        enemy->Bar = enemy->Live->AddComponent<TopBar>();
        // Max must equal the width the bar was built with, or a full life would not fill the
        // background.
        enemy->Bar->LifeBar = life->gameObject();
        enemy->Bar->Max = barWidth;
        enemy->Bar->Min = 0.f;

        enemy->HitTrans = layout::Node("HitTrans", &root, {0, side * 0.1f}, {0, 0});
        enemy->HurtNumContent = layout::Node("HurtNumContent", &root, {0, 0}, {0, 0});
        // These are all the direct children of the root. The root itself stays out of the list, so
        // a child added above has to be listed here too if it is to follow the lane.
        root.AddComponent<RoadLane>()->Parts = {enemy->Die, enemy->SpineRoot, enemy->Live, enemy->HitTrans,
                                                enemy->HurtNumContent};
    };
    return t;
}

engine::Template BulletTemplate(int type) {
    engine::Template t;
    // Type 2 is the one built as a LineBullet with a streak behind it; types 0 and 1 are plain
    // bullets.
    bool line = type == 2;
    t.name = (line ? "LineBullet" : "Bullet") + std::to_string(type);
    t.build = [type, line](engine::GameObject& root) {
        root.transform().size = {24, 24};
        Bullet* bullet = line ? root.AddComponent<LineBullet>() : root.AddComponent<Bullet>();
        bullet->Type = type;
        bullet->Speed = type == 0 ? 900.f : 760.f;
        bullet->BulletObj =
            Picture("BulletObj", &root, {0, 0}, {24, 24}, "bullet_" + std::to_string(type))
                ->gameObject();
        // The cast succeeds for the line type alone. The streak hangs under BulletObj, so it moves
        // and hides together with the bullet's picture.
        if (auto* lineBullet = dynamic_cast<LineBullet*>(bullet))
            lineBullet->LineRenderer = Picture("LineRenderer", bullet->BulletObj, {-20, 0}, {40, 6},
                                               "", {1.f, 0.95f, 0.6f, 0.7f})
                                           ->gameObject();
        // A sibling of BulletObj, not a child, so that the impact can be shown while the bullet's
        // picture is already switched off.
        bullet->Hit = layout::Node("Hit", &root, {0, 0}, {60, 60});
        auto* sparks = bullet->Hit->AddComponent<engine::ParticleEffect>();
        sparks->duration = 0.4f;
        Picture("HitImage", bullet->Hit, {0, 0}, {32, 32}, "fx_hit");
        bullet->Hit->SetActive(false);
    };
    return t;
}

engine::Template FireTemplate(int type) {
    engine::Template t;
    t.name = "Fire" + std::to_string(type);
    t.build = [type](engine::GameObject& root) {
        // Relative to whatever the fire is instantiated under: a little right of and above its
        // centre.
        root.transform().localPosition = {22, 8, 0};
        root.transform().size = {36, 36};
        auto* fire = root.AddComponent<Fire>();
        std::string name = "fire_" + std::to_string(type);
        fire->Spine = root.AddComponent<engine::SkeletonAnimation>();
        // The path repeats the name as folder and file, for example
        // "Spine/fx/fire_1/fire_1_SkeletonData" for type 1.
        fire->Spine->skeletonDataPath = "Spine/fx/" + name + "/" + name + "_SkeletonData";
        fire->Spine->startingAnimation = "fire";
        fire->Spine->startingLoop = false;
        // The muzzle: 18 is half of the 36 wide root, so the point lies on the right edge.
        fire->AttackStart = layout::Node("AttackStart", &root, {18, 0}, {0, 0});
    };
    return t;
}

// ---------------------------------------------------------------- pieces

Hero* BuildHeroSlot(const std::string& name, engine::GameObject* parent, glm::vec2 world,
                    float side, const std::vector<engine::Template>& fires) {
    // Takes the slot's centre in world units; the parent must sit at the field's origin for the
    // conversion to hold.
    auto* obj = layout::Node(name, parent, Local(world), {side, side});
    auto* hero = obj->AddComponent<Hero>();
    obj->AddComponent<Combat>();
    hero->Animator = obj->AddComponent<engine::Animator>();
    hero->Animator->AddState("hero", 0.5f);
    hero->Animator->defaultState = "hero";
    hero->bottomGObj = layout::Node("Bottom", obj, {0, 0}, {side, side});
    hero->Image = Picture("Image", hero->bottomGObj, {0, 0}, {side, side});
    hero->jiaoseSpine = SkeletonSlot("Spine", obj, {side, side});
    // The list is copied into the hero, and an entry's index is its fire type.
    hero->FireGameObjects = fires;
    // An empty slot is an inactive object; it waits for the battle manager to call Init on its
    // hero.
    obj->SetActive(false);
    return hero;
}

void BuildRoadPicture(engine::GameObject* field, const std::vector<glm::vec2>& road) {
    auto* legs = layout::Node("RoadPicture", field, {0, 0}, BattleFieldShape::Size);
    // Five waypoints give four legs. The test adds to i rather than subtracting from size(), which
    // is unsigned and would wrap round on an empty road.
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        glm::vec2 a = road[i], b = road[i + 1];
        // Adding the width to both axes lengthens each leg by half a width at either end, which
        // fills the corners. The first leg, 400 long, becomes 64 x 464. This works for straight
        // horizontal or vertical legs only.
        glm::vec2 size = glm::abs(b - a) + glm::vec2(kRoadWidth);
        Picture("Leg" + std::to_string(i), legs, Local((a + b) * 0.5f), size,
                a.x == b.x ? "road_v" : "road_h");
    }
}

std::vector<engine::GameObject*> BuildWaypoints(engine::GameObject* field,
                                                const std::vector<glm::vec2>& road) {
    // The node sits at the field's origin, so the local positions of its points can be used
    // directly by BuildBelt. The points keep the order of the road, which is the order enemies are
    // indexed by.
    auto* roads = layout::Node("Roads", field, {0, 0}, {0, 0});
    std::vector<engine::GameObject*> points;
    for (size_t i = 0; i < road.size(); ++i)
        points.push_back(layout::Node("Road" + std::to_string(i), roads, Local(road[i]), {0, 0}));
    return points;
}

// Stripes scrolling up the first leg of the road.
void BuildBelt(engine::GameObject* field, const std::vector<engine::GameObject*>& points) {
    // Needs at least two waypoints, the second one above the first.
    auto* obj = layout::Node("ConveyorBelt", field, {0, 0}, {0, 0});
    auto* belt = obj->AddComponent<ConveyorBelt>();
    belt->stratTrans = points[0];
    belt->EndTrans = points[1];
    belt->_CBDirectionType = ConveyorBeltDirectionType::up;
    glm::vec3 from = points[0]->transform().localPosition,
              to = points[1]->transform().localPosition;
    // Cut down to whole stripes 60 apart: a leg of 400 gives 6, at local y -230 up to 70.
    int count = static_cast<int>((to.y - from.y) / 60.f);
    for (int i = 0; i < count; ++i)
        belt->LineList.push_back(Picture("Line" + std::to_string(i), obj,
                                         {from.x, from.y + 60.f * static_cast<float>(i)},
                                         {kRoadWidth - 14.f, 6}, "", kBeltLine));
}

// The cloud drifts over the grass beneath the road, the heroes and the
// enemies, so that it never hides what walks or shoots (hidden in audit mode).
void BuildCloud(engine::GameObject* field) {
    auto* obj = layout::Node("FxMainView", field, {0, 0}, {0, 0});
    auto* view = obj->AddComponent<FxMainView>();
    // Both ends share one height, world 300, which is 20 above the field's centre.
    glm::vec2 left = Local({-kCloudStartX, kCloudY}), right = Local({kCloudStartX, kCloudY});
    view->Left = &layout::Node("Left", obj, left)->transform();
    view->Right = &layout::Node("Right", obj, right)->transform();
    auto* cloud = Picture("FX_Cloud", obj, left, {160, 60}, "ui_cloud", kCloud);
    // Two puffs on the body give it a cloud's outline.
    Picture("Puff0", cloud->gameObject(), {-28, 14}, {70, 56}, "ui_cloud_puff", kCloud);
    // Both puffs are children of the body, so moving the one transform handed to the view moves
    // the whole cloud.
    Picture("Puff1", cloud->gameObject(), {22, 16}, {84, 60}, "ui_cloud_puff", kCloud);
    view->FX_Cloud = &cloud->transform();
}

constexpr engine::Color kBannerPlate{0.14f, 0.1f, 0.22f, 0.88f};

// A banner: its words on a plate, sparks behind them.
engine::GameObject* BuildEffect(const std::string& name, engine::GameObject* field,
                                const std::string& key, engine::Color color) {
    auto* obj = layout::Node(name, field, {0, 0}, {420, 120});
    // Added before the label so that the words are drawn over it; it is 10 units larger than the
    // banner each way.
    Picture("Plate", obj, {0, 0}, {440, 130}, "panel_bg", kBannerPlate);
    obj->AddComponent<engine::ParticleEffect>()->duration = 1.2f;
    engine::Text* label = layout::Label("Text", obj, {0, 0}, {420, 120}, key, 56, color);
    label->bold = true;
    // The label starts out with the key itself as its text, and the same key is given to
    // UILocalize for the translation.
    label->gameObject()->AddComponent<UILocalize>()->LanguageKey = key;
    // Hidden until the battle manager shows it through its banner queue.
    obj->SetActive(false);
    return obj;
}

}  // namespace

std::vector<glm::vec2> BattleRoad() {
    // The start lies 10 above the field's bottom edge (280 - 240 = 40). A 64 high enemy centred
    // there reaches down to 18, so its lowest part is clipped as it appears.
    return {{-BattleFieldShape::SideLegX, 50},
            {-BattleFieldShape::SideLegX, 450},
            {BattleFieldShape::SideLegX, 450},
            {BattleFieldShape::SideLegX, 170},
            {-94, 170}};
}

engine::GameObject* BuildBattleField(engine::GameObject* parent) {
    engine::BuildScope scope;
    auto* field =
        layout::Node("BattleField", parent, BattleFieldShape::Centre, BattleFieldShape::Size);
    Picture("Background", field, {0, 0}, BattleFieldShape::Size, "bg_battle");
    // The road's first leg starts at the field's bottom edge: what lies past
    // the edge (the road's end, a spawning enemy) is cut off there.
    field->AddComponent<engine::RectMask>();
    BuildCloud(field);
    std::vector<glm::vec2> road = BattleRoad();
    BuildRoadPicture(field, road);
    std::vector<engine::GameObject*> points = BuildWaypoints(field, road);
    BuildBelt(field, points);

    std::vector<engine::Template> fires;
    // The index in the list is the fire type, so the loop order matters.
    for (int type = 0; type < 3; ++type) fires.push_back(FireTemplate(type));
    auto* heroes = layout::Node("HeroList", field, {0, 0}, {0, 0});
    std::vector<Hero*> slots;
    for (int i = 0; i < BattleFieldShape::HeroSlots; ++i) {
        // Column is i % 4 and row is i / 4: slot 6 is column 2, row 1, at world (44, 310).
        glm::vec2 world = kFirstHero + kHeroStep * glm::vec2(i % 4, i / 4);
        slots.push_back(BuildHeroSlot("Hero" + std::to_string(i), heroes, world, kHeroSide, fires));
    }
    // Not part of HeroList: it has no slot index and is reached through the manager's BigHero
    // field.
    Hero* big = BuildHeroSlot("BigHero", field, kBigHero, kBigHeroSide, fires);

    // The base the road leads to, under the enemies that walk into it.
    auto* baseObj = layout::Node("BattleBase", field, Local(road.back() + kBaseOffset), kBaseSize);
    auto* base = baseObj->AddComponent<BattleBase>();
    base->Picture = Picture("Picture", baseObj, {0, 0}, kBaseSize, "battle_base");
    base->Picture->preserveAspect = true;

    // Created after the heroes and the base, so enemies are drawn over both.
    auto* enemies = layout::Node("EnemyContent", field, {0, 0}, {0, 0});
    auto* poolObj = layout::Node("BulletPool", field, {0, 0}, {0, 0});
    auto* pool = poolObj->AddComponent<BulletPool>();
    // As with the fires, the position in the list equals the bullet type.
    for (int type = 0; type < 3; ++type) pool->BulletObjList.push_back(BulletTemplate(type));

    // The fields are filled in after AddComponent, while OnSingletonAwake already copies
    // AttackAudioClip into the sound sources. The wiring below therefore has to be complete before
    // the manager awakes.
    auto* battle = field->AddComponent<BattleManager>();
    battle->EnemyObj = EnemyTemplate(false);
    battle->BossObj = EnemyTemplate(true);
    battle->EnemyContent = enemies;
    battle->Roads = points;
    battle->HeroList = slots;
    battle->BigHero = big;
    // The banners are the last children of the field, which puts them above enemies and
    // projectiles.
    battle->BossComingFx =
        BuildEffect("BossComingFx", field, "battle_boss_coming", {1.f, 0.3f, 0.2f, 1.f});
    battle->GameFailFx = BuildEffect("GameFailFx", field, "battle_fail", {0.9f, 0.9f, 0.9f, 1.f});
    battle->GameSuccessFx =
        BuildEffect("GameSuccessFx", field, "battle_success", {1.f, 0.85f, 0.2f, 1.f});
    battle->Banners = field->AddComponent<BannerQueue>();
    battle->Base = base;
    battle->AttackAudioClip = engine::AudioClips::Find("attack");
    // A missing clip is only logged; the field is still built and returned.
    if (!battle->AttackAudioClip)
        engine::Log::Error("battle: the shot sound \"attack\" is not registered");

    for (const engine::Template& t : {battle->EnemyObj, battle->BossObj})
        engine::World::RegisterTemplate(t);
    for (const engine::Template& t : pool->BulletObjList) engine::World::RegisterTemplate(t);
    return field;
}

}  // namespace game
