#include "devsim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

extern char** environ;

namespace weaver::devsim::testing {

namespace {

using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& arguments, int outputPipe, int errorPipe) {
    const std::string program = devsimProgram();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputPipe, STDOUT_FILENO);
    if (errorPipe >= 0) posix_spawn_file_actions_adddup2(&actions, errorPipe, STDERR_FILENO);
    pid_t child = -1;
    const int failed =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + program);
    return child;
}

// Waits for the child's exit up to `timeout`; returns its exit status, or -1.
int waitForExit(pid_t child, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (Clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

std::string devsimProgram() {
    return WEAVER_DEVSIM_PROGRAM;
}

DevsimProcess::DevsimProcess(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    child_ = spawn(arguments, pipeEnds[1], -1);
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
    if (readLine(std::chrono::seconds(5))) terminalPath_ = lines_.front();
}

DevsimProcess::~DevsimProcess() {
    if (child_ > 0 && exitStatus_ < 0 && waitpid(child_, nullptr, WNOHANG) == 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

bool DevsimProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            lines_.push_back(pending_.substr(0, end));
            pending_.erase(0, end + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{output_, POLLIN, 0};
        if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[4096];
        const ssize_t received = read(output_, buffer, sizeof buffer);
        if (received <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(received));
    }
}

bool DevsimProcess::waitForLine(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::size_t checked = 0;
    while (true) {
        for (; checked < lines_.size(); ++checked) {
            if (lines_[checked].find(text) != std::string::npos) return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !readLine(left)) return false;
    }
}

bool DevsimProcess::running() {
    return exitStatus_ < 0 && waitpid(child_, nullptr, WNOHANG) == 0;
}

int DevsimProcess::stop() {
    kill(child_, SIGTERM);
    exitStatus_ = waitForExit(child_, std::chrono::seconds(5));
    while (readLine(std::chrono::milliseconds(0))) {
    }
    return exitStatus_;
}

int runDevsim(const std::vector<std::string>& arguments, std::string& errorOutput) {
    int outputEnds[2], errorEnds[2];
    if (pipe2(outputEnds, O_CLOEXEC) != 0 || pipe2(errorEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = spawn(arguments, outputEnds[1], errorEnds[1]);
    close(outputEnds[1]);
    close(errorEnds[1]);
    const int status = waitForExit(child, std::chrono::seconds(5));
    if (status < 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    char buffer[4096];
    ssize_t received;
    while ((received = read(errorEnds[0], buffer, sizeof buffer)) > 0)
        errorOutput.append(buffer, static_cast<std::size_t>(received));
    close(outputEnds[0]);
    close(errorEnds[0]);
    return status;
}

}  // namespace weaver::devsim::testing
