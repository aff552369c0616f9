#pragma once
// The save store: owns the player record and the device record, loads them at boot,
// writes them back on request (JSON, AES-256-ECB under the settings file's save key,
// Base64, in the preference store), and keeps the rewarded-video cool-down and the
// version of the last table download.
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/json.h"
#include "game/data/cryption.h"
#include "game/data/player_data.h"
#include "game/data/public_data.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

// Answer of the "syncadcount" message.
struct SyncAdCountResp {
    int adCoin = 0;
    int adCount = 0;
    ENGINE_FIELDS(adCoin, adCount)
};

class DataManager : public SingletonBehaviour<DataManager> {
public:
    static constexpr const char* Game = "_tovk";
    static constexpr const char* PlayerKey = "Player_tovk";
    static constexpr const char* PublicKey = "Public_tovk";
    static constexpr const char* VersionKey = "Version_tovk";
    static constexpr const char* InAuditKey = "InAudit_tovk";
    // Where an unreadable stored record is kept before a new record replaces it:
    // key + BackupSuffix, or key + BackupSuffix + "_" + a time stamp when that exists.
    static constexpr const char* BackupSuffix = "_backup";
    // Tips of the string table: saves cannot be stored for now (a full disk) and
    // are retried; the data folder cannot be written, so nothing will be kept.
    static constexpr const char* SaveFailedTip = "tips_saveFailed";
    static constexpr const char* SaveReadOnlyTip = "tips_saveReadOnly";

    // Creates the save cipher, then loads (or creates) both records and saves them.
    void Init();
    bool Initialized() const { return _initialized; }

    game::PlayerData& PlayerData() { return _playerData; }
    game::PublicData& PublicData() { return _publicData; }

    // Stamps EndTime and writes the player record (made once at the frame's end
    // or when the store is next used); on failure the stored value stays.
    void SavePlayerData();
    void SavePublicData();

    float ADCDTimes() const { return adCDTimes; }
    void SetADCDTimes(float seconds) { adCDTimes = seconds; }
    // After every completed rewarded video: counts it, reports the 15th, restarts the
    // cool-down and saves.
    void ResetADCDTime();

    // Version of the last applied table download, else the build's version.
    int Version() const;
    void SetVersion(int version);

    // Asks the game server for the authoritative ad coins and ad count.
    void SyncAdCount();
    void SyncAdCount(int adCoin, int adCount);

    // The record texts as stored and back (used by the operator's save tool too).
    static std::string EncryptRecord(const ICryption& cipher, std::string_view json);
    // Throws CryptionError on a text that does not decipher.
    static std::string DecryptRecord(const ICryption& cipher, std::string_view stored);
    // The save cipher under the settings file's key.
    static std::unique_ptr<ICryption> CreateSaveCipher();

    void Update() override;

protected:
    void OnSingletonDestroy() override;

private:
    void LoadPlayerData();
    void LoadPublicData();
    // Adds the energy regained while away, up to "MaxEnergy"; energy already
    // above the cap is kept as it is.
    void AddOfflineEnergy();
    // Tells the player, once, when progress is not reaching the disk (again
    // after it has recovered), with the cause: no room, or no write access.
    void WatchStore();
    void ShowTipWhenPossible();

    float adCDTimes = 0;
    game::PlayerData _playerData;
    game::PublicData _publicData;
    bool _recordMadeThisRun = false;  // the player record was created by this process
    std::unique_ptr<ICryption> _rijndaelManaged;
    bool _initialized = false;
    bool _toldSaveFailing = false;
    std::string _pendingTip;  // waiting for the tips view to exist
};

}  // namespace game
