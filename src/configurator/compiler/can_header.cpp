/*
 * Defines the byte positions of the shared header block and decodes that block from a finished
 * image. One layout table serves both directions: the image builders write a CanHeader through it,
 * and the describing function reads one back and prints it. The decoded header goes back to the
 * caller, who needs its counts and addresses to find the tables and slots.
 */
#include "configurator/compiler/can_header.h"

#include "configurator/compiler/image_table.h"

namespace weaver {

// The 45 fields take four bytes each and follow one another without gaps, so the last starts at 44
// × 4 = 176 and ends at 180. The record size is the whole 2048-byte block, not those 180 bytes. An
// offset changed here moves the field for writing and describing alike.
const RecordLayout<CanHeader>& canHeaderLayout() {
    using H = CanHeader;
    static const RecordLayout<H> layout{
        kCanHeaderBlockSize,
        {
            {"J1939BitRate", 0, 4, &H::j1939BitRate},
            {"J1939DataTimeout", 4, 4, &H::j1939DataTimeout},
            {"J1939PeerToPeer", 8, 4, &H::j1939PeerToPeer},
            {"J1939DeviceId", 12, 4, &H::j1939DeviceId},
            {"CANopenNodeId", 16, 4, &H::canopenNodeId},
            {"CanBitRate", 20, 4, &H::canBitRate},
            {"CANopenOptions", 24, 4, &H::canopenOptions, showHex},
            {"CANopenDelay", 28, 4, &H::canopenDelay},
            {"SdoClientTimeout", 32, 4, &H::sdoClientTimeout},
            {"NodeGuardSendTime", 36, 4, &H::nodeGuardSendTime},
            {"J1939ReceiveCount", 40, 4, &H::j1939ReceiveCount},
            {"J1939ReceiveAddress", 44, 4, &H::j1939ReceiveAddress, showHex},
            {"J1939TransmitCount", 48, 4, &H::j1939TransmitCount},
            {"J1939TransmitAddress", 52, 4, &H::j1939TransmitAddress, showHex},
            {"SdoReadCount", 56, 4, &H::sdoReadCount},
            {"SdoReadAddress", 60, 4, &H::sdoReadAddress, showHex},
            {"SdoWriteCount", 64, 4, &H::sdoWriteCount},
            {"SdoWriteAddress", 68, 4, &H::sdoWriteAddress, showHex},
            {"TpdoCount", 72, 4, &H::tpdoCount},
            {"TpdoAddress", 76, 4, &H::tpdoAddress, showHex},
            {"RpdoCount", 80, 4, &H::rpdoCount},
            {"RpdoAddress", 84, 4, &H::rpdoAddress, showHex},
            {"NodeGuardCount", 88, 4, &H::nodeGuardCount},
            {"NodeGuardAddress", 92, 4, &H::nodeGuardAddress, showHex},
            {"SdoClientId1", 96, 4, &H::sdoClientId1, showHex},
            {"SdoClientId2", 100, 4, &H::sdoClientId2, showHex},
            {"SdoClientId3", 104, 4, &H::sdoClientId3, showHex},
            {"SdoClientId4", 108, 4, &H::sdoClientId4, showHex},
            {"SdoClientId5", 112, 4, &H::sdoClientId5, showHex},
            {"NodeGuardId1", 116, 4, &H::nodeGuardId1, showHex},
            {"NodeGuardId2", 120, 4, &H::nodeGuardId2, showHex},
            {"NodeGuardId3", 124, 4, &H::nodeGuardId3, showHex},
            {"NodeGuardId4", 128, 4, &H::nodeGuardId4, showHex},
            {"NodeGuardId5", 132, 4, &H::nodeGuardId5, showHex},
            {"CanReceiveCount", 136, 4, &H::canReceiveCount},
            {"CanReceiveAddress", 140, 4, &H::canReceiveAddress, showHex},
            {"CanTransmitCount", 144, 4, &H::canTransmitCount},
            {"CanTransmitAddress", 148, 4, &H::canTransmitAddress, showHex},
            {"CustomCanReceiveId", 152, 4, &H::customCanReceiveId, showHex},
            {"CustomCanTransmitId", 156, 4, &H::customCanTransmitId, showHex},
            {"CustomJ1939ReceiveId", 160, 4, &H::customJ1939ReceiveId, showHex},
            {"CustomJ1939Transmit1Id", 164, 4, &H::customJ1939Transmit1Id, showHex},
            {"CustomJ1939Transmit2Id", 168, 4, &H::customJ1939Transmit2Id, showHex},
            {"CustomCanTimeout", 172, 4, &H::customCanTimeout},
            {"CustomJ1939Timeout", 176, 4, &H::customJ1939Timeout},
        }};
    return layout;
}

bool describeCanHeaderBlock(std::ostream& out, std::span<const std::uint8_t> image,
                            std::size_t headerOffset, CanHeader& header) {
    out << "Image: " << image.size() << " bytes\n";
    // This test must come before subspan, whose behaviour is undefined when the range passes the
    // end of the image. A header at offset 16384 needs an image of at least 18432 bytes.
    if (image.size() < headerOffset + kCanHeaderBlockSize) {
        out << "Too short for the " << kCanHeaderBlockSize << "-byte header at offset "
            << headerOffset << ".\n";
        // `header` still holds what the caller put there, so its counts say nothing about the
        // image after a false result.
        return false;
    }
    const auto block = image.subspan(headerOffset, kCanHeaderBlockSize);
    // The offset is 0 because the block already begins at the header.
    header = canHeaderLayout().read(block, 0);
    out << "Header:\n  ";
    canHeaderLayout().describe(out, header, "\n  ");
    out << "\n";
    // The checksum is tested over the block alone, since offset 2044 counts from the header's
    // start and not from the image's.
    describeChecksum(out, block, kCanHeaderChecksumOffset);
    return true;
}

}  // namespace weaver
