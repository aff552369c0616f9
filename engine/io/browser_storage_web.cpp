/*
 * Bridges C++ callers and the page's JavaScript file system. Mount and Persist start work in
 * JavaScript, which reports back through the two exported functions; these update the one shared
 * State that the counters read. Mount has to come first, since it attaches the folder that Persist
 * writes back.
 */
#include "engine/io/browser_storage.h"

#include <emscripten/emscripten.h>

#include "engine/sys/log.h"

namespace engine {
namespace {

struct State {
    std::function<void(bool)> ready;
    int writes = 0;
    int failures = 0;
    bool writing = false;
};
State& S() {
    static State state;
    return state;
}

}  // namespace
}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void engine_storage_loaded(int ok, const char* error) {
    if (!ok) engine::Log::InfoFormat("storage: the browser keeps no data here ({0}); progress lasts this session only",
                                     std::string(error));
    // Moved to a local first, so the running callback stays alive even if it calls Mount and
    // stores another.
    if (auto ready = std::move(engine::S().ready)) ready(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void engine_storage_written(int ok, int again, const char* error) {
    auto& s = engine::S();
    if (ok) ++s.writes;
    else {
        ++s.failures;
        engine::Log::ErrorFormat("storage: the browser did not keep the data: {0}", std::string(error));
    }
    // Stays true when a queued write follows directly, so Writing does not drop between the two.
    s.writing = again != 0;
}

}  // extern "C"

// clang-format off
EM_JS(void, storage_mount, (const char* dir), {
    var path = UTF8ToString(dir);
    try { FS.mkdir(path); } catch (e) {}
    var done = function(ok, error) {
        var text = allocateUTF8(error || "");
        _engine_storage_loaded(ok ? 1 : 0, text);
        _free(text);
    };
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        // This path calls back before Mount returns, which is why Mount stores ready first.
        done(false, String(e));
        return;
    }
    FS.syncfs(true, function(err) { done(!err, err ? String(err) : ""); });
});

EM_JS(void, storage_persist, (), {
    var s = Module.browserStorage || (Module.browserStorage = {running: false, again: false});
    if (s.running) { s.again = true; return; }
    s.running = true;
    var run = function() {
        FS.syncfs(false, function(err) {
            // Taken and cleared before the next run: three Persist calls during one write set the
            // flag once and cause one further write.
            var again = s.again;
            s.again = false;
            var text = allocateUTF8(err ? String(err) : "");
            _engine_storage_written(err ? 0 : 1, again ? 1 : 0, text);
            _free(text);
            if (again) run(); else s.running = false;
        });
    };
    run();
});
// clang-format on

namespace engine {

void BrowserStorage::Mount(const std::string& dir, std::function<void(bool)> ready) {
    S().ready = std::move(ready);
    storage_mount(dir.c_str());
}

void BrowserStorage::Persist() {
    S().writing = true;
    storage_persist();
}

int BrowserStorage::Writes() { return S().writes; }
int BrowserStorage::Failures() { return S().failures; }
bool BrowserStorage::Writing() { return S().writing; }

}  // namespace engine
