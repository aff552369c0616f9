#pragma once
// Lasting storage in the browser build: a folder of the page's file system
// kept in the browser's IndexedDB. Mount loads what the browser kept into the
// folder (the page's file system lives in memory) and calls back when it is
// there; Persist writes the folder back. The preference store calls Persist
// after each commit, so a closed tab loses at most the commit being written.
#include <functional>
#include <string>

namespace engine {

class BrowserStorage {
public:
    // Mounts dir on IndexedDB and loads it; ready(true) once loaded, ready(false)
    // when the browser keeps nothing (a private window): the folder then lives
    // in memory for the session.
    static void Mount(const std::string& dir, std::function<void(bool)> ready);
    // Writes the mounted folder back to IndexedDB. A call while a write runs
    // makes one more write after it, so the last state always gets there.
    static void Persist();
    // Writes finished and failed since the page opened, and whether one runs.
    static int Writes();
    static int Failures();
    static bool Writing();
};

}  // namespace engine
