/*
 * Runs the simulator and the updater as child processes and takes their results from files in the
 * test's folder. The constructor starts the simulator and waits for its first log line, which
 * becomes the port. The log and memory readers open their file again at each call, so two calls
 * can differ while the simulator runs.
 */
#include "tests/can_updater/simulated_device.h"

#include "tests/support/temp_dir.h"

namespace weaver::testing {

SimulatedCanDevice::SimulatedCanDevice(const std::filesystem::path& folder,
                                       const std::vector<std::string>& options)
    : memory_(folder / "device-memory.bin"), log_(folder / "devsim.log") {
    std::vector<std::string> arguments = {"can", "--memory", memory_.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    process_ =
        std::make_unique<ChildProcess>(programFolder() / "weaver-devsim", arguments,
                                       std::vector<std::string>{}, log_, folder / "devsim.err");
    // The first line of the log is the pseudo-terminal's path.
    port_ = firstLineOf(log_, 10).value_or("");
}

std::string SimulatedCanDevice::log() const {
    return readFile(log_);
}

std::string SimulatedCanDevice::memory(std::uint32_t address, std::size_t size) const {
    const std::string all = readFile(memory_);
    // A file too short for the whole range gives an empty string, never a shortened one.
    if (all.size() < address + size) return {};
    return all.substr(address, size);
}

std::uint32_t SimulatedCanDevice::memory32LittleEndian(std::uint32_t address) const {
    const std::string bytes = memory(address, 4);
    std::uint32_t value = 0;
    // Bytes 78 56 34 12 give 0x12345678. A failed read gives 0, the same as four zero bytes.
    for (int i = 3; i >= 0 && bytes.size() == 4; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    }
    return value;
}

void writeMemoryFile(const std::filesystem::path& file, std::uint32_t address,
                     const std::string& bytes) {
    std::string memory(0x80000, '\xFF');
    // Overwrites in place, so the size stays 0x80000 as long as the bytes fit behind the address.
    memory.replace(address, bytes.size(), bytes);
    writeFile(file, memory);
}

ProgramRun runCanUpdater(const std::filesystem::path& folder,
                         const std::vector<std::string>& arguments, int seconds) {
    const std::filesystem::path output = folder / "updater.out";
    ChildProcess updater(programFolder() / "CAN_40510_Update", arguments,
                         {"WEAVER_UPDATER_EXIT_WHEN_DONE=1", "QT_QPA_PLATFORM=offscreen"}, output,
                         folder / "updater.err");
    ProgramRun run;
    run.exitCode = updater.waitForExit(seconds);
    // Stopped before its output is read; the exit code stays empty, which marks the timeout.
    if (!run.exitCode) updater.stop();
    run.standardOutput = readFile(output);
    return run;
}

}  // namespace weaver::testing
