/*
 * Holds a device memory as a byte vector that serves the reads, with an optional file behind it.
 * The file is read or filled once on construction, and later changes go to the vector first and
 * then to the file. A file_ of -1 means there is no file, and then write() and fill() return true.
 */
#include "devsim/device_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace weaver::devsim {

namespace {

// pwrite() may take fewer bytes than asked, so the loop goes on behind those written. An
// interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
// spinning.
bool writeAllAt(int file, const std::uint8_t* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t written = ::pwrite(file, data, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

bool readAllAt(int file, std::uint8_t* data, std::size_t size) {
    off_t offset = 0;
    while (size > 0) {
        const ssize_t received = ::pread(file, data, size, offset);
        if (received < 0 && errno == EINTR) continue;
        // Here 0 means the file ended before the memory was full.
        if (received <= 0) return false;
        data += received;
        size -= static_cast<std::size_t>(received);
        offset += received;
    }
    return true;
}

}  // namespace

DeviceMemory::DeviceMemory(std::uint32_t size) : bytes_(size, 0xFF) {}

DeviceMemory::DeviceMemory(std::uint32_t size, const std::filesystem::path& file)
    : bytes_(size, 0xFF) {
    const std::string name = file.string();
    file_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file_ < 0) throw std::runtime_error(name + ": " + std::strerror(errno));
    struct stat status {};
    ::fstat(file_, &status);
    bool ready = false;
    // A file just created and an existing empty one look alike, and both are filled with 0xFF.
    if (status.st_size == 0) {
        ready = writeAllAt(file_, bytes_.data(), bytes_.size(), 0);
    } else if (status.st_size == static_cast<off_t>(size)) {
        ready = readAllAt(file_, bytes_.data(), bytes_.size());
    } else {
        ::close(file_);
        // The destructor does not run when a constructor throws, so the file is closed before each
        // throw.
        file_ = -1;
        throw std::runtime_error(name + ": a device memory file must hold exactly " +
                                 std::to_string(size) + " bytes");
    }
    if (!ready) {
        ::close(file_);
        file_ = -1;
        throw std::runtime_error(name + ": cannot be read or written");
    }
}

DeviceMemory::~DeviceMemory() {
    if (file_ >= 0) ::close(file_);
}

bool DeviceMemory::holds(std::uint32_t address, std::uint32_t count) const {
    // Subtracting after the first test avoids an overflow of address + count. A count of 0 at
    // address == size() is inside.
    return address <= size() && count <= size() - address;
}

std::vector<std::uint8_t> DeviceMemory::read(std::uint32_t address, std::uint32_t count) const {
    return {bytes_.begin() + address, bytes_.begin() + address + count};
}

// Checks no range, so the caller must. After a false result the file may hold part of the data.
bool DeviceMemory::write(std::uint32_t address, std::span<const std::uint8_t> data) {
    std::memcpy(bytes_.data() + address, data.data(), data.size());
    return file_ < 0 || writeAllAt(file_, data.data(), data.size(), static_cast<off_t>(address));
}

bool DeviceMemory::fill(std::uint8_t value) {
    std::memset(bytes_.data(), value, bytes_.size());
    return file_ < 0 || writeAllAt(file_, bytes_.data(), bytes_.size(), 0);
}

}  // namespace weaver::devsim
