// The reader of a run's tape, which a replay takes from whoever sent it.
#include "engine/replay/run_tape.h"
#include "tests/reliability/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto tape = engine::RunTape::Parse(fuzzing::Text(data, size), error);
    if (!tape) return 0;
    // What was read writes out again and reads back alike.
    std::string text = tape->HeaderText();
    for (const auto& e : tape->events) text += engine::RunTape::EventLine(e);
    auto again = engine::RunTape::Parse(text, error);
    if (!again || again->events.size() != tape->events.size()) __builtin_trap();
    return 0;
}
