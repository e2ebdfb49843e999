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

std::string AdapterPort::settleCollection() {
    const std::uint64_t start = clock_.tickMs();
    int idlePolls = 0;
    std::size_t lastCount = 0;
    while (true) {
        std::size_t waiting = link_.queuedInput();
        if (waiting == 0) {
            ++idlePolls;
            clock_.sleepMs(kPollMs);
            waiting = link_.queuedInput();
        }
        const bool overTime = clock_.tickMs() - start >= kCollectionLimitMs;
        if (waiting > 0 && (waiting == lastCount || overTime)) {
            std::string text(std::min(waiting, kSettleCapacity), '\0');
            const std::size_t got =
                link_.read(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
            text.resize(got);
            return text;
        }
        if (idlePolls >= kIdlePollLimit || overTime) return {};
        if (waiting > 0) {
            lastCount = waiting;
            clock_.sleepMs(kPollMs);
        }
    }
}

std::string AdapterPort::quietCollection() {
    const std::uint64_t start = clock_.tickMs();
    std::string text;
    int idlePolls = 0;
    while (true) {
        const std::size_t waiting = link_.queuedInput();
        if (waiting == 0) {
            clock_.sleepMs(kPollMs);
            ++idlePolls;
        } else {
            const std::size_t room = kQuietCapacity - text.size();
            const std::size_t offset = text.size();
            text.resize(offset + std::min(waiting, room));
            const std::size_t got = link_.read(
                reinterpret_cast<std::uint8_t*>(text.data() + offset), text.size() - offset);
            text.resize(offset + got);
            clock_.sleepMs(kPollMs);
            idlePolls = 0;
        }
        if (!text.empty() && idlePolls > 1) return text;
        if (idlePolls > kIdlePollLimit) return text;
        // A full buffer or an endless stream ends the collection with what it holds.
        if (text.size() >= kQuietCapacity) return text;
        if (clock_.tickMs() - start >= kCollectionLimitMs) return text;
    }
}

}  // namespace weaver::can
