/*
 * Starts a child process and polls it until it ends or the time is up. Start_Program works through
 * the ProgramRunner interface and the given clock, while PosixProgramRunner does the spawning and
 * reaping.
 */
#include "configurator/update/start_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace weaver {

std::string PosixProgramRunner::start(const std::filesystem::path& program,
                                      const std::vector<std::string>& arguments) {
    const std::string path = program.string();
    std::vector<char*> argv;
    // The first entry is the program's own path, by convention. The pointers refer to strings that
    // outlive the call, and the list must end in a null pointer.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // posix_spawn reports a program that cannot be executed (missing, not executable) here.
    const int error = posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        pid_ = -1;
        // posix_spawn returns its error number instead of setting errno.
        return std::strerror(error);
    }
    running_ = true;
    return {};
}

bool PosixProgramRunner::running() {
    if (!running_) return false;
    int status = 0;
    // Returns 0 while the child runs. The call that finds it ended also reaps it, after which the
    // system may reuse the id, so running_ prevents asking again.
    const pid_t answer = waitpid(pid_, &status, WNOHANG);
    if (answer == 0) return true;
    // An interrupted call tells nothing about the child, so the next poll decides. Other errors
    // count as ended.
    if (answer < 0 && errno == EINTR) return true;
    running_ = false;
    return false;
}

StartProgramResult Start_Program(ProgramRunner& runner, const std::filesystem::path& NomeSW,
                                 const std::vector<std::string>& Parameter,
                                 const ProgramWait& wait) {
    const std::uint64_t start = wait.clock.tickMs();
    if (std::string error = runner.start(NomeSW, Parameter); !error.empty()) {
        return {ProgramEnd::NotStarted, std::move(error)};
    }
    while (runner.running()) {
        // Checked after running(), so a program that ended during the last sleep is reported as
        // Ended even when the time is up.
        if (wait.clock.tickMs() - start >= wait.timeoutMs) return {ProgramEnd::TimedOut, {}};
        if (wait.betweenPolls) wait.betweenPolls();
        wait.clock.sleepMs(kStartProgramPollMs);
    }
    return {ProgramEnd::Ended, {}};
}

}  // namespace weaver
