/*
 * Provides the pseudo-terminal and the loop that connects it to a SerialPeer. The loop sleeps in
 * ppoll, hands each chunk it reads to the peer and writes the answer back before it waits again.
 * Stop signals are blocked everywhere except inside that wait, so they cannot interrupt a command
 * halfway; their handler only sets a flag, which the loop tests. holdStopSignals() therefore has
 * to run before serve().
 */
#include "devsim/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace weaver::devsim {

namespace {

volatile sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

std::runtime_error systemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// Whatever the peer says must reach the updater; a reader that takes nothing for 2 s loses it.
bool writeAll(int descriptor, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + sent, bytes.size() - sent);
        if (written > 0) {
            // A write may take only part of the bytes; the next round goes on behind them.
            sent += static_cast<std::size_t>(written);
        } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The controller does not block, so a full buffer shows up as EAGAIN. Each wait for
            // room gets its own 2 s, which means that a slow reader that keeps reading loses
            // nothing.
            pollfd waiting{descriptor, POLLOUT, 0};
            if (::poll(&waiting, 1, 2000) <= 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
    // O_NOCTTY keeps the simulator from acquiring this terminal as its controlling one.
    controller_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (controller_ < 0) throw systemError("posix_openpt");
    if (::grantpt(controller_) != 0 || ::unlockpt(controller_) != 0) {
        // A destructor does not run when its constructor throws, so the descriptor is given back
        // here.
        close();
        throw systemError("cannot unlock the pseudo-terminal");
    }
    const char* name = ::ptsname(controller_);
    if (!name) {
        close();
        throw systemError("ptsname");
    }
    path_ = name;
    keptOpen_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keptOpen_ < 0) {
        close();
        throw systemError(path_);
    }
    // Without raw mode the terminal would echo input and translate carriage returns, which the
    // protocol uses as line ends. The controller is made non-blocking for writeAll() and for the
    // read in serve().
    termios settings{};
    ::tcgetattr(keptOpen_, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(keptOpen_, TCSANOW, &settings);
    ::fcntl(controller_, F_SETFL, ::fcntl(controller_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    close();
}

// May be called again, as the destructor does after serve() has closed a vanished port: the -1
// marks what is already closed. The path is kept.
void PseudoTerminal::close() {
    if (keptOpen_ >= 0) ::close(keptOpen_);
    if (controller_ >= 0) ::close(controller_);
    keptOpen_ = -1;
    controller_ = -1;
}

void holdStopSignals() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int serve(SerialPeer& peer, PseudoTerminal& terminal, const std::function<void()>& portClosed,
          const std::function<void(const std::string&)>& log) {
    sigset_t whileWaiting;
    // With a null set this only reads the current mask. The copy differs from it in letting the
    // two stop signals through.
    sigprocmask(SIG_SETMASK, nullptr, &whileWaiting);
    sigdelset(&whileWaiting, SIGTERM);
    sigdelset(&whileWaiting, SIGINT);

    char buffer[4096];
    while (!stopRequested) {
        pollfd waiting{terminal.controller(), POLLIN, 0};
        // With the port closed, ppoll watches no descriptor and has no time limit, so only a
        // signal ends the wait.
        const nfds_t count = terminal.isOpen() ? 1 : 0;
        // Changes the mask and starts waiting in one step, so a signal that arrives just after the
        // loop test is not missed.
        const int ready = ::ppoll(&waiting, count, nullptr, &whileWaiting);
        if (ready < 0) {
            if (errno == EINTR) continue;
            log(std::string("waiting for the terminal failed: ") + std::strerror(errno));
            return 1;
        }
        if (count == 0 || !(waiting.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t received = ::read(terminal.controller(), buffer, sizeof buffer);
        if (received < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (received <= 0) {
            log(std::string("reading the terminal failed: ") + std::strerror(errno));
            return 1;
        }
        const std::string answer =
            peer.receive(std::string_view(buffer, static_cast<std::size_t>(received)));
        if (!answer.empty() && !writeAll(terminal.controller(), answer)) {
            log("an answer could not be written: nobody reads the port");
        }
        // Checked after writing, so answers to commands taken before the device vanished still go
        // out. The closed terminal keeps the loop from getting here again, so portClosed runs
        // once.
        if (peer.portGone()) {
            terminal.close();
            portClosed();
        }
    }
    return 0;
}

}  // namespace weaver::devsim
