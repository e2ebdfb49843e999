#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/clock.h"

namespace weaver {

// One started program. The seam behind Start_Program, so tests can stand in for processes.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Starts `program` with `arguments` as its argument vector (never through a shell). Empty text
    // on success, otherwise why it could not be started.
    virtual std::string start(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments) = 0;
    // Whether the started program still runs; never blocks.
    virtual bool running() = 0;
};

// A child process of ours. A program that still runs when the runner goes away is left running
// on its own, never killed.
class PosixProgramRunner final : public ProgramRunner {
public:
    std::string start(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) override;
    bool running() override;
    // The child's process id; -1 before a successful start.
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

inline constexpr std::uint32_t kStartProgramPollMs = 10;
inline constexpr std::uint32_t kStartProgramTimeoutMs = 150000;

struct ProgramWait {
    Clock& clock;
    std::uint32_t timeoutMs = kStartProgramTimeoutMs;  // counted from the start
    std::function<void()> betweenPolls;                // e.g. to keep the windows painted
};

enum class ProgramEnd {
    Ended,
    TimedOut,
    NotStarted,
    Busy,  // the program started before still runs: nothing was started
};

struct StartProgramResult {
    ProgramEnd end;
    std::string error;  // why it could not be started, with NotStarted; the program that still
                        // runs, with Busy
};

// Start_Program: starts `NomeSW` with the argument vector `Parameter` and waits, polling every
// 10 ms, until it ends or `wait.timeoutMs` have passed; a program still running then keeps
// running. A program that cannot be started returns at once. Nothing is done with the exit
// status.
StartProgramResult Start_Program(ProgramRunner& runner, const std::filesystem::path& NomeSW,
                                 const std::vector<std::string>& Parameter,
                                 const ProgramWait& wait);

}  // namespace weaver
