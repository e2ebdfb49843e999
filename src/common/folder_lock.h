#pragma once

#include <filesystem>
#include <functional>

namespace weaver {

// An exclusive flock on a folder, held while the object lives, so that two programs working on
// one project take turns instead of mixing their files. The system releases it when its process
// ends, killed or not, so a crash never leaves the folder locked.
class FolderLock {
public:
    // Takes the lock. When another process holds it, calls `waiting` once (to say so) and then
    // waits until it is free. A folder that cannot be opened is not locked: whatever works on it
    // next reports why.
    FolderLock(const std::filesystem::path& folder, const std::function<void()>& waiting);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace weaver
