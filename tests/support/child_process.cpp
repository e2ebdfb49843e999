/*
 * Starts a program with fork and exec and follows it by polling. Everything turns on status_: it
 * is empty until the child is reaped, and from then on the methods answer from it and neither wait
 * for nor signal a pid that the system may give to another process. waitForExit() polls through
 * running(), and stop() relies on waitForExit() before it kills by force.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace weaver::testing {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// An exit with 3 gives 3, an end by SIGTERM gives nullopt.
std::optional<int> exitStatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return std::nullopt;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& output,
                           const std::filesystem::path& errors) {
    // argv points into these texts, so the vector must be complete before the pointers are taken:
    // growing it could move them.
    std::vector<std::string> argumentTexts{program.string()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(argumentTexts.size() + 1);
    for (std::string& text : argumentTexts) argv.push_back(text.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The parent sees a failed start only as exit status 127, here as after a failed execv.
        if (out < 0 || err < 0) ::_exit(127);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        for (const std::string& setting : environment) {
            // Splits at the first equals sign: A=b=c sets A to b=c.
            const std::size_t equals = setting.find('=');
            ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) stop();
}

std::optional<int> ChildProcess::waitForExit(int seconds) {
    if (status_) return exitStatusOf(*status_);
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    // With 0 seconds the loop is never entered, so a child that has ended but is not yet reaped
    // gives nullopt.
    while (Clock::now() < deadline) {
        if (!running()) return exitStatusOf(*status_);
        std::this_thread::sleep_for(kPollInterval);
    }
    return std::nullopt;
}

bool ChildProcess::running() {
    if (status_) return false;
    int status = 0;
    // waitpid returns 0 while the child runs and its pid just once, when it reaps it, so the
    // status has to be kept then.
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    status_ = status;
    return false;
}

std::optional<int> ChildProcess::stop() {
    if (status_) return exitStatusOf(*status_);
    ::kill(pid_, SIGTERM);
    if (auto status = waitForExit(5)) return status;
    // waitForExit() gives nullopt both for a timeout and for an end by signal. A status means the
    // child is already reaped and must not be signalled again.
    if (status_) return std::nullopt;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = status;
    return std::nullopt;
}

std::optional<std::string> firstLineOf(const std::filesystem::path& file, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        std::ifstream in(file);
        std::string line;
        // A line without its newline may still be in the middle of being written, so the file is
        // opened afresh in the next round.
        if (std::getline(in, line) && !in.eof()) return line;
        std::this_thread::sleep_for(kPollInterval);
    }
    return std::nullopt;
}

std::filesystem::path programFolder() {
    // A variable set to an empty text counts as unset.
    if (const char* folder = std::getenv("WEAVER_BIN_DIR"); folder && *folder) return folder;
    // tests and programs are built side by side: build/tests and build/bin
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

}  // namespace weaver::testing
