/*
 * Checks one command text against the rules of the link it came over and carries it out on program
 * or external memory. execute() parses the text, refusalFor() judges the command without touching
 * memory, and carryOut() acts only on a command that passed. A refusal at each stage comes back as
 * a BootReply with a note for the log, not as an exception. The loader holds references to both
 * memories, so they must outlive it.
 */
#include "devsim/boot_loader.h"

#include <array>

namespace weaver::devsim {

namespace {

constexpr std::uint8_t kProgramMemoryType = 0x00;
constexpr std::uint8_t kExternalMemoryType = 0x01;

// Block sizes: the USB updater moves 128-byte blocks; the CAN updater at most 64 bytes per
// command, and reads in whole frames of 4 bytes.
constexpr std::uint16_t kUsbBlockSize = 128;
constexpr std::uint16_t kCanLargestCount = 64;
constexpr std::uint16_t kCanBytesPerAnswerFrame = 4;

// The test address <= end comes before the subtraction, so end - address cannot wrap, and address
// + count is not formed at all. With end 0x078000, 64 bytes at 0x077FC0 pass (64 <= 64) and 64
// bytes at 0x077FC1 fail (only 63 left). A count of 0 passes even at address == end, so the
// callers test the count first.
bool within(std::uint32_t address, std::uint32_t count, std::uint32_t start, std::uint32_t end) {
    return address >= start && address <= end && count <= end - address;
}

}  // namespace

BootLoader::BootLoader(BootLink link, DeviceMemory& program, DeviceMemory& external,
                       std::optional<std::uint32_t> stuckByte)
    : link_(link), program_(program), external_(external), stuckByte_(stuckByte) {}

BootReply BootLoader::execute(std::string_view text) {
    ParsedCommand parsed = parseCommandText(text);
    if (!parsed.command) return {BootReply::Kind::Refused, {}, "refused: " + parsed.refusal};
    const std::string refusal = refusalFor(*parsed.command);
    if (!refusal.empty()) {
        return {
            BootReply::Kind::Refused, {}, "refused: " + describe(*parsed.command) + ": " + refusal};
    }
    return carryOut(*parsed.command);
}

// Returns an empty string when the command may run, otherwise the reason for the log. carryOut()
// relies on the ranges checked here, so a new command code needs its limits in this switch as
// well.
std::string BootLoader::refusalFor(const BootCommand& command) const {
    const bool usb = link_ == BootLink::Usb;
    const bool external = command.memoryType == kExternalMemoryType;
    // Past this test external implies the USB link, so the CAN limits below concern program memory
    // only.
    if (command.memoryType != kProgramMemoryType && !(usb && external))
        return "unknown memory type";
    const auto headerOnly = [&]() -> std::string {
        if (external) return "not a command for external memory";
        if (command.address != 0 || command.count != 0) return "takes address 000000 and count 0";
        return {};
    };
    switch (command.code) {
        case kWriteMemory:
            if (usb && command.count != kUsbBlockSize) return "blocks are 128 bytes";
            if (!usb && (command.count == 0 || command.count > kCanLargestCount))
                return "1 to 64 bytes";
            if (external) {
                return within(command.address, command.count, 0, kExternalMemorySize)
                           ? ""
                           : "outside external memory";
            }
            // The end is exclusive: a 128-byte block at 0x077F80 ends exactly at 0x078000 and
            // passes, while one at 0x077F81 would reach the internal data and is refused.
            return within(command.address, command.count, kProgramSectionsStart, kInternalDataStart)
                       ? ""
                       : "outside the program sections 0x008000-0x077FFF";
        case kReadMemory:
            if (usb && command.count != kUsbBlockSize) return "blocks are 128 bytes";
            // The CAN side cuts the data into groups of four without looking for a shorter last
            // group, so a count such as 6 must be refused here.
            if (!usb && (command.count == 0 || command.count > kCanLargestCount ||
                         command.count % kCanBytesPerAnswerFrame != 0)) {
                return "4 to 64 bytes in steps of 4";
            }
            // Reads start at 0, unlike writes: the boot loader's own area and the internal data
            // can be read back with the same command.
            return within(command.address, command.count, 0,
                          external ? kExternalMemorySize : kProgramMemorySize)
                       ? ""
                       : "outside the memory";
        case kWriteInternalData:
            if (external) return "not a command for external memory";
            // Unlike program blocks, internal data may be shorter than a block on USB too, so the
            // count has only an upper limit.
            if (command.count == 0 || command.count > (usb ? kUsbBlockSize : kCanLargestCount)) {
                return usb ? "1 to 128 bytes" : "1 to 64 bytes";
            }
            return within(command.address, command.count, kInternalDataStart, kProgramMemorySize)
                       ? ""
                       : "outside the internal data 0x078000-0x07FFFF";
        case kEraseExternalMemory:
            if (!usb) return "unknown command";
            if (!external) return "erases external memory only";
            return command.address == 0 && command.count == 0 ? ""
                                                              : "takes address 000000 and count 0";
        case kLeaveBootLoader: return headerOnly();
        case kIsInBoot:
            if (usb) return "unknown command";
            return headerOnly();
        default: return "unknown command";
    }
}

// Expects a command that refusalFor() let through: DeviceMemory checks no ranges, so an unchecked
// address would reach outside its bytes.
BootReply BootLoader::carryOut(const BootCommand& command) {
    DeviceMemory& memory = command.memoryType == kExternalMemoryType ? external_ : program_;
    const std::string what = describe(command);
    switch (command.code) {
        case kWriteMemory:
        case kWriteInternalData: {
            std::vector<std::uint8_t> data = command.data;
            // The old value of the stuck byte is put into a copy of the data before the write.
            // With the stuck byte at 0x008005 and a write at 0x008000, data[5] is replaced.
            // Testing >= first keeps the subtraction from wrapping, and comparing the memory's
            // address keeps external memory unaffected. The reply is still "O.K.", so only reading
            // back shows the difference.
            if (stuckByte_ && &memory == &program_ && *stuckByte_ >= command.address &&
                *stuckByte_ - command.address < data.size()) {
                data[*stuckByte_ - command.address] = memory.read(*stuckByte_, 1)[0];
            }
            // This refusal comes after the bytes in memory have changed; only the backing file
            // lacks them.
            if (!memory.write(command.address, data)) {
                return {BootReply::Kind::Refused,
                        {},
                        what + ": refused, the memory file cannot be written"};
            }
            return {BootReply::Kind::Acknowledged, {}, what + ": O.K."};
        }
        case kReadMemory:
            return {BootReply::Kind::Data, memory.read(command.address, command.count),
                    what + ": data sent"};
        case kEraseExternalMemory:
            if (!memory.fill(0xFF)) {
                return {
                    BootReply::Kind::Refused, {}, what + ": refused, the memory cannot be erased"};
            }
            return {BootReply::Kind::Acknowledged, {}, what + ": O.K."};
        case kIsInBoot: return {BootReply::Kind::InBoot, {}, what + ": in boot"};
        // After refusalFor() only kLeaveBootLoader gets here. The loader has no mode of its own;
        // its caller acts on Leaving.
        default: return {BootReply::Kind::Leaving, {}, what + ": back to the application"};
    }
}

// Writes directly to memory, past the command checks and the stuck byte. Code 0x12345678 is stored
// as 12 34 56 78 from 0x078000 on, so the memory must reach at least to 0x078004. False means the
// backing file did not take the bytes.
bool storeProtectionCode(DeviceMemory& program, std::uint32_t code) {
    const std::array<std::uint8_t, 4> bytes = {
        static_cast<std::uint8_t>(code >> 24), static_cast<std::uint8_t>(code >> 16),
        static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
    return program.write(kProtectionCodeAddress, bytes);
}

}  // namespace weaver::devsim
