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
// The file keeps a rollback journal that stays in place between commits
// (kept at most kJournalLimitBytes long), so that once a record has been
// stored, storing it again needs no new room on the disk; a first save needs
// about twice the record plus kMarginBytes.
//
// Opening:
// - a damaged file is moved aside as "prefs.db.damaged-yyyyMMdd-HHmmss" (with
//   its journal files), kept, and a new store is made in its place;
// - a file that cannot be opened for writing (a full disk, a folder or file
//   that cannot be written) is read without writing anything: the stored
//   values load, and the store tries again, at growing pauses and at every
//   flush, to open it for writing; once it can, every value that differs from
//   the file is written;
// - when nothing can be read the store runs in memory, trying the same way.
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
    bool diskFull = false;   // that reason is a disk without room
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
    // it can be read (the operator's look at a file moved aside, or at a
    // folder): nothing is written next to it, and sets stay in memory. False
    // when nothing of it can be read.
    static bool OpenFile(const std::string& file);
    // Makes one last attempt at what is set and not yet stored, then closes.
    // False when some of it could not be stored (the reason was logged).
    static bool Close();
    // True while the store is the in-memory fallback of a failed open.
    static bool InMemory();
    // True while a store is open (calls open one otherwise).
    static bool IsOpen();
    static PrefsStatus Status();
    // Waits until every set made so far is committed; false when they could
    // not be. A store opened without writing first tries to open for writing.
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
    // take (may be empty) copies what the text is made of at that moment and
    // returns the maker of the text from the copy: a frame's end that finds the
    // store's writer still committing takes the copy instead of making the text,
    // which is made once the writer is free. The text stored is the same, that
    // of the frame's state; only the making waits.
    using TextMaker = std::function<std::optional<std::string>()>;
    static void SetStringLater(std::string_view key, TextMaker make, std::function<TextMaker()> take = {});
    // A number that changes whenever a value of the store may have changed (a
    // set or delete, an open, a close, a value made): a reader may keep what it
    // derived from a value while the number stays the same.
    static uint64_t Revision();
    // Makes every value set for later now, in the order they were set.
    static void Settle();
    // The end of a frame: as Settle, unless the store's writer is still
    // committing what came before and every value waiting can be taken (see
    // SetStringLater). Then they are taken, and made at a later frame's end (or
    // any read, set, flush or close): made now, they would only wait in the
    // writer's queue and be replaced there by the next frame's. A game stepping
    // far faster than its disk syncs makes its record once a commit instead of
    // once a frame.
    static void SettleUnlessWriting();

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every key, in byte order.
    static std::vector<std::string> Keys();
    // Nothing to do: the writer commits every set on its own.
    static void Save() {}

    // The rollback journal is cut back to this after a commit that made it longer.
    static constexpr int64_t kJournalLimitBytes = 256 * 1024;
    // Room a commit needs besides the record and its journal copy: the
    // journal's header and the table's pages around the record.
    static constexpr int64_t kMarginBytes = 16 * 1024;
};

}  // namespace engine
