#pragma once
// Device facilities: a stable unique id, new GUIDs, opening an address in the
// system browser, and ending the application. Hosts and tests replace the
// handlers.
#include <functional>
#include <string>

namespace engine {

class Device {
public:
    // The device's unique identifier. Kept in a file of the data directory so it
    // stays the same across runs; a setter overrides it (tests, other hosts).
    static std::string UniqueIdentifier();
    static void SetUniqueIdentifier(std::string id);

    // 32 lower-case hex digits from the operating system's secure random source.
    static std::string NewGuid();
    // Sees each new GUID and gives the one used (a recording of the run keeps
    // them, a replay gives the recorded ones); nullptr: none. Any thread may
    // ask for a GUID, so the tap is a plain function.
    using GuidTap = std::string (*)(std::string fresh);
    static void SetGuidTap(GuidTap tap);

    // Opens an address; the default handler only logs it and records it.
    static void OpenURL(const std::string& url);
    static void SetOpenURLHandler(std::function<void(const std::string&)> handler);
    static const std::string& LastOpenedURL();

    // Asks the application to end with the given status; the frame loop stops
    // after the current frame.
    static void Quit(int exitCode = 0);
    static bool QuitRequested();
    static int ExitCode();
    static void ResetQuit();

    // Folder for the data files of this run (preference store, device id).
    static void SetDataDirectory(std::string dir);
    static const std::string& DataDirectory();
};

}  // namespace engine
