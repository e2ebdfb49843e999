#include "configurator/update/icmp_pinger.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/support/fake_clock.h"

namespace weaver {
namespace {

// Polls `pinger` for its reply for up to `limit` of real time.
bool answeredWithin(IcmpPinger& pinger, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (pinger.answered()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(IcmpPinger, LoopbackAnswersEveryRequest) {
    IcmpPinger pinger;
    for (int request = 0; request < 3; ++request) {
        const std::string error = pinger.send("127.0.0.1");
        if (!error.empty()) GTEST_SKIP() << error;  // no ICMP socket allowed here
        EXPECT_TRUE(answeredWithin(pinger, std::chrono::seconds(2))) << "request " << request;
        EXPECT_FALSE(pinger.answered()) << "one reply counted twice";
    }
}

TEST(IcmpPinger, AddressesThatAreNotDottedIPv4AreNeverLookedUp) {
    IcmpPinger pinger;
    EXPECT_EQ(pinger.send("device.local"), "\"device.local\" is not an IPv4 address");
    EXPECT_EQ(pinger.send("192.168.2.256"), "\"192.168.2.256\" is not an IPv4 address");
    EXPECT_FALSE(pinger.answered());
}

// In a network namespace of its own: loopback up, 10.77.0.0/24 routed into loopback, where
// nothing owns 10.77.0.9, so requests to it vanish. Exit status 0 when the pinger saw an answer
// from 127.0.0.1 and none from 10.77.0.9; 77 when the namespace cannot be made.
int pingInsideNamespace() {
    if (unshare(CLONE_NEWNET) != 0) return 77;
    const int control = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    if (ioctl(control, SIOCGIFFLAGS, &loopback) != 0) return 77;
    loopback.ifr_flags |= IFF_UP;
    if (ioctl(control, SIOCSIFFLAGS, &loopback) != 0) return 77;
    if (std::system("ip route add 10.77.0.0/24 dev lo 2>/dev/null") != 0) return 77;

    IcmpPinger pinger;
    if (!pinger.send("10.77.0.9").empty()) return 3;
    if (answeredWithin(pinger, std::chrono::milliseconds(400))) return 4;
    if (!pinger.send("127.0.0.1").empty()) return 5;
    if (!answeredWithin(pinger, std::chrono::seconds(2))) return 6;

    // The whole check on a device that never answers: not found, after 5 s of fake time.
    testing::FakeClock clock;
    return Send_Ping(pinger, "10.77.0.9", kEthernetFormPingTotalMs, clock, {}) ==
                   PingResult::NotAnswered
               ? 0
               : 7;
}

TEST(IcmpPinger, UnansweringDeviceInAPrivateNetwork) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(pingInsideNamespace());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private network namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace weaver
