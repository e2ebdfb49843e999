#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/prompter.h"
#include "configurator/update/start_program.h"

namespace weaver {

// How a launcher window starts an updater and waits for it (Start_Program).
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    virtual StartProgramResult launch(const std::filesystem::path& program,
                                      const std::vector<std::string>& arguments) = 0;
};

// The real Start_Program of the configurator, on the user-interface thread: while the program
// runs (up to the time-out) every window keeps painting but no window takes input (clicks, keys
// and close requests are dropped, not queued), and the wait cursor shows that an update runs.
// A program still running at the time-out is kept track of: no other program is started while
// it runs (Busy), and it is reaped as soon as it ends, so it never lingers as a zombie.
class BlockingProgramLauncher final : public ProgramLauncher {
public:
    explicit BlockingProgramLauncher(std::uint32_t timeoutMs = kStartProgramTimeoutMs);

    void setTimeoutMs(std::uint32_t timeoutMs) { timeoutMs_ = timeoutMs; }
    // Called right after a program has started, with its process id.
    void setStartedHook(std::function<void(pid_t)> hook) { startedHook_ = std::move(hook); }

    StartProgramResult launch(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments) override;

private:
    std::uint32_t timeoutMs_;
    std::function<void(pid_t)> startedHook_;
    // The program of the last launch while it may still run, and what it was.
    std::unique_ptr<ProgramRunner> outstanding_;
    std::filesystem::path outstandingProgram_;
    QTimer reaper_;
};

// True when `firmware` exists; otherwise says in an error box which file is missing and in which
// folder it belongs, so that no updater is started only to report it.
bool firmwareAvailable(Prompter& prompter, QWidget* parent, const std::filesystem::path& firmware);

// Launches and, when the program could not be started or an earlier update still runs, says so
// in an error box naming the program. True when the program was started.
bool launchUpdater(ProgramLauncher& launcher, Prompter& prompter, QWidget* parent,
                   const std::filesystem::path& program, const std::vector<std::string>& arguments);

// The external Ethernet updater, which takes no arguments but reads "Ethernet_Update.xml".
inline constexpr const char* kEthernetUpdaterProgram = "Ethernet_Update";

// Writes `document` as "Ethernet_Update.xml" into `appDir`, then starts the Ethernet updater
// there, which reads it. A document that cannot be written is reported in an error box and then
// nothing starts: the updater would run with an old or missing document.
bool launchEthernetUpdater(ProgramLauncher& launcher, Prompter& prompter, QWidget* parent,
                           const std::filesystem::path& appDir, const std::string& document);

}  // namespace weaver
