/*
 * Sends an ICMP echo request and recognises its reply without blocking. A call to send opens the
 * socket if needed, numbers and transmits a new request and sets awaiting_; the caller then polls
 * answered, which reads whatever has arrived and returns true once the matching reply is found.
 * Only the latest request counts, since each send changes the target and the sequence number that
 * answered compares with.
 */
#include "configurator/update/icmp_pinger.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace weaver {

namespace {

constexpr std::size_t kIcmpHeaderSize = 8;

// Adds the data as big-endian 16-bit words, with an odd last byte as the high half of a word,
// folds the carries back in and inverts. A sum of 0x1FFFE folds to 0xFFFF and gives 0.
std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += (data[i] << 8) | data[i + 1];
    if (size % 2) sum += data[size - 1] << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// Repeats A to Z: index 25 gives Z and index 26 gives A again. Both send and answered use it, so
// the reply can be checked without keeping the packet.
std::uint8_t payloadByte(std::size_t index) {
    return static_cast<std::uint8_t>('A' + index % 26);
}

}  // namespace

IcmpPinger::IcmpPinger() : identifier_(static_cast<std::uint16_t>(getpid())) {}

IcmpPinger::~IcmpPinger() {
    if (socket_ >= 0) ::close(socket_);
}

std::string IcmpPinger::openSocket() {
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (socket_ >= 0) return {};
    socket_ = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (socket_ >= 0) {
        raw_ = true;
        return {};
    }
    return std::string("cannot open an ICMP socket: ") + std::strerror(errno);
}

std::string IcmpPinger::send(const std::string& address) {
    // Cleared first, so after any failure below answered reports false instead of waiting for the
    // previous request.
    awaiting_ = false;
    in_addr target{};
    if (inet_pton(AF_INET, address.c_str(), &target) != 1) {
        return "\"" + address + "\" is not an IPv4 address";
    }
    if (socket_ < 0) {
        if (std::string error = openSocket(); !error.empty()) return error;
    }
    target_ = target.s_addr;
    ++sequence_;

    std::vector<std::uint8_t> packet(kIcmpHeaderSize + kPayloadSize, 0);
    packet[0] = ICMP_ECHO;
    packet[4] = static_cast<std::uint8_t>(identifier_ >> 8);
    packet[5] = static_cast<std::uint8_t>(identifier_);
    packet[6] = static_cast<std::uint8_t>(sequence_ >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence_);
    for (std::size_t i = 0; i < kPayloadSize; ++i) packet[kIcmpHeaderSize + i] = payloadByte(i);
    // Computed while bytes 2 and 3 are still zero, as the checksum covers its own field; it must
    // come after all other bytes are set.
    const std::uint16_t checksum = internetChecksum(packet.data(), packet.size());
    packet[2] = static_cast<std::uint8_t>(checksum >> 8);
    packet[3] = static_cast<std::uint8_t>(checksum);

    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr = target;
    if (::sendto(socket_, packet.data(), packet.size(), 0,
                 reinterpret_cast<const sockaddr*>(&destination), sizeof destination) < 0) {
        return std::string("cannot send to ") + address + ": " + std::strerror(errno);
    }
    awaiting_ = true;
    return {};
}

bool IcmpPinger::answered() {
    if (!awaiting_) return false;
    std::array<std::uint8_t, 65536> buffer;
    // Drains the queue: a packet that does not match is dropped and the next one is read, until a
    // match or an empty socket.
    for (;;) {
        sockaddr_in source{};
        socklen_t sourceSize = sizeof source;
        const ssize_t received = ::recvfrom(socket_, buffer.data(), buffer.size(), 0,
                                            reinterpret_cast<sockaddr*>(&source), &sourceSize);
        if (received < 0) return false;  // nothing more waiting (or the socket failed)
        if (source.sin_addr.s_addr != target_) continue;
        std::size_t offset = 0;
        if (raw_) {
            if (received < 20) continue;
            // The low four bits hold the IP header length in 32-bit words: 0x45 gives 5 * 4 = 20
            // bytes.
            offset = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
        }
        const std::size_t size = static_cast<std::size_t>(received);
        // Requires the exact length, 1032 bytes or 1052 behind a 20-byte IP header, which also
        // keeps the reads below within the received data.
        if (size != offset + kIcmpHeaderSize + kPayloadSize) continue;
        const std::uint8_t* icmp = buffer.data() + offset;
        if (icmp[0] != ICMP_ECHOREPLY) continue;
        // A datagram socket's identifier is chosen by the system; only raw replies carry ours.
        if (raw_ && ((icmp[4] << 8) | icmp[5]) != identifier_) continue;
        if (((icmp[6] << 8) | icmp[7]) != sequence_) continue;
        bool sameData = true;
        for (std::size_t i = 0; i < kPayloadSize && sameData; ++i) {
            sameData = icmp[kIcmpHeaderSize + i] == payloadByte(i);
        }
        if (!sameData) continue;
        // A duplicate of the same reply is not reported a second time.
        awaiting_ = false;
        return true;
    }
}

}  // namespace weaver
