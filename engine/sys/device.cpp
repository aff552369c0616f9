/*
 * Keeps the process-wide device state in one static object and builds identifiers, address opening
 * and the quit request on it. The device id is looked up in memory first, then in a file of the
 * data directory, and only then created and stored. Quit merely records a request and a status,
 * which the application has to poll.
 */
#include "engine/sys/device.h"

#include <sys/random.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/sys/log.h"

namespace engine {
namespace {

struct DeviceState {
    std::string uniqueId;
    std::string dataDir = ".";
    std::string lastUrl;
    std::function<void(const std::string&)> openUrl;
    bool quit = false;
    int exitCode = 0;
};

DeviceState& S() {
    static DeviceState s;
    return s;
}

void SecureBytes(unsigned char* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        // getrandom may deliver fewer bytes than asked or be interrupted, so got moves on by what
        // arrived and the rest is asked for again.
        ssize_t r = getrandom(out + got, n - got, 0);
        if (r > 0) got += static_cast<size_t>(r);
    }
}

}  // namespace

namespace {
std::atomic<Device::GuidTap> gGuidTap{nullptr};
}  // namespace

void Device::SetGuidTap(GuidTap tap) { gGuidTap.store(tap); }

std::string Device::NewGuid() {
    unsigned char b[16];
    SecureBytes(b, sizeof b);
    // The masks keep the random low bits: 0xe7 becomes 0x47 in byte 6 and 0xa7 in byte 8.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // variant
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) {
        s += hex[c >> 4];
        s += hex[c & 15];
    }
    // Loaded once, so the pointer tested is the one called even if another thread changes the tap
    // in between.
    if (GuidTap tap = gGuidTap.load()) return tap(std::move(s));
    return s;
}

std::string Device::UniqueIdentifier() {
    auto& s = S();
    if (!s.uniqueId.empty()) return s.uniqueId;
    std::filesystem::path file = std::filesystem::path(s.dataDir) / "device_id";
    std::ifstream in(file);
    std::string id;
    // A first line of any other length counts as no id, and the file is then rewritten with a new
    // one.
    if (in && std::getline(in, id) && id.size() == 32) {
        s.uniqueId = id;
        return id;
    }
    id = NewGuid();
    std::error_code ec;
    std::filesystem::create_directories(s.dataDir, ec);
    std::ofstream out(file, std::ios::trunc);
    out << id << "\n";
    s.uniqueId = id;
    return id;
}

void Device::SetUniqueIdentifier(std::string id) { S().uniqueId = std::move(id); }

void Device::OpenURL(const std::string& url) {
    // Recorded before the handler runs, so the handler can already read it back.
    S().lastUrl = url;
    if (S().openUrl) {
        S().openUrl(url);
    } else {
        Log::Info("OpenURL " + url);
    }
}
void Device::SetOpenURLHandler(std::function<void(const std::string&)> handler) {
    S().openUrl = std::move(handler);
}
const std::string& Device::LastOpenedURL() { return S().lastUrl; }

void Device::Quit(int exitCode) {
    S().quit = true;
    S().exitCode = exitCode;
}
bool Device::QuitRequested() { return S().quit; }
int Device::ExitCode() { return S().exitCode; }
void Device::ResetQuit() {
    S().quit = false;
    S().exitCode = 0;
}

void Device::SetDataDirectory(std::string dir) {
    S().dataDir = std::move(dir);
    // The cached id belongs to the old folder. This also drops an id given to SetUniqueIdentifier,
    // so an override has to come after the directory.
    S().uniqueId.clear();
}
const std::string& Device::DataDirectory() { return S().dataDir; }

}  // namespace engine
