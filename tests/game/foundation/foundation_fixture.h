#pragma once
// A headless world with a private assets folder that a test fills with table and
// text resources, and a clean table registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/resources.h"
#include "game/foundation/table_manager.h"
#include "tests/support/test_world.h"

namespace foundationtest {

class FoundationTest : public ::testing::Test {
protected:
    FoundationTest() {
        engine::Resources::SetRoot(assets_.path());
        game::TableManager::SetAuditQuery([this] { return audit_; });
    }
    ~FoundationTest() override {
        game::TableManager::SetAuditQuery(nullptr);
        game::TableManager::Init();  // leave an empty registry behind (no folder: nothing loads)
    }

    // Writes assets/<relative> with the given text.
    void WriteAsset(const std::string& relative, const std::string& text) {
        std::filesystem::path p = std::filesystem::path(assets_.path()) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    // Fills the assets folder with a copy of the shipped content (tables, string
    // tables, atlases, settings): a download is checked against what is in force.
    void CopyShippedContent() {
        namespace fs = std::filesystem;
        for (const char* folder : {"Config", "Config_Audit", "Text", "Atlas"})
            fs::copy(fs::path(PROJECT_ASSETS_DIR) / folder, fs::path(assets_.path()) / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(PROJECT_ASSETS_DIR) / "settings.json", fs::path(assets_.path()) / "settings.json",
                      fs::copy_options::overwrite_existing);
    }
    // The text of a shipped resource with the first `from` replaced by `to`.
    static std::string ShippedWith(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(std::filesystem::path(PROJECT_ASSETS_DIR) / file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    testsupport::TestWorld world_;
    testsupport::TempDir assets_;
    bool audit_ = false;
};

}  // namespace foundationtest
