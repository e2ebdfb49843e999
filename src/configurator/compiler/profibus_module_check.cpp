/*
 * Tests a project's module layout against the interface limits and returns at the first rule
 * broken, so the order of the tests decides which message is shown.
 */
#include "configurator/compiler/profibus_module_check.h"

namespace weaver {

namespace {

// The limits of the PROFIBUS interface.
constexpr std::int64_t kMaxModuleBytes = 64;
constexpr std::int64_t kMaxModules = 61;
constexpr std::int64_t kMaxConfigurationBytes = 244;

}  // namespace

std::optional<int> checkModulesCreation(const ProfibusProject& project) {
    if (project.modulePerFrame) {
        for (const ProfibusProject::ReceivedFrame& frame : project.received) {
            if (frame.transportProtocolTrimmed && frame.numBytes > kMaxModuleBytes)
                return kModuleOver64Bytes;
        }
    }
    // Two more modules carry the status bytes.
    const auto frames = static_cast<std::int64_t>(project.received.size()) + project.transmitCount;
    // 40 received and 20 transmitted frames give 60 + 2 = 62 modules and fail; 59 frames give 61
    // and pass.
    if (project.modulePerFrame && project.sendJ1939 && frames + 2 > kMaxModules)
        return kMoreThan61Modules;
    // With 9 transmitted frames the status takes (9 + 7) / 8 = 2 bytes, which leaves 242 for
    // received data.
    if (project.sendJ1939 && project.transmitCount > 0 &&
        project.statusBytes() + project.receivedBytes() > kMaxConfigurationBytes)
        return kConfigurationOver244Bytes;
    return std::nullopt;
}

}  // namespace weaver
