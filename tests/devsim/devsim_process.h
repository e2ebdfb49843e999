#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace weaver::devsim::testing {

// The real weaver-devsim program (the one this build made) run as a child process, its standard
// output read line by line. Every wait is bounded, so a broken simulator fails a test instead of
// hanging it. The destructor kills a child that is still running.
class DevsimProcess {
public:
    explicit DevsimProcess(const std::vector<std::string>& arguments);
    ~DevsimProcess();
    DevsimProcess(const DevsimProcess&) = delete;
    DevsimProcess& operator=(const DevsimProcess&) = delete;

    // The first line of output: the pseudo-terminal's path (empty if none came within 5 s).
    const std::string& terminalPath() const { return terminalPath_; }
    // Waits up to `timeout` for an output line containing `text`.
    bool waitForLine(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Every output line seen so far, the first one included.
    const std::vector<std::string>& lines() const { return lines_; }
    bool running();
    // Sends SIGTERM and returns the exit status (-1 when it did not exit normally within 5 s).
    int stop();

private:
    bool readLine(std::chrono::milliseconds timeout);

    pid_t child_ = -1;
    int output_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    std::string terminalPath_;
    int exitStatus_ = -1;
};

// Runs weaver-devsim to its end (at most 5 s); returns the exit status and its standard error.
int runDevsim(const std::vector<std::string>& arguments, std::string& errorOutput);

std::string devsimProgram();

}  // namespace weaver::devsim::testing
