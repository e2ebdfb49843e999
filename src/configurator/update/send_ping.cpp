/*
 * Sends echo requests back to back, polling for each reply, and judges the device by the last one.
 * The two answers that end the loop early need not be consecutive.
 */
#include "configurator/update/send_ping.h"

namespace weaver {

PingResult Send_Ping(Pinger& pinger, const std::string& address, std::uint32_t totalMs,
                     Clock& clock, const std::function<void()>& betweenPolls) {
    const std::uint64_t first = clock.tickMs();
    int answers = 0;
    bool lastAnswered = false;
    for (;;) {
        if (!pinger.send(address).empty()) return PingResult::Failed;
        const std::uint64_t sent = clock.tickMs();
        lastAnswered = false;
        while (clock.tickMs() - sent < kPingReplyTimeoutMs) {
            if (betweenPolls) betweenPolls();
            clock.sleepMs(kPingPollMs);
            if (pinger.answered()) {
                lastAnswered = true;
                break;
            }
        }
        if (lastAnswered) ++answers;
        // The total is checked only between requests: with 5000 ms, one sent at 4900 ms may still
        // be awaited until about 5300 ms.
        if (answers >= 2 || clock.tickMs() - first >= totalMs) break;
    }
    return lastAnswered ? PingResult::Answered : PingResult::NotAnswered;
}

}  // namespace weaver
