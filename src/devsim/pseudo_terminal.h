#pragma once

#include <functional>
#include <string>

#include "devsim/serial_peer.h"

namespace weaver::devsim {

// A pseudo-terminal whose far end (the path an updater opens) is in raw mode. The simulator
// keeps that far end open itself, so an updater may close and reopen the port (as around the
// enter-boot command) without the terminal hanging up or losing its settings.
class PseudoTerminal {
public:
    // Throws std::runtime_error when the system has no pseudo-terminal to give.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& path() const { return path_; }
    int controller() const { return controller_; }
    bool isOpen() const { return controller_ >= 0; }
    // Makes the path disappear; whoever has it open reads end of file or an error from then on.
    void close();

private:
    int controller_ = -1;
    int keptOpen_ = -1;
    std::string path_;
};

// Blocks SIGTERM and SIGINT so that only serve() sees them; call before any thread starts.
void holdStopSignals();

// Passes what arrives on `terminal` to `peer` and writes back its answers, until SIGTERM or
// SIGINT. When the peer's port is gone the terminal is closed and `portClosed` called; serving
// then only waits for the signal. Returns 0 when stopped by a signal, 1 on a terminal failure.
int serve(SerialPeer& peer, PseudoTerminal& terminal, const std::function<void()>& portClosed,
          const std::function<void(const std::string&)>& log);

}  // namespace weaver::devsim
