#pragma once
// Build settings that must not live in code: the save key, the network key, the
// base addresses of the outside services and their time-outs. Read at start from
// the resource "settings" (assets/settings.json).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/json.h"

namespace game {

struct GameSettings {
    std::string SaveKey;         // 32 characters: AES-256 key of the saves
    std::string NetworkKey;      // 16 characters: AES-128 key shared with the game server
    std::string GameServerUrl;   // paths are appended as they are
    int GameServerTimeout = 10;  // seconds per request
    std::string RealNameUrl;     // ends with a slash; paths are appended
    int RealNameTimeout = 3;
    // "/json/" is appended. Its answer decides on audit mode and the real-name
    // check, so outside the local services it is reached over HTTPS.
    std::string IpServiceUrl = "https://ip-api.com";
    int WebRequestTimeout = 5;  // plain GET and form POST downloads
    // The largest answer of any outside party, in bytes: a longer one fails
    // like a broken connection instead of filling memory.
    int64_t MaxAnswerBytes = 16 << 20;
    ENGINE_FIELDS(SaveKey, NetworkKey, GameServerUrl, GameServerTimeout, RealNameUrl,
                  RealNameTimeout, IpServiceUrl, WebRequestTimeout, MaxAnswerBytes)

    // The settings in force (loaded on first use when Load was not called).
    static const GameSettings& Current();
    // Reads the resource "settings"; false (logged) when it is missing or unreadable,
    // leaving the settings in force unchanged.
    static bool Load();
    // Parses settings text; false (logged) when it is not a settings object.
    static bool LoadFromText(std::string_view text);
    // Replaces the settings in force (a host or a test giving its own addresses).
    static void Set(GameSettings settings);
};

}  // namespace game
