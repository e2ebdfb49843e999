#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <set>
#include <system_error>

namespace weaver {

namespace {

// The longest file name that Linux file systems take, in bytes.
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr unsigned kTemporaryNumbers = 1000000;  // six digits after the mark
constexpr std::size_t kTemporaryDigits = 6;
// As the kernel's own limit on links followed in one path.
constexpr int kMaxLinksFollowed = 40;

std::string temporaryPrefix(const std::filesystem::path& target) {
    std::string name = target.filename().string();
    const std::size_t room = kMaxNameBytes - 1 - kTemporaryMark.size() - kTemporaryDigits;
    if (name.size() > room) {
        // Cut before the character the limit would split, so the name stays valid UTF-8.
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return "." + name + std::string(kTemporaryMark);
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

std::string notRegularFile(mode_t mode) {
    const char* kind = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a FIFO"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : "something else";
    return std::string("it is ") + kind + ", not a regular file";
}

// Follows symbolic links to the file they lead to, so that the file is replaced and the link
// stays. Empty text when `target` is now a regular file or nothing, otherwise the refusal.
std::string resolveLinks(std::filesystem::path& target) {
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0)
            return errno == ENOENT ? "" : std::strerror(errno);
        if (S_ISREG(status.st_mode)) return {};
        if (!S_ISLNK(status.st_mode)) return notRegularFile(status.st_mode);
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(target, error);
        if (error) return error.message();
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return std::strerror(ELOOP);
}

// Whether `fd` is still the file named `path`: someone may have removed or replaced the name
// between its open and its flock.
bool stillNamed(int fd, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A temporary whose save was killed is held by no one; one that a running save writes is, and
// stays.
void removeStaleTemporaries(const std::filesystem::path& target) {
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(target), error)) {
        const std::filesystem::path& path = entry.path();
        if (!path.filename().string().starts_with(prefix)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path)) ::unlink(path.c_str());
        ::close(fd);
    }
}

// Opens and flocks a fresh temporary file beside `target`, never one that is already there.
int createTemporary(const std::filesystem::path& target, mode_t mode,
                    std::filesystem::path& temporary) {
    std::random_device seed;
    std::mt19937 generator(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() /
                    (temporaryPrefix(target) + std::to_string(generator() % kTemporaryNumbers));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Another save may have taken it for stale in the moment before the flock.
        if (::flock(fd, LOCK_EX) == 0 && stillNamed(fd, temporary)) return fd;
        ::close(fd);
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

AtomicFileSet::~AtomicFileSet() {
    for (const Pending& file : pending_) {
        if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
        ::close(file.fd);
    }
}

std::string AtomicFileSet::write(const std::filesystem::path& target, std::string_view content) {
    Pending file{target, {}, -1};
    if (std::string refusal = resolveLinks(file.target); !refusal.empty()) return refusal;
    removeStaleTemporaries(file.target);

    // A new file gets the usual permissions (0666 less the umask); a replaced one keeps its own.
    struct stat previous {};
    const bool replacing = ::stat(file.target.c_str(), &previous) == 0;
    file.fd = createTemporary(file.target, replacing ? S_IRUSR | S_IWUSR : 0666, file.temporary);
    if (file.fd < 0) return std::strerror(errno);
    const bool written = writeAll(file.fd, content) &&
                         (!replacing || ::fchmod(file.fd, previous.st_mode & 07777) == 0) &&
                         ::fsync(file.fd) == 0;
    if (!written) {
        std::string reason = std::strerror(errno);
        ::unlink(file.temporary.c_str());
        ::close(file.fd);
        return reason;
    }
    pending_.push_back(std::move(file));
    return {};
}

std::optional<AtomicFileSet::Failure> AtomicFileSet::putInPlace() {
    std::vector<std::filesystem::path> replaced;
    for (Pending& file : pending_) {
        if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            return Failure{file.target, std::strerror(errno), replaced};
        }
        file.temporary.clear();
        replaced.push_back(file.target);
    }
    std::set<std::filesystem::path> folders;
    for (const Pending& file : pending_) folders.insert(folderOf(file.target));
    for (const std::filesystem::path& folder : folders) syncFolder(folder);
    return std::nullopt;
}

std::string writeFileAtomically(const std::filesystem::path& target, std::string_view content) {
    AtomicFileSet file;
    if (std::string reason = file.write(target, content); !reason.empty()) return reason;
    if (const auto failure = file.putInPlace()) return failure->reason;
    return {};
}

}  // namespace weaver
