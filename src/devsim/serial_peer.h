#pragma once

#include <string>
#include <string_view>

namespace weaver::devsim {

// What sits at the far end of the simulator's pseudo-terminal: bytes in, bytes out, no I/O of its
// own, so that a test can drive it without a terminal.
class SerialPeer {
public:
    virtual ~SerialPeer() = default;
    // The bytes an updater wrote, in any chunking; returns what the peer sends back at once.
    virtual std::string receive(std::string_view bytes) = 0;
    // True once the port itself has gone (the USB device vanished); the server then closes it.
    virtual bool portGone() const = 0;
};

}  // namespace weaver::devsim
