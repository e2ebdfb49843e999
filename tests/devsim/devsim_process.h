#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace weaver::devsim::testing {

// The real weaver-devsim program (the one this build made) run as a ChildProcess, its standard
// output logged to a file of its own and read back line by line. Every wait is bounded, so a
// broken simulator fails a test instead of hanging it; a child still running when the object
// goes is stopped.
class DevsimProcess {
public:
    explicit DevsimProcess(const std::vector<std::string>& arguments);

    // The first line of output: the pseudo-terminal's path (empty if none came within 5 s).
    const std::string& terminalPath() const { return terminalPath_; }
    // Waits up to `timeout` for an output line containing `text`; the lines up to the first such
    // line are then seen.
    bool waitForLine(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Every output line seen so far, the first one included.
    const std::vector<std::string>& lines() const { return lines_; }
    bool running() { return process_.running(); }
    // Sends SIGTERM and returns the exit status (-1 when it did not exit normally within 5 s);
    // every line it printed is seen afterwards.
    int stop();

private:
    using Clock = std::chrono::steady_clock;

    // Sees the next complete output line, waiting for it until `deadline` or the child's end.
    bool readLine(Clock::time_point deadline);
    // Takes what the log gained since the last read; false when it gained nothing.
    bool readMore();

    weaver::testing::TempDir folder_;  // outlives the child that writes into it
    std::filesystem::path log_;
    weaver::testing::ChildProcess process_;
    std::size_t logRead_ = 0;
    std::string pending_;
    std::vector<std::string> lines_;
    std::string terminalPath_;
};

// Runs weaver-devsim to its end (at most 5 s); returns the exit status (-1 when it did not exit
// normally) and appends its standard error to `errorOutput`.
int runDevsim(const std::vector<std::string>& arguments, std::string& errorOutput);

std::string devsimProgram();

}  // namespace weaver::devsim::testing
