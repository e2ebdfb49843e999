#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace weaver::testing {

// `weaver-devsim can ...` running for one test: its pseudo-terminal, its log, and its memory
// file in `folder`. The simulator is stopped when this goes away.
class SimulatedCanDevice {
public:
    SimulatedCanDevice(const std::filesystem::path& folder,
                       const std::vector<std::string>& options);

    // Empty when the simulator did not come up.
    const std::string& port() const { return port_; }
    // Stops the simulator; afterwards log() holds everything it printed.
    void stop() { process_->stop(); }
    std::string log() const;
    // `size` bytes of device memory at `address`, as the memory file holds them now.
    std::string memory(std::uint32_t address, std::size_t size) const;
    std::uint32_t memory32LittleEndian(std::uint32_t address) const;

private:
    std::filesystem::path memory_;
    std::filesystem::path log_;
    std::unique_ptr<ChildProcess> process_;
    std::string port_;
};

// A 512 KiB memory file of 0xFF bytes with `bytes` at `address`.
void writeMemoryFile(const std::filesystem::path& file, std::uint32_t address,
                     const std::string& bytes);

struct ProgramRun {
    std::optional<int> exitCode;  // nothing when it did not end by itself in time
    std::string standardOutput;
};

// Runs the CAN updater to its end (at most `seconds`) with the automation hooks on; its output
// goes to files in `folder`.
ProgramRun runCanUpdater(const std::filesystem::path& folder,
                         const std::vector<std::string>& arguments, int seconds = 120);

}  // namespace weaver::testing
