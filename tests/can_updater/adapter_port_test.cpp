#include "can_updater/adapter_port.h"

#include <gtest/gtest.h>

#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"

namespace weaver::can {
namespace {

using weaver::testing::FakeClock;

// An adapter that never stops talking: every poll finds more text waiting.
class EndlessLink final : public SerialLink {
public:
    bool open(const std::string&, const SerialSettings&) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    void discardQueues() override {}
    std::size_t queuedInput() override { return ++polls * 7; }
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
        largestRead = std::max(largestRead, capacity);
        std::fill(buffer, buffer + capacity, 'x');
        return capacity;
    }
    bool write(const std::uint8_t*, std::size_t) override { return true; }
    std::string lastError() const override { return {}; }

    std::size_t polls = 0;
    std::size_t largestRead = 0;
};

TEST(AdapterPort, CollectionsEndInBoundedTimeWhileTextKeepsArriving) {
    EndlessLink link;
    FakeClock clock;
    AdapterPort port(link, clock);

    const std::string answer = port.quietCollection();
    EXPECT_LE(answer.size(), AdapterPort::kQuietCapacity);
    EXPECT_LE(clock.totalSlept(), AdapterPort::kCollectionLimitMs + 10);

    const std::uint64_t before = clock.totalSlept();
    const std::string settled = port.settleCollection();
    EXPECT_FALSE(settled.empty());
    EXPECT_LE(settled.size(), AdapterPort::kSettleCapacity);
    EXPECT_LE(link.largestRead, AdapterPort::kQuietCapacity);
    EXPECT_LE(clock.totalSlept() - before, AdapterPort::kCollectionLimitMs + 10);
}

TEST(AdapterPort, SilentAdapterEndsAfterTheIdlePolls) {
    weaver::testing::FakeSerialLink link;
    FakeClock clock;
    AdapterPort port(link, clock);
    ASSERT_TRUE(port.open("ttyACM0"));
    EXPECT_EQ(port.quietCollection(), "");
    EXPECT_EQ(port.settleCollection(), "");
    EXPECT_GE(clock.totalSlept(), 200u + 2 * 11000u);
    EXPECT_LE(clock.totalSlept(), 200u + 2 * 11020u);
}

TEST(AdapterPort, QuietCollectionTakesAnswersThatArriveInPieces) {
    weaver::testing::FakeSerialLink link;
    FakeClock clock;
    AdapterPort port(link, clock);
    ASSERT_TRUE(port.open("ttyACM0"));
    link.deliver("stale text");
    link.onWrite = [](const std::string& line, weaver::testing::FakeSerialLink& to) {
        to.deliver("answer to " + line);
    };
    ASSERT_TRUE(port.sendCommandLine("ENABLE CAN RXTX"));
    EXPECT_EQ(port.quietCollection(), "answer to ENABLE CAN RXTX\r\n");
}

}  // namespace
}  // namespace weaver::can
