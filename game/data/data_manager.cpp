#include "game/data/data_manager.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/sys/clock.h"
#include "engine/sys/log.h"
#include "game/data/data_hooks.h"
#include "game/data/live_player.h"
#include "game/foundation/config.h"
#include "game/foundation/game_settings.h"
#include "game/foundation/game_time.h"

namespace game {
namespace {

// Where a failure happened, for the second placeholder of the load and save errors.
constexpr const char* kAtLoadPlayer = "at DataManager.LoadPlayerData (Player_tovk)";
constexpr const char* kAtLoadPublic = "at DataManager.LoadPublicData (Public_tovk)";
constexpr const char* kAtSavePlayer = "at DataManager.SavePlayerData (Player_tovk)";
constexpr const char* kAtSavePublic = "at DataManager.SavePublicData (Public_tovk)";

// An unreadable member, named for the load error's first placeholder.
std::string Describe(const engine::json::MemberReport::Unreadable& u) {
    std::string path;
    for (const std::string& name : u.path) path += (path.empty() ? "" : ".") + name;
    return "member " + path + " cannot be read (" + u.error + "); it keeps its default";
}

// Copies an unreadable stored text to a backup key that does not exist yet, so
// that replacing the record never destroys what was stored.
void KeepUnreadable(const std::string& key, const std::string& text) {
    std::string backup = key + DataManager::BackupSuffix;
    if (engine::PlayerPrefs::HasKey(backup)) {
        std::string stamped = backup + "_" + engine::Clock::Now().ToString("yyyyMMddHHmmss");
        backup = stamped;
        for (int n = 2; engine::PlayerPrefs::HasKey(backup); ++n)
            backup = stamped + "_" + std::to_string(n);
    }
    if (engine::PlayerPrefs::SetString(backup, text)) {
        engine::Log::ErrorFormat("the unreadable {0} is kept under {1}", key, backup);
    } else {
        engine::Log::ErrorFormat("the unreadable {0} could not be kept under {1}", key, backup);
    }
}

// The record stored under key into record, read member by member: a member that
// cannot be read is logged with errorFormat, keeps its default, and the stored
// text is kept under the backup key; members the text lacks (an older save)
// take the values of a new record from makeNew. False when nothing is stored or
// the text does not decipher to a JSON object (logged, text kept).
template <class T, class MakeNew>
bool LoadRecord(const ICryption& cipher, const char* key, const char* errorFormat, const char* at,
                T& record, MakeNew makeNew) {
    std::string stored = engine::PlayerPrefs::GetString(key);
    if (stored.empty()) return false;
    engine::json::MemberReport report;
    std::optional<T> read;
    try {
        std::string json = DataManager::DecryptRecord(cipher, stored);
        std::string error;
        read = engine::json::ReadMembers<T>(json, report, &error);
        if (!read) throw std::runtime_error("the deciphered text is not a readable record: " + error);
    } catch (const std::exception& e) {
        engine::Log::ErrorFormat(errorFormat, e.what(), at);
        KeepUnreadable(key, stored);
        return false;
    }
    for (const auto& u : report.unreadable) engine::Log::ErrorFormat(errorFormat, Describe(u), at);
    if (!report.unreadable.empty()) KeepUnreadable(key, stored);
    std::vector<std::vector<std::string>> repair = report.missing;
    for (const auto& u : report.unreadable) repair.push_back(u.path);
    if (!repair.empty()) {
        T fresh = makeNew();
        for (const auto& path : repair) engine::json::CopyMember(*read, fresh, path);
    }
    record = std::move(*read);
    return true;
}

// Writes the record under key; on failure logs with errorFormat and the stored value
// stays as it was.
template <class T>
std::optional<std::string> RecordText(const ICryption& cipher, const T& record, const char* errorFormat,
                                      const char* at) {
    try {
        return DataManager::EncryptRecord(cipher, engine::json::Write(record));
    } catch (const std::exception& e) {
        engine::Log::ErrorFormat(errorFormat, e.what(), at);
        return std::nullopt;
    }
}

template <class T>
void WriteRecord(const ICryption& cipher, const char* key, const T& record, const char* errorFormat,
                 const char* at) {
    std::optional<std::string> stored = RecordText(cipher, record, errorFormat, at);
    if (stored && !engine::PlayerPrefs::SetString(key, *stored))
        engine::Log::ErrorFormat(errorFormat, "the preference store did not commit the write", at);
}

}  // namespace

PlayerData* LivePlayer() {
    DataManager* data = DataManager::Instance();
    return data ? &data->PlayerData() : nullptr;
}

void SaveLivePlayer() {
    if (DataManager* data = DataManager::Instance()) data->SavePlayerData();
}

std::unique_ptr<ICryption> DataManager::CreateSaveCipher() {
    return std::make_unique<Cryption>(GameSettings::Current().SaveKey);
}

std::string DataManager::EncryptRecord(const ICryption& cipher, std::string_view json) {
    return cipher.ConductEncryption(json);
}

std::string DataManager::DecryptRecord(const ICryption& cipher, std::string_view stored) {
    return cipher.ConductDecrypt(stored);
}

void DataManager::Init() {
    try {
        _rijndaelManaged = CreateSaveCipher();
    } catch (const std::exception& e) {
        // Without the key nothing can be read or written; the stored records stay as they are.
        engine::Log::ErrorFormat("DataManager: no save cipher: {0}", e.what());
        return;
    }
    LoadPlayerData();
    LoadPublicData();
    _initialized = true;
    WatchStore();
}

void DataManager::WatchStore() {
    engine::PrefsStatus status = engine::PlayerPrefs::Status();
    if (status.health == engine::PrefsHealth::Stored) {
        if (_toldSaveFailing) engine::Log::Info("the progress kept in memory is stored again");
        _toldSaveFailing = false;
    } else if (!_toldSaveFailing) {
        // Told once until the store recovers, with the cause it reports: a
        // full disk, or a folder or file that cannot be written.
        _toldSaveFailing = true;
        engine::Log::ErrorFormat("get error while save playerdata : {0} \n {1} ",
                                 "progress of this session is not stored yet (" + status.error +
                                     "); it is kept in memory and stored once the disk takes it",
                                 kAtSavePlayer);
        _pendingTip = status.diskFull ? SaveFailedTip : SaveReadOnlyTip;
    }
    ShowTipWhenPossible();
}

void DataManager::ShowTipWhenPossible() {
    if (_pendingTip.empty() || !DataHooks::ShowTipByKey) return;
    DataHooks::ShowTipByKey(std::exchange(_pendingTip, std::string()));
}

void DataManager::LoadPlayerData() {
    auto newPlayer = [] {
        game::PlayerData fresh = game::PlayerData::CreatePlayerData();
        fresh.playerinit();
        return fresh;
    };
    if (LoadRecord(*_rijndaelManaged, PlayerKey, "get error while load playerdata : {0} \n {1} ",
                   kAtLoadPlayer, _playerData, newPlayer)) {
        _playerData.IsNewPlayer = false;
        // The guide never resumes after a restart; the boot's second load of a
        // record made in this run keeps it, or a new player would never see it.
        if (!_recordMadeThisRun) _playerData.InGuide = false;
        AddOfflineEnergy();
    } else {
        _playerData = game::PlayerData::CreatePlayerData();
        _playerData.playerinit();
        _playerData.ReportStartingBalances();
        _recordMadeThisRun = true;
    }
    _initialized = true;  // the record is live: saves from here on write it
    _playerData.DailyRefresh();
    SavePlayerData();
}

void DataManager::AddOfflineEnergy() {
    if (_playerData.EndTime == 0) return;
    // A session saved under a clock set wrongly ahead ended now, as far as
    // the time away goes.
    _playerData.EndTime = GameTime::StampTicks(_playerData.EndTime);
    int64_t elapsed = (GameTime::NowTicks() - _playerData.EndTime) / engine::TimeSpan::TicksPerSecond;
    if (elapsed < 1) return;  // a clock set back gives nothing and caps nothing
    int createEnergyTime = 0;
    int maxEnergy = 0;
    try {
        createEnergyTime = Config::Get<int>("CreateEnergyTime");
        maxEnergy = Config::Get<int>("MaxEnergy");
    } catch (const std::exception& e) {
        // The record itself is fine: keep it and skip the offline gain.
        engine::Log::ErrorFormat("offline energy skipped: {0}", e.what());
        return;
    }
    // The cap limits regeneration only: energy held above it (bought or won)
    // is kept, and regeneration stops at the cap.
    int before = _playerData.Energy;
    if (before >= maxEnergy || createEnergyTime <= 0) return;
    int64_t gain = elapsed / createEnergyTime;
    int energy = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(before) + gain, maxEnergy));
    _playerData.SetEnergy(energy, game::EResourceSource::OfflineRegen);
}

void DataManager::LoadPublicData() {
    if (!LoadRecord(*_rijndaelManaged, PublicKey, "get error while load publicdata : {0} \n {1} ",
                    kAtLoadPublic, _publicData, game::PublicData::CreatePublicData))
        _publicData = game::PublicData::CreatePublicData();
    SavePublicData();
    if (DataHooks::RobotTaskInit) DataHooks::RobotTaskInit(_playerData, _publicData);
}

void DataManager::SavePlayerData() {
    if (!_initialized || !_rijndaelManaged) {
        // Writing before the load would replace the stored progress with an empty record.
        engine::Log::Error("SavePlayerData before the player record was loaded: nothing written");
        return;
    }
    // The game's time never moves backwards, so neither does EndTime: a clock
    // set back must not make the next launch count time away twice.
    _playerData.EndTime = std::max(GameTime::StampTicks(_playerData.EndTime), GameTime::NowTicks());
    // A frame's kills, rewards and merges each save: the record is made once,
    // when the store next needs it (at the latest at the frame's end), with
    // the state of that moment. While the store is still writing the one
    // before, the frame's end copies the record instead, and the copy is made
    // into text once the store is free.
    auto self = ref<DataManager>();
    auto make = [self](const game::PlayerData* record) -> std::optional<std::string> {
        DataManager* data = self.get();
        if (!data || !data->_rijndaelManaged) return std::nullopt;
        return RecordText(*data->_rijndaelManaged, record ? *record : data->_playerData,
                          "get error while save playerdata : {0} \n {1} ", kAtSavePlayer);
    };
    auto take = [self, make]() -> engine::PlayerPrefs::TextMaker {
        DataManager* data = self.get();
        if (!data) return [] { return std::optional<std::string>(); };
        auto copy = std::make_shared<const game::PlayerData>(data->_playerData);
        return [make, copy] { return make(copy.get()); };
    };
    engine::PlayerPrefs::SetStringLater(PlayerKey, [make] { return make(nullptr); }, take);
}

void DataManager::OnSingletonDestroy() {
    // A save waiting for the frame's end is made while the record is still here.
    engine::PlayerPrefs::Settle();
}

void DataManager::SavePublicData() {
    if (!_rijndaelManaged) {
        engine::Log::Error("SavePublicData before the device record was loaded: nothing written");
        return;
    }
    WriteRecord(*_rijndaelManaged, PublicKey, _publicData,
                "get error while save publicdata : {0} \n {1} ", kAtSavePublic);
}

void DataManager::ResetADCDTime() {
    _playerData.videoNum += 1;
    if (_playerData.videoNum == 15 && _playerData.loginNum == 0 && DataHooks::ReportTenVideo)
        DataHooks::ReportTenVideo();
    adCDTimes = static_cast<float>(Config::Get<int>("ADCD", 3));
    SavePlayerData();
}

int DataManager::Version() const {
    if (engine::PlayerPrefs::HasKey(VersionKey)) return engine::PlayerPrefs::GetInt(VersionKey);
    return DataHooks::GetVersion ? DataHooks::GetVersion() : 0;
}

void DataManager::SetVersion(int version) {
    engine::PlayerPrefs::SetInt(VersionKey, version);
}

void DataManager::SyncAdCount() {
    if (!DataHooks::Send) {
        engine::Log::Info("syncadcount: no game-server client yet; local values kept");
        return;
    }
    engine::Ref<DataManager> self = ref<DataManager>();
    DataHooks::Send("syncadcount", "", [self](const std::string& body) {
        DataManager* data = self.get();
        if (!data) return;
        std::string error;
        std::optional<SyncAdCountResp> resp = engine::json::Read<SyncAdCountResp>(body, &error);
        if (!resp) {
            engine::Log::ErrorFormat("syncadcount: unreadable answer: {0}", error);
            return;
        }
        data->SyncAdCount(resp->adCoin, resp->adCount);
    });
}

void DataManager::SyncAdCount(int adCoin, int adCount) {
    _playerData.AdCoin = adCoin;
    _playerData.TotalADCount = adCount;
    SavePlayerData();
}

void DataManager::Update() {
    float dt = engine::Time::deltaTime;
    if (_initialized) {
        _playerData.UpdateTime(dt);
        _publicData.UpdateTime(dt);
    }
    adCDTimes -= dt;
    if (_initialized) WatchStore();
}

}  // namespace game
