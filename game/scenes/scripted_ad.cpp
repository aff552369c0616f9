/*
 * Keeps a single pending ad outcome for the whole process behind one mutex: setting replaces what
 * was there, and taking hands it out once.
 */
#include "game/scenes/scripted_ad.h"

#include <mutex>

namespace game {
namespace {
// The host may ask from its own thread.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
// Does no locking of its own; callers hold Lock() for as long as they use the reference.
std::optional<AdOutcome>& Next() {
    static std::optional<AdOutcome> next;
    return next;
}
}  // namespace

void ScriptedAdOutcome::Set(AdOutcome outcome) {
    std::lock_guard g(Lock());
    Next() = outcome;
}

std::optional<AdOutcome> ScriptedAdOutcome::Take() {
    std::lock_guard g(Lock());
    // Copy and reset share one lock, so two threads cannot take the same outcome.
    auto out = Next();
    Next().reset();
    return out;
}

std::optional<AdOutcome> ScriptedAdOutcome::Peek() {
    std::lock_guard g(Lock());
    return Next();
}

void ScriptedAdOutcome::Clear() {
    std::lock_guard g(Lock());
    Next().reset();
}

std::optional<AdOutcome> ScriptedAdOutcome::Parse(std::string_view word) {
    if (word == "complete") return AdOutcome::Complete;
    if (word == "fail") return AdOutcome::Fail;
    if (word == "cancel") return AdOutcome::Cancel;
    return std::nullopt;
}

const char* ScriptedAdOutcome::Name(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Complete: return "complete";
        case AdOutcome::Fail: return "fail";
        case AdOutcome::Cancel: return "cancel";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace game
