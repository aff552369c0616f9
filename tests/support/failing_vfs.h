#pragma once
// A full disk for SQLite, without mounting one: a VFS over the default one
// whose writes fail with SQLITE_FULL once a budget of bytes is spent. While
// installed it is the default VFS, so every database opened afterwards in this
// process writes through it.
#include <cstdint>

namespace testsupport {

class FailingVfs {
public:
    // Installs it as the default VFS with no limit; Uninstall on destruction.
    FailingVfs();
    ~FailingVfs();
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    // Writes fail once this many more bytes have been written.
    void FailAfter(int64_t bytes);
    // The disk has room again.
    void Unlimited();
    // Writes refused so far.
    int64_t refused() const;
};

}  // namespace testsupport
