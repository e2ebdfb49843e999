#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devsim/fault_injector.h"

namespace weaver::devsim {

enum class SimulatedPort { Usb, Can };

struct DevsimOptions {
    SimulatedPort port = SimulatedPort::Usb;
    std::optional<std::filesystem::path> memoryFile;  // none: memory lives in the process only
    std::optional<std::uint32_t> protectionCode;
    std::optional<std::filesystem::path> link;
    std::uint32_t applicationBitRate = 250000;
    bool startInBootLoader = false;
    FaultOptions faults;
};

struct ParsedOptions {
    std::optional<DevsimOptions> options;
    bool helpWanted = false;
    std::string error;  // set when neither options nor help
};

// `arguments` without the program name: "usb" or "can" first, then the options.
ParsedOptions parseDevsimOptions(const std::vector<std::string>& arguments);

}  // namespace weaver::devsim
