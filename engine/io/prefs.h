#pragma once
// The key-value preference store: ints, floats and strings by key, in the
// SQLite file "prefs.db" of a data folder. Every set is one committed write
// (WAL journal, full sync), so a value that was set survives a crash or a
// power cut. Each key holds one value of one type; reading it as another type
// gives the default. When the file cannot be opened the error is logged and
// the store runs in memory for the rest of the session. Values read or written
// are kept in memory too, so that reading a key again does not query the file;
// the file is this process's own while it is open.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlayerPrefs {
public:
    // Opens dir/prefs.db (creating the folder), closing any store open before.
    // Calls made while no store is open open the one of Device::DataDirectory().
    static void Open(const std::string& dir);
    static void Close();
    // True while the store is the in-memory fallback of a failed open.
    static bool InMemory();

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    // Each returns false (and logs) when the write could not be committed.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every key, in byte order.
    static std::vector<std::string> Keys();
    // Nothing to do: every set is already committed.
    static void Save() {}
};

}  // namespace engine
