#include "can_updater/adapter_port.h"

#include <algorithm>

#include "can_updater/boot_protocol.h"

namespace weaver::can {

namespace {

constexpr std::uint32_t kPollMs = 10;
constexpr std::uint32_t kFramePauseMs = 10;
constexpr std::uint32_t kOpenDelayMs = 200;
constexpr std::uint32_t kAdapterBitRate = 3000000;
constexpr std::uint32_t kWriteTimeoutMs = 2000;

// The text up to the end of its last line.
std::string_view wholeLines(std::string_view text) {
    const std::size_t end = text.find_last_of("\r\n");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

bool AdapterPort::open(const std::string& port) {
    clock_.sleepMs(kOpenDelayMs);
    SerialSettings settings;
    settings.baudRate = kAdapterBitRate;
    settings.writeTimeoutMs = kWriteTimeoutMs;
    return link_.open(port, settings);
}

void AdapterPort::close() {
    link_.close();
}

// Only the input is dropped here: purging the output queue could throw away our own previous
// lines before the adapter has taken them (a pseudo-terminal does exactly that).
void AdapterPort::discardInput() {
    std::uint8_t scratch[256];
    while (link_.queuedInput() > 0) {
        if (link_.read(scratch, sizeof scratch) == 0) break;
    }
}

bool AdapterPort::sendCommandLine(std::string_view text) {
    discardInput();
    return link_.write(commandLine(text));
}

bool AdapterPort::writeFrame(std::uint32_t identifier, const Payload& payload) {
    return link_.write(frameLine(identifier, payload));
}

bool AdapterPort::sendCommandText(std::string_view text) {
    const std::vector<Frame> frames = commandFrames(text);
    discardInput();
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        if (!writeFrame(frames[i].identifier, frames[i].payload)) return false;
        clock_.sleepMs(kFramePauseMs);
    }
    clock_.sleepMs(kFramePauseMs);
    discardInput();
    return writeFrame(frames.back().identifier, frames.back().payload);
}

// Waits on the link in 10 ms steps. A full buffer, or an endless stream after
// kCollectionLimitMs, ends the collection with what it holds.
std::string AdapterPort::collect(std::size_t capacity, const AnswerComplete& complete,
                                 int silentStepsAfterText, int idleStepLimit) {
    const std::uint64_t start = clock_.tickMs();
    std::string text;
    int idleSteps = 0;
    while (text.size() < capacity && clock_.tickMs() - start < kCollectionLimitMs) {
        std::size_t got = 0;
        if (link_.waitForInput(kPollMs, clock_)) {
            const std::size_t offset = text.size();
            text.resize(capacity);
            got = link_.read(reinterpret_cast<std::uint8_t*>(text.data() + offset),
                             capacity - offset);
            text.resize(offset + got);
        }
        if (got > 0) {
            idleSteps = 0;
            if (complete && complete(wholeLines(text))) break;
            continue;
        }
        ++idleSteps;
        if (idleSteps >= (text.empty() ? idleStepLimit : silentStepsAfterText)) break;
    }
    return text;
}

std::string AdapterPort::settleCollection(const AnswerComplete& complete) {
    return collect(kSettleCapacity, complete, 1, kIdlePollLimit);
}

std::string AdapterPort::quietCollection(const AnswerComplete& complete) {
    return collect(kQuietCapacity, complete, 2, kIdlePollLimit + 1);
}

}  // namespace weaver::can
