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

    testsupport::TestWorld world_;
    testsupport::TempDir assets_;
    bool audit_ = false;
};

}  // namespace foundationtest
