#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace weaver::testing {

// A program run by a test or a benchmark: started with its standard output and error in files,
// stopped (SIGTERM, then SIGKILL) when the object goes, so that nothing is left running behind a
// test.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::filesystem::path& output,
                 const std::filesystem::path& errors);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status once the program has ended within `seconds`; nullopt when it is still
    // running then (it keeps running) or ended by a signal.
    std::optional<int> waitForExit(int seconds);
    // True until the program has ended (it is reaped then, its status kept).
    bool running();
    // Sends SIGTERM and reaps; the exit status or nullopt.
    std::optional<int> stop();

private:
    int pid_ = -1;
    std::optional<int> status_;
};

// The first line of `file` once it is there (within `seconds`), else nullopt.
std::optional<std::string> firstLineOf(const std::filesystem::path& file, int seconds);

// The folder of the programs under test: $WEAVER_BIN_DIR, else the build's bin folder.
std::filesystem::path programFolder();

}  // namespace weaver::testing
