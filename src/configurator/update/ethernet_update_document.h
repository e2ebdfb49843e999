#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "bootloader/updater_command_line.h"

namespace weaver {

// What the Ethernet form passes to the external Ethernet updater.
struct EthernetUpdateRequest {
    std::string title;          // the record's Ethernet updater title; empty: the generic one
    std::string deviceAddress;  // the four address fields joined by "."
    int optionIndex = 0;        // UpdateOption
    bool readBack = false;
    std::filesystem::path masterDir;
    std::filesystem::path projectDir;
    std::uint32_t protectionCode = 0;  // the product's, a build setting
};

// Compile_XML_Parameter: the text of "Ethernet_Update.xml" (no declaration, no indentation, as
// all our documents are written). The firmware operation comes first unless only the
// configuration is written, the configuration operation last unless only the firmware is.
std::string Compile_XML_Parameter(const EthernetUpdateRequest& request);

// What the TCP launcher of the Modbus TCP master passes to the external Ethernet updater: the
// four check boxes instead of an option list, and two image files.
struct TcpEthernetUpdateRequest {
    std::string deviceAddress;  // the four address fields joined by "."
    boot::UpdateOperations operations;
    std::filesystem::path firmware;  // the firmware file in MASTER
    std::filesystem::path projectDir;
    std::array<std::uint32_t, 2> protectionCodes{};  // the product's two, build settings
};

// Compile_XML_Parameter of the TCP launcher: one boot port (2007), the internal-data elements in
// every operation, the firmware operation when it is written, then two configuration operations
// (bank1.bin, then bank2.bin, after which the device returns to its application) when the
// configuration is written.
std::string Compile_XML_Parameter(const TcpEthernetUpdateRequest& request);

}  // namespace weaver
