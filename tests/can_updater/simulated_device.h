#pragma once

#include <QProcess>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <string>

namespace weaver::testing {

// The programs under test, from $WEAVER_BIN_DIR (set by CTest).
std::filesystem::path binaryPath(const char* name);

// `weaver-devsim can ...` running for one test: its pseudo-terminal, its log, and its memory
// file. The simulator is stopped (SIGTERM, then killed if it lingers) when this goes away.
class SimulatedCanDevice {
public:
    SimulatedCanDevice(const std::filesystem::path& folder, const QStringList& options);
    ~SimulatedCanDevice();
    SimulatedCanDevice(const SimulatedCanDevice&) = delete;
    SimulatedCanDevice& operator=(const SimulatedCanDevice&) = delete;

    // Empty when the simulator did not come up.
    const std::string& port() const { return port_; }
    // Stops the simulator; afterwards log() holds everything it printed.
    void stop();
    std::string log() const;
    const std::filesystem::path& memoryFile() const { return memory_; }
    // `size` bytes of device memory at `address`, as the memory file holds them now.
    std::string memory(std::uint32_t address, std::size_t size) const;
    std::uint32_t memory32LittleEndian(std::uint32_t address) const;

private:
    QProcess process_;
    std::filesystem::path memory_;
    std::filesystem::path logFile_;
    std::string port_;
};

// A 512 KiB memory file of 0xFF bytes with `bytes` at `address`.
void writeMemoryFile(const std::filesystem::path& file, std::uint32_t address,
                     const std::string& bytes);

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    std::string standardOutput;
};

// Runs the CAN updater to its end (at most `timeoutMs`) with the automation hooks on.
ProgramRun runCanUpdater(const QStringList& arguments, int timeoutMs = 120000);

}  // namespace weaver::testing
