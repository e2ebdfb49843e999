#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace weaver::devsim {

// A flat memory of the simulated device, 0xFF where never written (erased flash). When it is
// backed by a file, the file offset is the device address and every write reaches the file
// before write() returns, so another process can inspect it while the simulator runs.
class DeviceMemory {
public:
    explicit DeviceMemory(std::uint32_t size);
    // Opens `file` or creates it filled with 0xFF; throws std::runtime_error when the file
    // cannot be opened or created, or when an existing file has another size than `size`.
    DeviceMemory(std::uint32_t size, const std::filesystem::path& file);
    ~DeviceMemory();
    DeviceMemory(const DeviceMemory&) = delete;
    DeviceMemory& operator=(const DeviceMemory&) = delete;

    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    // True when [address, address + count) lies inside the memory.
    bool holds(std::uint32_t address, std::uint32_t count) const;
    // The caller keeps the range inside the memory (holds()).
    std::vector<std::uint8_t> read(std::uint32_t address, std::uint32_t count) const;
    // False when the backing file could not take the bytes; the memory then keeps them anyway.
    bool write(std::uint32_t address, std::span<const std::uint8_t> data);
    bool fill(std::uint8_t value);

private:
    std::vector<std::uint8_t> bytes_;
    int file_ = -1;
};

}  // namespace weaver::devsim
