#pragma once

#include <cstdint>
#include <string>

#include "configurator/update/send_ping.h"

namespace weaver {

// The real echo: an ICMP datagram socket where the system allows unprivileged ping, else a raw
// ICMP socket (which needs the right to open one). Requests carry kPayloadSize bytes; a reply
// counts only when it comes from the address pinged, answers the last request and carries the
// same data. Single-threaded; the socket is opened by the first send and closed with the object.
class IcmpPinger final : public Pinger {
public:
    static constexpr std::size_t kPayloadSize = 1024;

    IcmpPinger();
    ~IcmpPinger() override;
    IcmpPinger(const IcmpPinger&) = delete;
    IcmpPinger& operator=(const IcmpPinger&) = delete;

    std::string send(const std::string& address) override;
    bool answered() override;

private:
    std::string openSocket();

    int socket_ = -1;
    bool raw_ = false;  // raw sockets see IP headers and every ICMP message of the host
    std::uint16_t identifier_;
    std::uint16_t sequence_ = 0;
    std::uint32_t target_ = 0;  // network byte order
    bool awaiting_ = false;
};

}  // namespace weaver
