/*
 * Checks when a collection of adapter text ends: as soon as a given test finds the answer whole,
 * after a short silence once text has come, after a long wait if none comes, or at a fixed limit
 * while text keeps arriving. The links here feed text against a fake clock, and the time slept on
 * that clock is what the tests measure. The port has to sleep on the same clock as the link, or
 * timed pieces would never fall due.
 */
#include "can_updater/adapter_port.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>

#include "can_updater/boot_protocol.h"
#include "tests/can_updater/fake_can_device.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"

namespace weaver::can {
namespace {

using weaver::testing::FakeCanDevice;
using weaver::testing::FakeClock;

// An adapter whose text arrives in pieces, each at its time on the test's clock.
class PiecewiseLink final : public SerialLink {
public:
    explicit PiecewiseLink(FakeClock& clock) : clock_(clock) {}
    // The delay counts from the clock's present time. Pieces must be added in order of arrival,
    // since only the front one is looked at.
    void arrive(std::uint64_t afterMs, std::string text) {
        pieces_.emplace_back(clock_.now() + afterMs, std::move(text));
    }

    bool open(const std::string&, const SerialSettings&) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    void discardQueues() override {}
    // Moves the pieces that are due into the queue. read hands out only what was moved here, so
    // text becomes readable only after a poll.
    std::size_t queuedInput() override {
        while (!pieces_.empty() && pieces_.front().first <= clock_.now()) {
            queued_ += pieces_.front().second;
            pieces_.pop_front();
        }
        return queued_.size();
    }
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, queued_.size());
        std::copy_n(queued_.begin(), count, buffer);
        queued_.erase(0, count);
        return count;
    }
    bool write(const std::uint8_t*, std::size_t) override { return true; }
    std::string lastError() const override { return {}; }

private:
    FakeClock& clock_;
    std::deque<std::pair<std::uint64_t, std::string>> pieces_;
    std::string queued_;
};

// An adapter that never stops talking: every poll finds more text waiting.
class EndlessLink final : public SerialLink {
public:
    bool open(const std::string&, const SerialSettings&) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    void discardQueues() override {}
    // Returns 7, 14, 21 and so on, so the port never sees an empty queue and has to stop on its
    // own limits.
    std::size_t queuedInput() override { return ++polls * 7; }
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
        // Keeps the largest amount asked for in one read, to show that the growing count does not
        // lead to reads beyond the buffer.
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
    // The 10 ms on top allow for one polling step that begins just before the limit.
    EXPECT_LE(clock.totalSlept(), AdapterPort::kCollectionLimitMs + 10);

    // The clock's total keeps growing, so the second collection is measured from here.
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
    // The two silent collections take 11000 to 11020 ms each, and 200 ms are slept outside them,
    // so the total lies between 22200 and 22240.
    EXPECT_GE(clock.totalSlept(), 200u + 2 * 11000u);
    EXPECT_LE(clock.totalSlept(), 200u + 2 * 11020u);
}

// An answer ends when it is whole by its grammar, and never on part of a line; a broken one ends
// when the adapter falls silent.
TEST(AdapterPort, CollectionsEndAsSoonAsTheAnswerIsWhole) {
    FakeClock clock;
    PiecewiseLink link(clock);
    AdapterPort port(link, clock);
    const std::string acknowledgement = FakeCanDevice::report(kBootServiceId, "O.K.DONE");
    const std::string boot = FakeCanDevice::report(kBootServiceId, "BOOT0000");

    link.arrive(0, acknowledgement);
    EXPECT_EQ(port.quietCollection(writeAcknowledged), acknowledgement);
    // The whole answer is there at the first poll, so the collection ends without a single wait.
    EXPECT_EQ(clock.totalSlept(), 0u);

    // the payload is in at once, the end of its line 10 ms later
    std::uint64_t before = clock.totalSlept();
    // Leaving out the last four characters cuts the end of the line but not the payload, so a
    // collection that looked only at the payload would end too early.
    link.arrive(0, acknowledgement.substr(0, acknowledgement.size() - 4));
    link.arrive(10, acknowledgement.substr(acknowledgement.size() - 4));
    EXPECT_EQ(port.quietCollection(writeAcknowledged), acknowledgement);
    EXPECT_EQ(clock.totalSlept() - before, 10u);

    // a report that acknowledges nothing: taken until two silent steps
    before = clock.totalSlept();
    link.arrive(0, boot);
    EXPECT_EQ(port.quietCollection(writeAcknowledged), boot);
    // Once text has arrived, two silent steps of 10 ms end the collection, not the 11 s wait of an
    // adapter that sent nothing.
    EXPECT_EQ(clock.totalSlept() - before, 20u);

    before = clock.totalSlept();
    link.arrive(0, "noise\r\n" + boot);
    // The second report is due after 5 ms but is found at the next poll, at 10 ms. The first
    // report alone does not end the collection, or no time would have passed.
    link.arrive(5, boot);
    EXPECT_EQ(port.settleCollection(isInBootAnswerComplete), "noise\r\n" + boot + boot);
    EXPECT_EQ(clock.totalSlept() - before, 10u);

    // sixteen reports of four bytes each answer a read of 64
    std::string sixteen;
    // Eight hex digits are four bytes, so 16 reports make exactly the 64 bytes that the read asks
    // for.
    for (int i = 0; i < 16; ++i) sixteen += FakeCanDevice::report(kBootServiceId, "0123ABCD");
    before = clock.totalSlept();
    // The first 300 characters do not hold all 64 bytes, so the test on the text fails until the
    // rest arrives 10 ms later.
    link.arrive(0, sixteen.substr(0, 300));
    link.arrive(10, sixteen.substr(300));
    const std::string read = port.quietCollection(
        [](std::string_view text) { return readAnswer(text, 64).has_value(); });
    EXPECT_EQ(read, sixteen);
    EXPECT_EQ(clock.totalSlept() - before, 10u);
}

TEST(AdapterPort, QuietCollectionTakesAnswersThatArriveInPieces) {
    weaver::testing::FakeSerialLink link;
    FakeClock clock;
    AdapterPort port(link, clock);
    ASSERT_TRUE(port.open("ttyACM0"));
    // This text is queued before the command goes out. Sending has to discard it, or it would
    // stand in front of the answer.
    link.deliver("stale text");
    // The answer is delivered from within the write, so the queue must be emptied before the line
    // is written and not after it.
    link.onWrite = [](const std::string& line, weaver::testing::FakeSerialLink& to) {
        to.deliver("answer to " + line);
    };
    ASSERT_TRUE(port.sendCommandLine("ENABLE CAN RXTX"));
    // The echoed line ends in \r\n, which sendCommandLine adds to the text it is given.
    EXPECT_EQ(port.quietCollection(), "answer to ENABLE CAN RXTX\r\n");
}

}  // namespace
}  // namespace weaver::can
