#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace weaver {

namespace {

std::string temporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".tmp";
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

void removeStaleTemporaries(const std::filesystem::path& target) {
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(target), error)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

// Opens a fresh temporary file beside `target`, never one that is already there.
int createTemporary(const std::filesystem::path& target, mode_t mode,
                    std::filesystem::path& temporary) {
    std::random_device seed;
    std::mt19937 generator(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() /
                    (temporaryPrefix(target) + std::to_string(generator() % 1000000));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A rename is durable only once its folder is synced. Some file systems cannot sync a folder;
// the file is in place by then, so that is no reason to report the save as failed.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string writeFileAtomically(const std::filesystem::path& target, std::string_view content) {
    removeStaleTemporaries(target);

    // A new file gets the usual permissions (0666 less the umask); a replaced one keeps its own.
    struct stat previous {};
    const bool replacing = ::stat(target.c_str(), &previous) == 0;
    std::filesystem::path temporary;
    const int fd = createTemporary(target, replacing ? S_IRUSR | S_IWUSR : 0666, temporary);
    if (fd < 0) return std::strerror(errno);

    const bool written = writeAll(fd, content) &&
                         (!replacing || ::fchmod(fd, previous.st_mode & 07777) == 0) &&
                         ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::string reason = std::strerror(written ? errno : writeErrno);
        ::unlink(temporary.c_str());
        return reason;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return reason;
    }
    syncFolder(folderOf(target));
    return {};
}

}  // namespace weaver
