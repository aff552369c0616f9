#pragma once
// The battle field's manager: starts game levels from the level table, spawns
// one enemy per second, decides wins and losses, places the grid's heroes on
// their slots and answers the heroes' and enemies' questions (targets, road,
// shot sounds).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/foundation/singleton_behaviour.h"
#include "game/foundation/tables/level_tbl.h"
#include "game/gameplay/battle/enemy.h"

namespace game {

class BannerQueue;
class BattleBase;
class DataManager;
class Hero;

class BattleManager : public SingletonBehaviour<BattleManager> {
public:
    static constexpr int AttackAudioCount = 6;
    static constexpr float SpawnInterval = 1.f;
    static constexpr float PauseSeconds = 2.f;
    // Enemies nearer than this walking the same way keep their drawing order.
    static constexpr float CloseDistance = 10.f;

    // Set by the scene.
    engine::Template EnemyObj;
    engine::Template BossObj;
    engine::GameObject* EnemyContent = nullptr;
    std::vector<engine::GameObject*> Roads;  // 0 = spawn point, last = end of the road
    std::vector<Hero*> HeroList;             // one slot per grid cell index
    Hero* BigHero = nullptr;
    engine::GameObject* BossComingFx = nullptr;
    engine::GameObject* GameFailFx = nullptr;
    engine::GameObject* GameSuccessFx = nullptr;
    // Shows those three one at a time; without it they are simply shown and hidden.
    BannerQueue* Banners = nullptr;
    BattleBase* Base = nullptr;  // the picture at the road's end; shakes on a loss
    engine::AudioClipPtr AttackAudioClip;

    // The grid's heroes (cell index) and the big hero.
    void GenerateHero(int index, int level);
    void HideHero(int index);
    void LevelUpHero(int index);
    void GenerateBigHero(int level, bool isGuide = false);

    // The nearest walking enemy (normal enemies first; a boss only when strictly nearer).
    Enemy* GetTargetEnemy(glm::vec3 position) const;
    // The nearest other normal walking enemy walking that way within CloseDistance
    // (the first of _enemies on a tie). Positions are taken once per frame into
    // a grid of close-distance cells and kept current by NoteEnemyMoved, so a
    // query looks only at the walkers around the asker and a frame stays linear.
    Enemy* GetClosestEnemy(const Enemy* enemy, Enemy::MoveDirection direction) const;
    // A walking enemy moved this frame: its cached position follows.
    void NoteEnemyMoved(const Enemy* enemy) const;
    int MaxRoadIndex() const { return static_cast<int>(Roads.size()) - 1; }
    // World position of waypoint index (the origin when there is none).
    glm::vec3 RoadPosition(int index) const;

    // One shot sound on the first of the six sources that is free.
    void PlayAttackAudio();
    void CloseAllHeroAudio();
    void OpenAllHeroAudio();

    // Won when every enemy is dead and no group is left.
    bool CheckGameVectory();
    void GameFail();
    void GameSuccess();
    void StartLevel(int level);
    void SetGameLevelText();

    // The table level a game level plays: itself below 50, then 11..50 over again.
    static int TableLevel(int level);
    // The enemy groups of a game level, copied so that counting down leaves the table alone.
    static std::vector<LevelConfig> LevelGroups(int level);

    const std::vector<Enemy*>& Enemies() const { return _enemies; }
    const std::vector<Enemy*>& BossList() const { return _bossList; }
    const std::vector<LevelConfig>& LevelConfigs() const { return _levelConfigs; }
    const std::vector<engine::AudioSource*>& AttackAudios() const { return _attackAudios; }
    bool CountingDown() const { return _countDown; }
    // A banner shows or waits to.
    bool BannerPlaying() const;
    // The pause after a level is over and a popup the game opened by itself
    // (its red packet) is waiting or open: the next level waits for it.
    bool WaitsForPopup() const;
    bool Generating() const { return _generateEnemy; }
    bool Vectory() const { return _vectory; }

    void Start() override;
    void Update() override;

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    void GenerateEnemy();
    // Logs the bought effects the battle fights with, whenever they changed
    // since the last level started.
    void LogBoughtEffects();
    std::string _loggedEffects;
    void ShowBanner(engine::GameObject* banner);
    void RecoverAllEnemies();
    void SetAllHeroAudioVolume(float volume);
    Hero* HeroAt(int index) const;

    std::vector<Enemy*> _enemies;
    std::vector<Enemy*> _bossList;
    float _updateEnemyTime = 0;
    float _updateFailTime = 0;
    bool _countDown = false;
    bool _generateEnemy = false;
    bool _vectory = false;
    std::vector<LevelConfig> _levelConfigs;
    DataManager* _dataManager = nullptr;
    std::vector<engine::AudioSource*> _attackAudios;
    int _spawned = 0;  // enemies spawned, for their lanes across the road

    // Normal enemies that may walk this frame, in _enemies order, with their
    // world positions; rebuilt on the first query of a frame or after a spawn.
    using CellKey = uint64_t;  // column in the high half, row in the low
    struct Walker {
        Enemy* enemy;
        glm::vec3 position;
        CellKey cell;
    };
    static CellKey CellOf(glm::vec3 position);
    void RefreshWalkers() const;
    mutable std::vector<Walker> _walkers;
    // Walker slots by cell; emptied, not dropped, at each refresh.
    mutable std::unordered_map<CellKey, std::vector<int>> _walkerCells;
    mutable int64_t _walkersFrame = -1;
};

}  // namespace game
