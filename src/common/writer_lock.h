#pragma once

#include <filesystem>

namespace weaver {

// A lock that a program holds on a file while it writes it, so that another program can tell a
// file that is being written from one whose writer is gone, whatever their ages. The system drops
// the lock with its holder, also with one that was killed. Advisory: only programs that ask
// writerIsGone respect it.
class WriterLock {
public:
    WriterLock() = default;
    ~WriterLock() { release(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // Creates `path` when it is missing (an existing file is truncated) and locks it, releasing
    // what was held before. False when the file cannot be created or locked.
    bool take(const std::filesystem::path& path);
    void release();

private:
    int descriptor_ = -1;
};

// True when `path` is a regular file on which no program holds a WriterLock.
bool writerIsGone(const std::filesystem::path& path);

}  // namespace weaver
