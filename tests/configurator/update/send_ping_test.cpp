#include "configurator/update/send_ping.h"

#include <gtest/gtest.h>

#include <deque>

#include "tests/support/fake_clock.h"

namespace weaver {
namespace {

// A device whose answer to each request is scripted: the number of 10 ms polls after which the
// reply arrives, or -1 for none. Requests beyond the script go unanswered.
class ScriptedPinger final : public Pinger {
public:
    ScriptedPinger(std::deque<int> replies, std::string sendError = {})
        : replies_(std::move(replies)), sendError_(std::move(sendError)) {}

    std::string send(const std::string& address) override {
        addresses.push_back(address);
        if (!sendError_.empty()) return sendError_;
        pollsLeft_ = replies_.empty() ? -1 : replies_.front();
        if (!replies_.empty()) replies_.pop_front();
        return {};
    }
    bool answered() override { return pollsLeft_ >= 0 && pollsLeft_-- == 0; }

    std::vector<std::string> addresses;

private:
    std::deque<int> replies_;
    std::string sendError_;
    int pollsLeft_ = -1;
};

TEST(SendPing, StopsAfterTheSecondAnswer) {
    testing::FakeClock clock;
    ScriptedPinger device({0, -1, 3});
    int polls = 0;
    EXPECT_EQ(Send_Ping(device, "192.168.2.205", kEthernetFormPingTotalMs, clock, [&] { ++polls; }),
              PingResult::Answered);
    EXPECT_EQ(device.addresses.size(), 3u);
    EXPECT_EQ(device.addresses.front(), "192.168.2.205");
    // 1 poll, 40 polls of a 400 ms time-out, 4 polls.
    EXPECT_EQ(clock.totalSlept(), 450u);
    EXPECT_EQ(polls, 45);
}

TEST(SendPing, ADeviceThatStopsAnsweringIsNotFound) {
    testing::FakeClock clock;
    ScriptedPinger device({0});
    EXPECT_EQ(Send_Ping(device, "10.0.0.1", kEthernetFormPingTotalMs, clock, {}),
              PingResult::NotAnswered);
    // Requests go on until 5 s have passed since the first.
    EXPECT_EQ(clock.totalSlept(), 10u + 13 * 400u);
    EXPECT_EQ(device.addresses.size(), 14u);
}

TEST(SendPing, TheTotalTimeIsTheCallersChoice) {
    for (const auto& [totalMs, requests] :
         {std::pair{kEthernetFormPingTotalMs, 14u}, std::pair{kTcpLauncherPingTotalMs, 26u}}) {
        testing::FakeClock clock;
        ScriptedPinger device({0});
        EXPECT_EQ(Send_Ping(device, "10.0.0.1", totalMs, clock, {}), PingResult::NotAnswered);
        EXPECT_EQ(device.addresses.size(), requests) << totalMs;
        EXPECT_EQ(clock.totalSlept(), 10u + (requests - 1) * 400u) << totalMs;
    }
}

TEST(SendPing, TheLastRequestDecides) {
    // Silent for 4.4 s, then one answer, one silence and a second answer just before 5 s.
    std::deque<int> replies(11, -1);
    replies.insert(replies.end(), {0, -1, 15});
    testing::FakeClock clock;
    ScriptedPinger device(replies);
    EXPECT_EQ(Send_Ping(device, "10.0.0.1", kEthernetFormPingTotalMs, clock, {}),
              PingResult::Answered);
    EXPECT_EQ(clock.totalSlept(), 11 * 400u + 10 + 400 + 160);
}

TEST(SendPing, ARequestThatCannotBeSentFails) {
    testing::FakeClock clock;
    ScriptedPinger device({}, "\"a.b.c.d\" is not an IPv4 address");
    EXPECT_EQ(Send_Ping(device, "a.b.c.d", kEthernetFormPingTotalMs, clock, {}),
              PingResult::Failed);
    EXPECT_EQ(clock.totalSlept(), 0u);
}

}  // namespace
}  // namespace weaver
