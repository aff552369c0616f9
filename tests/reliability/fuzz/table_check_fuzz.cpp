// The table check on any text in place of one file of the shipped content: a
// table of either set or a string table. The first byte picks the file. The
// check must report, never crash or hang, whatever a download brings.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/foundation/table_check.h"
#include "tests/reliability/fuzz/fuzz_support.h"

namespace {

std::vector<std::string>& Files() {
    static std::vector<std::string> files;
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::Prepare();
    namespace fs = std::filesystem;
    for (const char* folder : {"Config", "Config_Audit", "Text"})
        for (const auto& entry : fs::directory_iterator(fs::path(PROJECT_ASSETS_DIR) / folder))
            Files().push_back(std::string(folder) + "/" + entry.path().filename().string());
    std::sort(Files().begin(), Files().end());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || Files().empty()) return 0;
    game::TableContent content(PROJECT_ASSETS_DIR);
    content.Replace(Files()[data[0] % Files().size()], std::string(fuzzing::Text(data + 1, size - 1)));
    (void)game::TableCheck::Run(content, nullptr);
    return 0;
}
