#pragma once

#include "common/serial_link.h"

namespace weaver {

// SerialLink over a termios file descriptor; works on serial ports and pseudo-terminals.
class PosixSerialLink final : public SerialLink {
public:
    PosixSerialLink() = default;
    ~PosixSerialLink() override;
    PosixSerialLink(const PosixSerialLink&) = delete;
    PosixSerialLink& operator=(const PosixSerialLink&) = delete;

    bool open(const std::string& port, const SerialSettings& settings) override;
    void close() override;
    bool isOpen() const override { return descriptor_ >= 0; }
    void discardQueues() override;
    std::size_t queuedInput() override;
    // Waits on the port with poll(); `clock` is used only while the port is closed.
    bool waitForInput(std::uint32_t timeoutMs, Clock& clock) override;
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    bool write(const std::uint8_t* data, std::size_t size) override;
    std::string lastError() const override { return lastError_; }
    using SerialLink::write;

private:
    int descriptor_ = -1;
    std::uint32_t writeTimeoutMs_ = 1000;
    std::string lastError_;
};

}  // namespace weaver
