#pragma once
// The key-value preference store: ints, floats and strings by key, in the
// SQLite file "prefs.db" of a data folder.
//
// The whole store is read into memory when it opens; reads are answered from
// there, and a read after a set sees the new value at once. Sets go to the
// store's writer (engine/io/prefs_writer.h), a thread that commits them in
// order, each commit synced, so that the frame never waits for the disk. A kill
// loses at most the sets made since the writer's last finished commit: those of
// the last frame or two. A set that cannot be committed (a full disk) stays
// queued and is tried again until it is stored; Status() says so meanwhile.
//
// The write-ahead log is merged back into the file whenever it passes 128 KiB
// and is never left larger than 256 KiB, so a commit needs little more free
// space than the values it writes.
//
// Opening:
// - a damaged file is moved aside as "prefs.db.damaged-yyyyMMdd-HHmmss" (with
//   its -wal and -shm files), kept, and a new store is made in its place;
// - a file or folder that cannot be written is opened read-only: the stored
//   values load, sets live in memory only;
// - when nothing can be opened the store runs in memory for the session.
// Each key holds one value of one type; reading it as another type gives the
// default.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whether what is set reaches the disk.
enum class PrefsHealth {
    Stored,    // every set is committed by the writer
    Retrying,  // the last commit failed; the sets are kept in memory and retried
    ReadOnly,  // the file could only be opened for reading; sets stay in memory
    InMemory,  // no file could be opened; sets stay in memory
};

struct PrefsStatus {
    PrefsHealth health = PrefsHealth::InMemory;
    std::string error;       // why the health is not Stored
    size_t pending = 0;      // sets not committed yet (those made later included)
    uint64_t commits = 0;    // commits finished since the store opened
    uint64_t failures = 0;   // failed commit attempts since the store opened
    std::string movedAside;  // the damaged file moved aside at this open, if any
};

class PlayerPrefs {
public:
    // Opens dir/prefs.db (creating the folder), closing any store open before.
    // Calls made while no store is open open the one of Device::DataDirectory().
    static void Open(const std::string& dir);
    // Opens one store file for reading only, damaged or not, with whatever of
    // it can be read (the operator's look at a file moved aside). False when
    // nothing of it can be read.
    static bool OpenFile(const std::string& file);
    // Makes one last attempt at what is queued, then closes.
    static void Close();
    // True while the store is the in-memory fallback of a failed open.
    static bool InMemory();
    static PrefsStatus Status();
    // Waits until every set made so far is committed; false (at once when the
    // store is not on a writable file) when they could not be.
    static bool Flush();
    // While held, the writer commits nothing (tests, to see the queue's rules).
    static void HoldWrites(bool hold);

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    // Each returns true: the value is set and queued for the disk; Status()
    // tells whether it gets there.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    // Sets key to the text that make returns, made when it is needed: when the
    // key is read, before any other set or delete, at a flush or close, and at
    // the latest at the end of the frame (Settle). A record saved many times in
    // one frame is made and queued once, with its state of that moment; the
    // order of sets is kept. A newer call for the key replaces the older one;
    // make returns nothing to leave the key as it is.
    static void SetStringLater(std::string_view key, std::function<std::optional<std::string>()> make);
    // Makes every value set for later now, in the order they were set.
    static void Settle();

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every key, in byte order.
    static std::vector<std::string> Keys();
    // Nothing to do: the writer commits every set on its own.
    static void Save() {}

    // The size past which the write-ahead log is merged back; it is cut back
    // to twice this when it grew past that.
    static constexpr int64_t kWalLimitBytes = 128 * 1024;
};

}  // namespace engine
