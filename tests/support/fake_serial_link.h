/*
 * Replaces a serial port with a byte queue in memory. write() calls onWrite before it returns, so
 * answers queued there with deliver() are ready for the caller's next read(), with no thread or
 * waiting involved. Closing and opening leave the queue as it is; only read() and discardQueues()
 * take bytes out.
 */
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/serial_link.h"

namespace weaver::testing {

// A SerialLink whose far end is a test's device model: every write is handed to `onWrite`, which
// may queue answers with `deliver`. Everything written is kept in `written` for byte checks.
class FakeSerialLink final : public SerialLink {
public:
    std::function<void(const std::string& bytes, FakeSerialLink& link)> onWrite;
    std::vector<std::string> written;
    std::vector<std::string> openedPorts;
    bool refuseOpen = false;

    void deliver(const std::string& bytes) {
        input_.insert(input_.end(), bytes.begin(), bytes.end());
    }

    bool open(const std::string& port, const SerialSettings& settings) override {
        settings_ = settings;
        // Refused attempts are recorded too.
        openedPorts.push_back(port);
        if (refuseOpen) return false;
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void discardQueues() override { input_.clear(); }
    std::size_t queuedInput() override { return input_.size(); }
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
        std::size_t count = 0;
        // Returns at once with what is there, 0 for an empty queue: with 5 bytes queued and room
        // for 3, it takes 3 and leaves 2.
        while (count < capacity && !input_.empty()) {
            buffer[count++] = static_cast<std::uint8_t>(input_.front());
            input_.pop_front();
        }
        return count;
    }
    bool write(const std::uint8_t* data, std::size_t size) override {
        // A write to a closed link is neither recorded nor handed on.
        if (!open_) return false;
        std::string bytes(reinterpret_cast<const char*>(data), size);
        written.push_back(bytes);
        // Comes after the recording, so the handler finds these bytes as the last entry of
        // `written`.
        if (onWrite) onWrite(bytes, *this);
        return true;
    }
    std::string lastError() const override { return refuseOpen ? "refused by the test" : ""; }
    using SerialLink::write;

    const SerialSettings& settings() const { return settings_; }

private:
    std::deque<char> input_;
    SerialSettings settings_;
    bool open_ = false;
};

}  // namespace weaver::testing
