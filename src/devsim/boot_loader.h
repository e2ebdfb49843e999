#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devsim/boot_command.h"
#include "devsim/device_memory.h"

namespace weaver::devsim {

// Device memory map. Program memory (type 00) is 512 KiB: the boot loader itself below
// 0x008000 (never written), program sections from 0x008000, and from 0x078000 the internal data
// (protection code at 0x078000, firmware record at 0x078100), written only with command 0x0B.
// External memory (type 01, USB link only) is 128 KiB in two 64 KiB sections.
inline constexpr std::uint32_t kProgramMemorySize = 0x080000;
inline constexpr std::uint32_t kExternalMemorySize = 0x020000;
inline constexpr std::uint32_t kProgramSectionsStart = 0x008000;
inline constexpr std::uint32_t kInternalDataStart = 0x078000;
inline constexpr std::uint32_t kProtectionCodeAddress = 0x078000;

// The two ways an updater reaches the boot loader; each allows only the commands and block sizes
// its updater uses, so that a simulated run cannot succeed where a device would refuse.
enum class BootLink { Usb, Can };

struct BootReply {
    enum class Kind {
        Acknowledged,  // "O.K."
        Data,          // the bytes read
        InBoot,        // answer to the is-in-boot query
        Leaving,       // back to the application, no answer
        Refused,       // the device says no
    };
    Kind kind = Kind::Refused;
    std::vector<std::uint8_t> data;
    std::string note;  // one readable line for the log
};

class BootLoader {
public:
    // A write over `stuckByte` leaves that program memory byte as it was.
    BootLoader(BootLink link, DeviceMemory& program, DeviceMemory& external,
               std::optional<std::uint32_t> stuckByte = std::nullopt);

    // Carries out one command text (without its line end or frame wrapping).
    BootReply execute(std::string_view text);

private:
    std::string refusalFor(const BootCommand& command) const;
    BootReply carryOut(const BootCommand& command);

    BootLink link_;
    DeviceMemory& program_;
    DeviceMemory& external_;
    std::optional<std::uint32_t> stuckByte_;
};

// Stores `code` at 0x078000 as the updaters read it: most significant byte first.
bool storeProtectionCode(DeviceMemory& program, std::uint32_t code);

}  // namespace weaver::devsim
