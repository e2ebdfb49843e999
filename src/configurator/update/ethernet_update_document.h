#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace weaver {

// What the Ethernet form passes to the external Ethernet updater.
struct EthernetUpdateRequest {
    int variant = 0;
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

}  // namespace weaver
