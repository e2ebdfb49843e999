#include "common/writer_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace weaver {

namespace {

// A cleaner may remove the file between its creation and the lock; a lock on a removed file
// guards nothing, so the file is made again.
constexpr int kAttempts = 3;

}  // namespace

bool WriterLock::take(const std::filesystem::path& path) {
    release();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int descriptor =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (descriptor < 0) return false;
        struct stat status {};
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &status) == 0 &&
            S_ISREG(status.st_mode) && status.st_nlink > 0) {
            descriptor_ = descriptor;
            return true;
        }
        ::close(descriptor);
    }
    return false;
}

void WriterLock::release() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

bool writerIsGone(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat status {};
    const bool gone = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                      ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close(descriptor);
    return gone;
}

}  // namespace weaver
