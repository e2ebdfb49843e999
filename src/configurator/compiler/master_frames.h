#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "configurator/compiler/project_document.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

// The J1939 frames of the Modbus master converters (variants 2 and 5), read from their
// "J1939_Receive.xml" and "J1939_Transmit.xml". A check box counts only when its text is exactly
// "Y". Identifiers use the whole field values, as the device computes them.

inline constexpr std::size_t kMasterFrameSize = 32;

// Bits of a transmit frame's flags byte; every transmit frame has kMasterFrameSent.
inline constexpr std::uint32_t kMasterFrameSent = 0x01;
inline constexpr std::uint32_t kMasterFrameOnTimer = 0x10;
inline constexpr std::uint32_t kMasterFrameOnDataChange = 0x20;
inline constexpr std::uint32_t kMasterFrameOnRequest = 0x40;

// One 32-byte frame record. Its defaults are the unused slot of that direction's table.
struct MasterFrameRecord {
    std::uint32_t identifier = 0xFFFFFFFF;
    std::uint32_t sendTimer = 0xFFFFFFFF;    // milliseconds; transmit frames
    std::uint32_t dataTimeout = 0xFFFFFFFF;  // milliseconds; receive frames
    std::uint32_t dataOffset = 0;            // in the data area of the frame's direction
    std::uint32_t startByte = 0;
    std::uint32_t dataBytes = 0;
    std::uint32_t multiPacket = 0;  // 1 for the transport protocol
    std::uint32_t flags = 0;
};

const RecordLayout<MasterFrameRecord>& masterFrameLayout();
// An unused transmit slot: the unused record with kMasterFrameSent.
MasterFrameRecord unusedMasterTransmitSlot();

// What the two converters read differently.
struct MasterFrameRules {
    // The word at offset 4 of a receive record.
    std::uint32_t receiveSendTimer;
    // The transmit identifier's parts must be integers, or the compilation stops; else they
    // read 0 when missing or invalid.
    bool strictTransmitIdentifier;
};
inline constexpr MasterFrameRules kTcpMasterFrameRules{0, true};
inline constexpr MasterFrameRules kSerialMasterFrameRules{0xFFFFFFFF, false};

// The frames of one direction in document order, each data offset the sum of the 16-bit data
// lengths of the frames before it. Empty when the document is missing. Throws CompileError when
// it holds more than `maxFrames`, or on a bad transmit identifier under strict rules.
struct MasterFrames {
    std::vector<MasterFrameRecord> records;
    std::uint32_t dataBytes = 0;  // the data area the frames take together
    // The transmit rows, for what the builders read beside the record (default values).
    std::vector<TableRow> rows;
};
// `dataTimeout` goes to the receive frames with CancelData; `peerToPeer` leaves their source
// address out of the identifier.
MasterFrames readMasterReceiveFrames(const ProjectDocument& document, std::size_t maxFrames,
                                     bool peerToPeer, std::uint32_t dataTimeout,
                                     const MasterFrameRules& rules);
MasterFrames readMasterTransmitFrames(const ProjectDocument& document, std::size_t maxFrames,
                                      const MasterFrameRules& rules);

}  // namespace weaver
