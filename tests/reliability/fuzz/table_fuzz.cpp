// The table loader on any text: the first byte picks the table.
#include "game/foundation/table_manager.h"
#include "tests/reliability/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::Prepare();
    game::TableManager::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kTables[] = {"Hero",     "Level",     "Enemy", "Config",
                                    "WithDraw", "SevenGoal", "Task",  "Bonus"};
    // Without a first byte there is no table to pick, and size - 1 below would wrap round.
    if (size == 0) return 0;
    // The remainder keeps the index within the eight names: a first byte of 10 picks index 2,
    // Enemy.
    std::string name = kTables[data[0] % (sizeof kTables / sizeof *kTables)];
    game::TableManager::RefreshTbl(name, std::string(fuzzing::Text(data + 1, size - 1)));
    return 0;
}
