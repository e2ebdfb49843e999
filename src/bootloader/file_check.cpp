/*
 * Decides whether a file can be written into a memory area, testing its kind, its size, whether it
 * can be read and last the limits; the first fault found is returned.
 */
#include "bootloader/file_check.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace weaver::boot {

namespace fs = std::filesystem;

FileCheck checkFileForArea(const fs::path& file, const MemoryArea& area) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error) return {FileFault::Unreadable, 0, error.message()};
    // A FIFO or a device would block the opening or never end; a folder has no bytes to send.
    if (fs::is_directory(status)) return {FileFault::Unreadable, 0, "it is a folder"};
    if (!fs::is_regular_file(status)) return {FileFault::Unreadable, 0, "it is not a regular file"};
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) return {FileFault::Unreadable, 0, error.message()};
    // Cleared so that a value left by an earlier call is not taken for the cause.
    errno = 0;
    std::ifstream stream(file, std::ios::binary);
    // peek forces a real read, since opening alone does not prove that bytes can be had; an empty
    // file passes on to its own fault below.
    if (!stream.is_open() || (size > 0 && stream.peek() == std::ifstream::traits_type::eof())) {
        const int cause = errno != 0 ? errno : EIO;
        return {FileFault::Unreadable, size, std::generic_category().message(cause)};
    }
    if (size == 0) return {FileFault::Empty, 0, {}};
    if (size > largestFileFor(area)) return {FileFault::TooLarge, size, {}};
    return {FileFault::None, size, {}};
}

}  // namespace weaver::boot
