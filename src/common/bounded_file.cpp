/*
 * Reads a whole regular file into memory but refuses one over the limit, judged first by the size
 * fstat reports and again by the bytes that arrive. The checks use the open descriptor, not the
 * path, so the file that was checked is the one that is read. A missing file is told apart from an
 * unreadable one: it leaves `exists` false and sets no error.
 */
#include "common/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace weaver {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

std::string tooLarge(std::uintmax_t size, std::uintmax_t limit) {
    return std::to_string(size) + " bytes, more than the limit of " + std::to_string(limit);
}

// Closes the file on every return path of readBoundedFile. Not copyable, since two copies would
// close the same descriptor twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

BoundedRead readBoundedFile(const std::filesystem::path& path, std::uintmax_t limit) {
    BoundedRead read;
    // Non-blocking, so that a named pipe without a writer is refused instead of waited on.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        read.exists = errno != ENOENT && errno != ENOTDIR;
        if (read.exists) read.error = std::strerror(errno);
        return read;
    }
    read.exists = true;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        read.error = std::strerror(errno);
        return read;
    }
    if (!S_ISREG(status.st_mode)) {
        read.error = std::string("not a regular file (") + kindOf(status.st_mode) + ")";
        return read;
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > limit) {
        read.error = tooLarge(size, limit);
        return read;
    }
    // One byte beyond the size seen, to notice a file that grew meanwhile.
    std::string content(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t filled = 0;
    while (true) {
        const ssize_t count = ::read(file.get(), content.data() + filled, content.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            read.error = std::strerror(errno);
            return read;
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
        if (filled == content.size()) {
            if (filled > limit) {
                read.error = tooLarge(filled, limit) + " (it grew while it was read)";
                return read;
            }
            // A full buffer does not prove the end of the file, so it grows, but only to one byte
            // past the limit, enough to detect an excess. With limit 100 and 60 bytes seen, 61
            // grows to 101, and filling that is refused.
            content.resize(std::min<std::size_t>(content.size() * 2, limit + 1));
        }
    }
    content.resize(filled);
    read.content = std::move(content);
    return read;
}

}  // namespace weaver
