#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "can_updater/adapter_codec.h"
#include "common/clock.h"
#include "common/serial_link.h"

namespace weaver::can {

// The adapter as a serial port: opening with its fixed settings, sending lines, and collecting
// what it reports. Used by one thread at a time (the window's for the device search, the
// worker's for memory operations); the link and clock belong to the caller.
class AdapterPort {
public:
    // Receive buffer sizes: the boot check and command answers.
    static constexpr std::size_t kSettleCapacity = 2556;
    static constexpr std::size_t kQuietCapacity = 10000;
    // A collection waits in steps of 10 ms and gives up after this many steps without input
    // (about 11 s).
    static constexpr int kIdlePollLimit = 1100;
    // No collection runs longer than this, even while text keeps arriving.
    static constexpr std::uint64_t kCollectionLimitMs = 12000;

    AdapterPort(SerialLink& link, Clock& clock) : link_(link), clock_(clock) {}

    // Waits 200 ms, then opens `port` at 3,000,000 bit/s, 8N1, with a 2000 ms write time-out.
    // False when it cannot be opened.
    bool open(const std::string& port);
    void close();
    bool isOpen() const { return link_.isOpen(); }

    // One command line (text + CR LF) after dropping whatever the adapter said before.
    bool sendCommandLine(std::string_view text);
    // A command text cut into frame lines, each followed by 10 ms, and its end frame; the
    // input is dropped before the first frame and again before the end frame.
    bool sendCommandText(std::string_view text);

    // Tells whether the answer collected so far is whole by its grammar (boot_protocol.h). It is
    // shown whole lines only, so no report is judged on a part of its line.
    using AnswerComplete = std::function<bool(std::string_view)>;

    // Takes input until it is `complete`, or else until one 10 ms step brings nothing more (at
    // most kSettleCapacity bytes); empty when nothing came.
    std::string settleCollection(const AnswerComplete& complete = {});
    // Takes input until it is `complete`, or else until two 10 ms steps in a row bring nothing
    // more (at most kQuietCapacity bytes).
    std::string quietCollection(const AnswerComplete& complete = {});

    Clock& clock() { return clock_; }

private:
    void discardInput();
    std::string collect(std::size_t capacity, const AnswerComplete& complete,
                        int silentStepsAfterText, int idleStepLimit);
    bool writeFrame(std::uint32_t identifier, const Payload& payload);

    SerialLink& link_;
    Clock& clock_;
};

}  // namespace weaver::can
