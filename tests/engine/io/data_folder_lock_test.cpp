/*
 * Checks that one data folder can be locked by a single DataFolderLock at a time, and that the
 * lock is free again after Release or destruction.
 */
#include "engine/io/data_folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using engine::DataFolderLock;

TEST(DataFolderLockTest, OneHolderAtATimeAndFreeAgainOnRelease) {
    fs::path dir = fs::temp_directory_path() / ("lock_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // Both objects are in one process and still exclude each other. The second never calls
        // Release, so leaving the block tests the destructor.
        DataFolderLock first, second;
        ASSERT_EQ(first.Acquire(dir.string()), DataFolderLock::Result::Held);
        EXPECT_EQ(second.Acquire(dir.string()), DataFolderLock::Result::InUse);
        EXPECT_EQ(second.holder(), ::getpid());
        EXPECT_NE(DataFolderLock::InUseMessage(dir.string(), second.holder()).find(std::to_string(::getpid())),
                  std::string::npos);
        first.Release();
        EXPECT_EQ(second.Acquire(dir.string()), DataFolderLock::Result::Held);
    }
    // Gone with its holder: the next start takes it.
    DataFolderLock again;
    EXPECT_EQ(again.Acquire(dir.string()), DataFolderLock::Result::Held);
    again.Release();
    fs::remove_all(dir);
}
