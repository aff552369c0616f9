#pragma once
// How the next rewarded video ends when a script decides it (`ad complete`,
// `ad fail`, `ad cancel`). The script runner sets it; the desktop host, wired
// by the program, takes it when a video starts. No engine types, so either
// side can hold it.
#include <optional>
#include <string_view>

namespace game {

enum class AdOutcome { Complete, Fail, Cancel };

class ScriptedAdOutcome {
public:
    static void Set(AdOutcome outcome);
    // The outcome set for the next video, cleared by taking it.
    static std::optional<AdOutcome> Take();
    static std::optional<AdOutcome> Peek();
    static void Clear();

    static std::optional<AdOutcome> Parse(std::string_view word);  // "complete", "fail", "cancel"
    static const char* Name(AdOutcome outcome);
};

}  // namespace game
