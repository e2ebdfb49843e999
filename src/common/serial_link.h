#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/clock.h"

namespace weaver {

enum class Parity { None, Odd, Even };

struct SerialSettings {
    std::uint32_t baudRate = 115200;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1;
    bool raiseDtr = true;
    // A write that the driver cannot complete within this fails.
    std::uint32_t writeTimeoutMs = 1000;
};

// A byte link to a device: a serial port, a pseudo-terminal, or a test's fake device.
// Not bound to a thread: a window thread and a worker thread may use it at non-overlapping times.
// read() never blocks; callers wait for input with waitForInput.
class SerialLink {
public:
    virtual ~SerialLink() = default;

    // `port` is a device name ("ttyUSB0", "COM3") or an absolute path (see portDevicePath).
    // Only a terminal is opened, and only when no other program holds it; the port is then
    // held exclusively until close(), with flow control off. Returns false, with lastError()
    // set, when the port cannot be opened.
    virtual bool open(const std::string& port, const SerialSettings& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Drops whatever waits in the input and output queues.
    virtual void discardQueues() = 0;
    // Bytes received and not yet read.
    virtual std::size_t queuedInput() = 0;
    // Returns as soon as input is queued, or once `timeoutMs` have passed; true when input is
    // queued. A link that can wait on the port itself returns when the first byte arrives, and
    // at once when the port is gone. This fallback looks, and else sleeps `timeoutMs` on `clock`
    // and looks again, so a test's fake link and clock run the waits in no time.
    virtual bool waitForInput(std::uint32_t timeoutMs, Clock& clock) {
        if (queuedInput() > 0) return true;
        clock.sleepMs(timeoutMs);
        return queuedInput() > 0;
    }
    // Copies at most `capacity` received bytes into `buffer`; returns how many.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t capacity) = 0;
    // Sends all `size` bytes; false when the link failed.
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
    virtual std::string lastError() const = 0;

    bool write(const std::string& text) {
        return write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
};

// The path at which a port is opened: an absolute path stays as it is (the simulator's
// pseudo-terminals); a bare device name is looked up in /dev, or as "\\.\" + name on Windows.
std::string portDevicePath(const std::string& port);

}  // namespace weaver
