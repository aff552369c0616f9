/*
 * Runs the battle as an endless loop of levels. StartLevel loads the enemy groups of a level,
 * Update spawns one enemy per interval until they run out, and a level ends in GameSuccess or
 * GameFail, which change the saved level and start a pause. After the pause Update clears the
 * field and starts whatever level the player data then holds. Enemies are never removed from the
 * two lists but reused once their state is Reset. Around this loop sit the queries for heroes and
 * enemies, among them a per-frame grid for finding close neighbours, and a fixed set of sound
 * sources for shots.
 */
#include "game/gameplay/battle/battle_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/sys/log.h"
#include "engine/sys/random.h"
#include "game/data/data_manager.h"
#include "game/data/upgrade_effects.h"
#include "game/gameplay/battle/banner_queue.h"
#include "game/gameplay/battle/battle_base.h"
#include "game/foundation/audio_manager.h"
#include "game/foundation/table_manager.h"
#include "game/foundation/tables/enemy_tbl.h"
#include "game/gameplay/battle/bullet_pool.h"
#include "game/gameplay/battle/hero.h"
#include "game/gameplay/battle/road_lane.h"
#include "game/gameplay/hub/main_page.h"
#include "game/ui/ui_manager.h"

namespace game {

namespace {
// Effects are optional, so a null object is simply skipped.
void Show(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

// With a queue the banner takes its turn and hides itself. Without one it is switched on at once
// and stays until Update hides it at the end of the pause.
void BattleManager::ShowBanner(engine::GameObject* banner) {
    if (Banners)
        Banners->Show(banner);
    else
        Show(banner, true);
}

// ---------------------------------------------------------------- life cycle

void BattleManager::OnSingletonAwake() {
    _enemies.clear();
    _bossList.clear();
    _levelConfigs.clear();
    _countDown = false;
    _generateEnemy = false;
    _vectory = false;
    _updateEnemyTime = 0;
    _updateFailTime = 0;
    _dataManager = DataManager::Instance();
    for (int i = 0; i < AttackAudioCount; ++i) {
        // Added without a clip, so that enabling it plays nothing.
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = false;
        source->clip = AttackAudioClip;
        _attackAudios.push_back(source);
    }
    // A duplicate of the singleton must not take over the handler. The handler captures nothing
    // and looks the manager up on every call, so it holds no pointer that could outlive the
    // battle.
    if (Instance() == this) {
        AudioManager::SetHeroAudioHandler([](bool isOn) {
            BattleManager* battle = BattleManager::Instance();
            if (!battle) return;
            if (isOn)
                battle->OpenAllHeroAudio();
            else
                battle->CloseAllHeroAudio();
        });
    }
}

void BattleManager::OnSingletonDestroy() {
    // Checked for the same reason as in OnSingletonAwake: a duplicate going away must leave the
    // real manager's handler in place.
    if (Instance() == this) AudioManager::SetHeroAudioHandler(nullptr);
    if (UIManager* ui = UIManager::Instance()) ui->HoldGamePanels = nullptr;
}

bool BattleManager::BannerPlaying() const {
    // A waiting banner counts too, so the moment between two banners does not let a popup slip in.
    // Without a queue nothing is held back.
    return Banners && (Banners->Current() || Banners->Waiting() > 0);
}

bool BattleManager::WaitsForPopup() const {
    UIManager* ui = UIManager::Instance();
    return ui && ui->GamePanelUp();
}

void BattleManager::Start() {
    // The data manager may not have existed yet when this object awoke, so it is looked up once
    // more.
    if (!_dataManager) _dataManager = DataManager::Instance();
    // A popup the game opens by itself (a won level's red packet) waits until
    // the banners have played: it never hides "level won" or "boss coming".
    if (UIManager* ui = UIManager::Instance()) {
        // The callback is stored in the UI manager and may be called after this object is gone,
        // hence a Ref that is checked instead of a raw this.
        engine::Ref<BattleManager> self = ref<BattleManager>();
        ui->HoldGamePanels = [self] {
            BattleManager* battle = self.get();
            // An inactive battle does not hold popups back, whatever its queue still contains.
            return battle && battle->isActiveAndEnabled() && battle->BannerPlaying();
        };
    }
    StartLevel(_dataManager ? _dataManager->PlayerData().GameLevel : 1);
}

void BattleManager::Update() {
    float dt = engine::Time::deltaTime;
    if (_generateEnemy) {
        _updateEnemyTime += dt;
        if (_updateEnemyTime >= SpawnInterval) {
            // Set to zero rather than reduced by the interval, so a long frame spawns one enemy
            // and not several to catch up.
            _updateEnemyTime = 0;
            GenerateEnemy();
        }
    }
    if (_countDown) {
        // Goes on counting while a popup is open, so the next level starts in the first frame
        // after the popup closes if the pause has run out by then.
        _updateFailTime += dt;
        // A won level's popup belongs to its end: the next level, and its
        // banner, start once the player has closed it.
        if (_updateFailTime >= PauseSeconds && !WaitsForPopup()) {
            // Spawning is not stopped by a loss, so enemies may have arrived during the pause.
            // They are cleared before StartLevel, which spawns the first enemy of the new level at
            // once and would otherwise lose it here.
            for (auto* list : {&_enemies, &_bossList})
                for (Enemy* enemy : *list)
                    if (enemy->State() != EnemyState::Reset) enemy->RecoverState();
            // Queued banners leave by themselves, each after its turn.
            if (!Banners) {
                Show(GameFailFx, false);
                Show(GameSuccessFx, false);
                Show(BossComingFx, false);
            }
            // Read again from the player data because the outcome has raised or lowered it.
            StartLevel(_dataManager ? _dataManager->PlayerData().GameLevel : 1);
            _countDown = false;
            _updateFailTime = 0;
        }
    }
}

// ---------------------------------------------------------------- levels

int BattleManager::TableLevel(int level) {
    // Above 50 the rows 11 to 50 repeat: 50 stays 50, 51 becomes 40 % 40 + 11 = 11, 90 becomes 50
    // and 91 is 11 again. The period of 40 is a multiple of 5, so a boss level maps to a row whose
    // number is a multiple of 5 as well.
    return level < 50 ? level : (level - 11) % 40 + 11;
}

std::vector<LevelConfig> BattleManager::LevelGroups(int level) {
    // Returns copies, because GenerateEnemy counts num down and the shared table must keep its
    // values.
    std::vector<LevelConfig> groups;
    auto table = TableManager::GetTable<LevelTbl>();
    if (!table) return groups;
    int id = TableLevel(level);
    for (const LevelConfig* row :
         table->GetConfigAll([id](const LevelConfig& c) { return c.id == id; }))
        groups.push_back(*row);
    // The repeated rows would not get harder, so the enemy level is taken from the real level
    // instead: 51 gives 51 / 5 + 1 = 11 and 55 gives 12.
    if (level >= 51)
        for (LevelConfig& group : groups) group.level = level / 5 + 1;
    return groups;
}

void BattleManager::StartLevel(int level) {
    LogBoughtEffects();
    _levelConfigs = LevelGroups(level);
    // Every fifth level announces a boss. This affects just the banner and the alarm; which
    // enemies come is decided by the table rows.
    if (level % 5 == 0) {
        ShowBanner(BossComingFx);
        if (AudioManager* audio = AudioManager::Instance()) audio->Alarm();
    }
    // The first enemy comes at once instead of after an interval. The groups must be loaded before
    // this call.
    GenerateEnemy();
    // Set after the first spawn, because GenerateEnemy clears the flag when it finds no groups;
    // with an empty level the next timed call clears it again.
    _generateEnemy = true;
}

void BattleManager::LogBoughtEffects() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    std::string effects = upgrade_effects::Describe(data->PlayerData());
    // StartLevel calls this for each level, so the text is logged just when it differs from the
    // last one logged.
    if (effects == _loggedEffects) return;
    _loggedEffects = effects;
    engine::Log::Info("battle: bought effects " + (effects.empty() ? std::string("none") : effects));
}

void BattleManager::GenerateEnemy() {
    if (_levelConfigs.empty()) {
        _generateEnemy = false;
        return;
    }
    // The upper bound has to be exclusive, as the result is used as an index. Groups are drawn
    // with equal chance however many enemies each has left, so different kinds come mixed.
    int index = engine::Random::Range(0, static_cast<int>(_levelConfigs.size()));
    // A copy, since the entry itself may be erased two steps further down.
    LevelConfig group = _levelConfigs[static_cast<size_t>(index)];
    // Counted down before the kind is looked up, so a group of an unknown kind is used up too and
    // cannot keep the level from ending. A group with num 3 is drawn three times and then erased.
    _levelConfigs[static_cast<size_t>(index)].num -= 1;
    if (_levelConfigs[static_cast<size_t>(index)].num < 1)
        _levelConfigs.erase(_levelConfigs.begin() + index);

    auto row = TableManager::GetConfig<EnemyTbl>(
        [&group](const EnemyConfig& c) { return c.type == group.type; });
    if (!row) return;  // a group of an unknown kind spawns nothing
    bool boss = row->isBoss == 1;
    std::vector<Enemy*>& list = boss ? _bossList : _enemies;

    // Looks for a finished enemy of the same list to reuse, latest added first. Bosses and common
    // enemies have separate lists because they come from different templates.
    Enemy* enemy = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->State() == EnemyState::Reset) {
            enemy = *it;
            break;
        }
    if (enemy) {
        enemy->ResetState(group.type, group.level);
    } else {
        engine::GameObject* obj =
            engine::World::Instantiate(boss ? BossObj : EnemyObj, EnemyContent);
        enemy = obj->GetComponent<Enemy>();
        if (!enemy) {
            engine::Log::Error("enemy template has no Enemy");
            // Destroyed before it enters a list, since the code that walks the lists expects a
            // valid Enemy in each entry.
            engine::GameObject::Destroy(obj);
            return;
        }
        enemy->Init(group.type, group.level);
        list.push_back(enemy);
    }
    // The first sibling is drawn first, so a newcomer appears behind the enemies already on the
    // road.
    enemy->transform().SetAsFirstSibling();
    // No frame has this number, so the next neighbour query rebuilds the grid even if it was
    // already built in this frame.
    _walkersFrame = -1;  // a new or reused enemy joins the walkers
    // Drawn in the next lane across the road, so that neighbours do not stack.
    if (auto* lane = enemy->gameObject()->GetComponent<RoadLane>()) {
        lane->Lane = RoadLane::ForSpawn(_spawned++);
        lane->Snap();
    }
}

// ---------------------------------------------------------------- outcomes

bool BattleManager::CheckGameVectory() {
    // Won means that no group is left to spawn and no enemy in either list is still alive. An
    // enemy without a Combat does not count.
    bool won = _levelConfigs.empty();
    for (auto* list : {&_enemies, &_bossList})
        for (Enemy* enemy : *list)
            if (enemy->EnemyCombat() && !enemy->EnemyCombat()->IsDead()) won = false;
    // After a loss the level is already decided; enemies still spawned during
    // the pause must not turn it into a win.
    _vectory = won && !_countDown;
    // This is more than a query: a win is carried out right here. GameSuccess starts the
    // countdown, so another call during the pause returns false and the level cannot rise twice.
    if (_vectory) GameSuccess();
    return _vectory;
}

void BattleManager::GameSuccess() {
    // Shown before the red packet is asked for below, so that BannerPlaying is already true and
    // the popup waits for the banner.
    ShowBanner(GameSuccessFx);
    if (AudioManager* audio = AudioManager::Instance()) audio->Success();
    if (_dataManager) {
        PlayerData& player = _dataManager->PlayerData();
        player.GameLevel += 1;
        _dataManager->SavePlayerData();
        // Right after the level rose: a boss red packet at a new stage of five,
        // else a chance of a level-up cash popup.
        player.AddBossRedPocket();
    }
    SetGameLevelText();
    _countDown = true;
}

void BattleManager::GameFail() {
    ShowBanner(GameFailFx);
    if (Base) Base->Hit();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayEffectAudio("lose", 1.f, false);
    if (_dataManager) {
        PlayerData& player = _dataManager->PlayerData();
        if (player.GameLevel > 1) {
            // Falls back to the first level of the current five: 13 loses 12 % 5 = 2 and becomes
            // 11, 10 becomes 6, and 11 stays 11.
            player.GameLevel -= (player.GameLevel - 1) % 5;
            _dataManager->SavePlayerData();
            SetGameLevelText();
        }
    }
    _vectory = false;
    // The field is emptied immediately, not at the end of the pause, and shots in flight are
    // stopped along with their targets.
    RecoverAllEnemies();
    if (BulletPool* pool = BulletPool::Instance()) pool->StopAllBullet();
    _countDown = true;
}

void BattleManager::RecoverAllEnemies() {
    for (auto* list : {&_enemies, &_bossList})
        for (Enemy* enemy : *list) enemy->RecoverState();
}

void BattleManager::SetGameLevelText() {
    if (MainPage* hub = MainPage::Instance()) hub->SetStageText();
}

// ---------------------------------------------------------------- queries

glm::vec3 BattleManager::RoadPosition(int index) const {
    // World position of a waypoint. An index outside the road is clamped to its nearest end, and
    // an empty road or a null point gives the origin.
    if (Roads.empty()) return glm::vec3(0.f);
    index = std::clamp(index, 0, MaxRoadIndex());
    engine::GameObject* point = Roads[static_cast<size_t>(index)];
    return point ? point->transform().position() : glm::vec3(0.f);
}

Enemy* BattleManager::GetTargetEnemy(glm::vec3 position) const {
    Enemy* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto* list : {&_enemies, &_bossList})
        for (Enemy* enemy : *list) {
            // Enemies in any other state, such as those being born or already reset, are no
            // targets. If none is moving the result is null.
            if (enemy->State() != EnemyState::Move) continue;
            float d = glm::distance(enemy->transform().position(), position);
            // A strict comparison keeps the first of two equally near enemies, and common enemies
            // are looked at before bosses.
            if (d < bestDistance) {
                bestDistance = d;
                best = enemy;
            }
        }
    return best;
}

BattleManager::CellKey BattleManager::CellOf(glm::vec3 position) {
    // Cells as wide as the close distance: a neighbour within it lies in the
    // 3 x 3 cells around the asker's.
    auto column = static_cast<int32_t>(std::floor(position.x / CloseDistance));
    // Rounded down, not towards zero: otherwise -0.5 and 0.5 cells would both land in cell 0 and
    // make it twice as wide.
    auto row = static_cast<int32_t>(std::floor(position.y / CloseDistance));
    // Column in the upper 32 bits, row in the lower. Both go through uint32_t first, since
    // widening a negative row directly would fill the upper half with ones and destroy the column.
    return (static_cast<CellKey>(static_cast<uint32_t>(column)) << 32) | static_cast<uint32_t>(row);
}

void BattleManager::RefreshWalkers() const {
    // Built at most once per frame, on the first query, unless a spawn has invalidated it.
    if (_walkersFrame == engine::Time::frameCount) return;
    _walkersFrame = engine::Time::frameCount;
    // Only the cells the last frame's walkers stood in hold anything.
    for (const Walker& walker : _walkers) _walkerCells[walker.cell].clear();
    // Emptied after the loop above, which needs the old entries to know which cells to clear.
    _walkers.clear();
    for (Enemy* enemy : _enemies) {
        // Born enemies start walking in their own update later this frame.
        EnemyState state = enemy->State();
        if (state != EnemyState::Move && state != EnemyState::Born) continue;
        int slot = static_cast<int>(_walkers.size());
        // The enemy remembers its index so that NoteEnemyMoved finds its entry without a search.
        // Slots follow the order of _enemies, which GetClosestEnemy relies on for ties.
        enemy->_walkerSlot = slot;
        glm::vec3 position = enemy->transform().position();
        CellKey cell = CellOf(position);
        _walkers.push_back({enemy, position, cell});
        _walkerCells[cell].push_back(slot);
    }
}

void BattleManager::NoteEnemyMoved(const Enemy* enemy) const {
    if (_walkersFrame != engine::Time::frameCount) return;  // read afresh at the next query
    auto slot = static_cast<size_t>(enemy->_walkerSlot);
    // The slot may stem from an earlier frame and now be out of range or belong to another enemy.
    // Bosses, which are not in the grid, have no matching entry and stop here too.
    if (slot >= _walkers.size() || _walkers[slot].enemy != enemy) return;
    Walker& walker = _walkers[slot];
    walker.position = enemy->transform().position();
    CellKey cell = CellOf(walker.position);
    if (cell == walker.cell) return;
    std::vector<int>& old = _walkerCells[walker.cell];
    // The find cannot fail as long as each slot is listed in exactly the cell its walker records.
    // That is why the lists and walker.cell have to be changed together.
    old.erase(std::find(old.begin(), old.end(), static_cast<int>(slot)));
    _walkerCells[cell].push_back(static_cast<int>(slot));
    walker.cell = cell;
}

Enemy* BattleManager::GetClosestEnemy(const Enemy* enemy, Enemy::MoveDirection direction) const {
    RefreshWalkers();
    // The asker may have moved since the grid was built, so its own entry is brought up to date
    // first.
    NoteEnemyMoved(enemy);
    Enemy* best = nullptr;
    int bestSlot = std::numeric_limits<int>::max();
    // Squared, to compare without square roots. A neighbour at exactly CloseDistance is not
    // returned: it is not below the limit, and the tie rule needs an earlier find.
    float bestDistance = CloseDistance * CloseDistance;
    glm::vec3 from = enemy->transform().position();
    CellKey centre = CellOf(from);
    // Undoes the packing of CellOf; the step through int32_t brings negative columns back.
    auto column = static_cast<int32_t>(static_cast<uint32_t>(centre >> 32));
    auto row = static_cast<int32_t>(static_cast<uint32_t>(centre));
    for (int32_t dc = -1; dc <= 1; ++dc)
        for (int32_t dr = -1; dr <= 1; ++dr) {
            CellKey key = (static_cast<CellKey>(static_cast<uint32_t>(column + dc)) << 32) |
                          static_cast<uint32_t>(row + dr);
            // Uses find and not the index operator, which would add an empty cell for every place
            // merely looked at.
            auto found = _walkerCells.find(key);
            if (found == _walkerCells.end()) continue;
            for (int slot : found->second) {
                const Walker& other = _walkers[static_cast<size_t>(slot)];
                // The state is tested again here because the grid also holds enemies that are
                // still being born, and a state can change within the frame.
                if (other.enemy == enemy || other.enemy->Direction() != direction ||
                    other.enemy->State() != EnemyState::Move)
                    continue;
                glm::vec3 d = other.position - from;
                float squared = glm::dot(d, d);
                // The nearest; the first in _enemies order on a tie.
                if (squared < bestDistance || (squared == bestDistance && best && slot < bestSlot)) {
                    bestDistance = squared;
                    bestSlot = slot;
                    best = other.enemy;
                }
            }
        }
    return best;
}

// ---------------------------------------------------------------- heroes

Hero* BattleManager::HeroAt(int index) const {
    if (index < 0 || index >= static_cast<int>(HeroList.size()) ||
        !HeroList[static_cast<size_t>(index)]) {
        // Both an index out of range and an empty entry are logged, and the callers below then do
        // nothing.
        engine::Log::ErrorFormat("no hero slot {0} on the battle field", index);
        return nullptr;
    }
    return HeroList[static_cast<size_t>(index)];
}

void BattleManager::GenerateHero(int index, int level) {
    if (Hero* hero = HeroAt(index)) hero->Init(level, false);
}

void BattleManager::HideHero(int index) {
    if (Hero* hero = HeroAt(index)) hero->Hide();
}

void BattleManager::LevelUpHero(int index) {
    if (Hero* hero = HeroAt(index)) hero->LevelUp();
}

void BattleManager::GenerateBigHero(int level, bool) {
    if (BigHero) BigHero->Init(level, true);
}

// ---------------------------------------------------------------- shot sounds

void BattleManager::PlayAttackAudio() {
    AudioManager* audio = AudioManager::Instance();
    // A setting of 1 means that sound effects are off.
    if (audio && audio->GetSoundEffectInfo() == 1) return;
    // The first idle source takes the shot. When all are busy the shot stays silent, which limits
    // how many can sound together.
    for (engine::AudioSource* source : _attackAudios)
        if (!source->isPlaying()) {
            source->Play();
            return;
        }
}

void BattleManager::SetAllHeroAudioVolume(float volume) {
    // Changes the volume and stops nothing, so a shot already playing runs on and still occupies
    // its source.
    for (engine::AudioSource* source : _attackAudios) source->volume = volume;
}

void BattleManager::CloseAllHeroAudio() {
    SetAllHeroAudioVolume(0.f);
}
void BattleManager::OpenAllHeroAudio() {
    SetAllHeroAudioVolume(1.f);
}

}  // namespace game
