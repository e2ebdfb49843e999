#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace weaver {

// What the PROFIBUS module layout of a J1939 / PROFIBUS slave project is computed from.
struct ProfibusProject {
    struct ReceivedFrame {
        // "TransportProtocol" reads "Y" in upper case, as it stands and with blanks trimmed.
        bool transportProtocol = false;
        bool transportProtocolTrimmed = false;
        std::int32_t numBytes = 0;  // 0 when missing or not an integer

        // The frame's data bytes.
        std::int64_t size() const { return transportProtocol ? numBytes : 8; }
    };

    bool hasSettings = false;     // "ParGen.xml" exists
    bool modulePerFrame = false;  // "Profi_Module" is exactly "1"
    bool sendJ1939 = false;       // "Profi_Send_J1939" is exactly "1"
    std::vector<ReceivedFrame> received;
    std::int64_t transmitCount = 0;

    // The sum of the received frames' sizes.
    std::int64_t receivedBytes() const;
    // One status bit per transmitted frame, in whole bytes.
    std::int64_t statusBytes() const { return (transmitCount + 7) / 8; }
};

// Reads the settings and both J1939 documents of `projectDir`; a missing document reads as
// empty. Throws CompileError when a document is malformed.
ProfibusProject readProfibusProject(const std::filesystem::path& projectDir);

}  // namespace weaver
