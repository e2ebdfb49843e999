#pragma once

#include <functional>
#include <string>

#include "common/clock.h"

namespace weaver {

// ICMP echo to one address at a time. The seam behind Send_Ping, so tests can stand in for a
// device that answers or not.
class Pinger {
public:
    virtual ~Pinger() = default;
    // Sends one echo request to the dotted IPv4 `address`. Empty text on success, otherwise why
    // it could not be sent (an address that is not a dotted IPv4 address is never looked up).
    virtual std::string send(const std::string& address) = 0;
    // True once the reply to the last request has come back with its data; never blocks.
    virtual bool answered() = 0;
};

inline constexpr std::uint32_t kPingReplyTimeoutMs = 400;
inline constexpr std::uint32_t kPingPollMs = 10;
// How long each launcher keeps pinging: the Ethernet form of the USB and Ethernet launcher, and
// the TCP launcher.
inline constexpr std::uint32_t kEthernetFormPingTotalMs = 5000;
inline constexpr std::uint32_t kTcpLauncherPingTotalMs = 10000;

enum class PingResult {
    Answered,     // the last request was answered
    NotAnswered,  // the last request went unanswered
    Failed,       // a request could not be sent
};

// Send_Ping: echo requests one after another, each awaited in 10 ms steps for up to 400 ms;
// stops after the second answered request or when `totalMs` have passed since the first. The
// result is the fate of the last request. `betweenPolls` runs at every step (the window stays
// responsive).
PingResult Send_Ping(Pinger& pinger, const std::string& address, std::uint32_t totalMs,
                     Clock& clock, const std::function<void()>& betweenPolls);

}  // namespace weaver
