// The string-table reader and the composite formatting of its texts.
#include "engine/sys/format.h"
#include "game/foundation/byte_reader.h"
#include "tests/reliability/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzzing::Text(data, size);
    auto dic = game::ByteReader(text).ReadDictionary();
    // A downloaded text is a format with the game's own arguments.
    for (const auto& [key, value] : dic) (void)engine::Format(value, 42, "text", 3.5f);
    (void)engine::Format(text, -1, std::string("x"), 0.25);
    return 0;
}
