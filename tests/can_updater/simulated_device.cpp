#include "simulated_device.h"

#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "temp_dir.h"

namespace weaver::testing {

std::filesystem::path binaryPath(const char* name) {
    const char* folder = std::getenv("WEAVER_BIN_DIR");
    return std::filesystem::path(folder ? folder : ".") / name;
}

SimulatedCanDevice::SimulatedCanDevice(const std::filesystem::path& folder,
                                       const QStringList& options)
    : memory_(folder / "device-memory.bin"), logFile_(folder / "devsim.log") {
    process_.setStandardOutputFile(QString::fromStdString(logFile_.string()));
    process_.setStandardErrorFile(QString::fromStdString((folder / "devsim.err").string()));
    QStringList arguments = {"can", "--memory", QString::fromStdString(memory_.string())};
    process_.start(QString::fromStdString(binaryPath("weaver-devsim").string()),
                   arguments + options);
    if (!process_.waitForStarted(5000)) return;
    // The first line of the log is the pseudo-terminal's path.
    for (int attempt = 0; attempt < 500 && port_.empty(); ++attempt) {
        const std::string text = readFile(logFile_);
        const auto end = text.find('\n');
        if (end != std::string::npos)
            port_ = text.substr(0, end);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SimulatedCanDevice::~SimulatedCanDevice() {
    stop();
}

void SimulatedCanDevice::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

std::string SimulatedCanDevice::log() const {
    return readFile(logFile_);
}

std::string SimulatedCanDevice::memory(std::uint32_t address, std::size_t size) const {
    const std::string all = readFile(memory_);
    if (all.size() < address + size) return {};
    return all.substr(address, size);
}

std::uint32_t SimulatedCanDevice::memory32LittleEndian(std::uint32_t address) const {
    const std::string bytes = memory(address, 4);
    std::uint32_t value = 0;
    for (int i = 3; i >= 0 && bytes.size() == 4; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    }
    return value;
}

void writeMemoryFile(const std::filesystem::path& file, std::uint32_t address,
                     const std::string& bytes) {
    std::string memory(0x80000, '\xFF');
    memory.replace(address, bytes.size(), bytes);
    writeFile(file, memory);
}

ProgramRun runCanUpdater(const QStringList& arguments, int timeoutMs) {
    QProcess updater;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WEAVER_UPDATER_EXIT_WHEN_DONE", "1");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    updater.setProcessEnvironment(environment);
    updater.setProcessChannelMode(QProcess::SeparateChannels);
    updater.start(QString::fromStdString(binaryPath("CAN_40510_Update").string()), arguments);
    ProgramRun run;
    if (!updater.waitForStarted(5000)) return run;
    run.finished = updater.waitForFinished(timeoutMs);
    if (!run.finished) {
        updater.kill();
        updater.waitForFinished(5000);
    }
    run.exitCode = updater.exitStatus() == QProcess::NormalExit ? updater.exitCode() : -1;
    run.standardOutput = updater.readAllStandardOutput().toStdString();
    return run;
}

}  // namespace weaver::testing
