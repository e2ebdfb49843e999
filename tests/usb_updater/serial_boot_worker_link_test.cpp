// The worker's use of the port itself: answer waits, buffer bounds, and entering the boot loader.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "tests/support/fake_clock.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/temp_dir.h"
#include "tests/usb_updater/worker_fixture.h"
#include "usb_updater/serial_boot_worker.h"

namespace weaver::usb {
namespace {

using testing::becameIdle;
using weaver::testing::FakeClock;
using weaver::testing::FakeSerialLink;

// Forwards to a FakeSerialLink; records the largest read asked for and can feed the input
// while the worker polls.
class ProbeLink final : public SerialLink {
public:
    // Keeps a reference, so the inner link must outlive the probe.
    explicit ProbeLink(FakeSerialLink& inner) : inner_(inner) {}
    std::function<void(FakeSerialLink&)> onPoll;
    std::size_t largestRead = 0;

    bool open(const std::string& port, const SerialSettings& settings) override {
        return inner_.open(port, settings);
    }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    void discardQueues() override { inner_.discardQueues(); }
    // The hook runs before the count is taken, so input it delivers is already seen by the poll
    // that triggered it.
    std::size_t queuedInput() override {
        if (onPoll) onPoll(inner_);
        return inner_.queuedInput();
    }
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
        // Records the capacity asked for, not the bytes received, which shows the room the worker
        // believes its buffer has.
        largestRead = std::max(largestRead, capacity);
        return inner_.read(buffer, capacity);
    }
    bool write(const std::uint8_t* data, std::size_t size) override {
        return inner_.write(data, size);
    }
    std::string lastError() const override { return inner_.lastError(); }

private:
    FakeSerialLink& inner_;
};

// The worker comes last because it uses the link and the clock: members are destroyed in reverse
// order, so it goes before them.
struct LinkFixture : ::testing::Test {
    FakeSerialLink fake;
    ProbeLink link{fake};
    FakeClock clock;
    weaver::testing::TempDir folder;
    Tarm_SER worker{link, clock};

    void SetUp() override {
        // The port's name must be set before Start(), which opens it.
        worker.Com_Port = "/dev/fake-usb";
        worker.Start();
    }
};

using TarmSerLink = LinkFixture;

TEST_F(TarmSerLink, OpensThePortWithTheFixedSettings) {
    EXPECT_EQ(worker.res_connessione(), 1);
    EXPECT_EQ(fake.openedPorts, std::vector<std::string>{"/dev/fake-usb"});
    EXPECT_EQ(fake.settings().baudRate, 115200u);
    EXPECT_EQ(fake.settings().dataBits, 8);
    EXPECT_EQ(fake.settings().parity, Parity::None);
    EXPECT_EQ(fake.settings().stopBits, 1);
    EXPECT_TRUE(fake.settings().raiseDtr);
    EXPECT_EQ(fake.settings().writeTimeoutMs, 1000u);
}

// Builds its own objects, because the fixture's SetUp would already have opened the port before
// the refusal could be set.
TEST(TarmSerOpen, ReportsAPortThatCannotBeOpened) {
    FakeSerialLink fake;
    fake.refuseOpen = true;
    FakeClock clock;
    Tarm_SER worker(fake, clock);
    worker.Com_Port = "/dev/absent";
    worker.Start();
    EXPECT_EQ(worker.res_connessione(), 0);
}

// A device that never falls silent must not hold the worker: each answer wait ends on its own.
TEST_F(TarmSerLink, AnswerWaitsEndWhileCharactersKeepArriving) {
    // Each poll finds one more character, so a wait that ended only on silence would go on for
    // ever.
    link.onPoll = [](FakeSerialLink& device) { device.deliver("x"); };
    weaver::testing::writeFile(folder / "image.bin", std::string(10, 'a'));
    worker.filename = (folder / "image.bin").string();
    int size = 0;
    ASSERT_EQ(worker.write_mem_prg(1, size), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_TRUE(worker.LastOperationFailed());
    // The 10 bytes fit in one block, so the limit is that of a single command with all its
    // attempts. The time is the fake clock's, in milliseconds.
    EXPECT_LE(clock.totalSlept(), std::uint64_t{Tarm_SER::kMaxAttemptsPerCommand} * 11'000);

    ASSERT_EQ(worker.read_protection(), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    // A failed read leaves the code at 0, not at part of what arrived.
    EXPECT_EQ(worker.Protection(), 0u);
}

// Whole answers are taken at once; an answer in pieces is joined across silent waits; an
// acknowledgement whose line end never comes is taken after one silent wait.
TEST_F(TarmSerLink, AnswersAreTakenAsSoonAsTheyAreWhole) {
    weaver::testing::writeFile(folder / "image.bin", std::string(300, 'a'));
    worker.filename = (folder / "image.bin").string();
    std::string acknowledgement = "O.K.\r";
    // The hook captures the text by reference, so the assignment further down changes the later
    // answers without a new hook.
    fake.onWrite = [&](const std::string&, FakeSerialLink& device) {
        device.deliver(acknowledgement);
    };
    int size = 0;
    ASSERT_EQ(worker.write_mem_prg(1, size), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_FALSE(worker.LastOperationFailed());
    EXPECT_EQ(clock.totalSlept(), 0u) << "three blocks, no wait";

    acknowledgement = "O.K.";
    ASSERT_EQ(worker.write_mem_prg(1, size), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_FALSE(worker.LastOperationFailed());
    // Three blocks with one silent wait of 10 ms each; the first write added nothing to the total.
    EXPECT_EQ(clock.totalSlept(), 3u * 10);

    // 0x00040510 and zeros, its XOR 0x11: the first 100 characters, then 40 ms of silence
    const std::string answer = "00040510" + std::string(248, '0') + "11";
    std::string rest;
    std::uint64_t sentAt = 0;
    fake.onWrite = [&](const std::string&, FakeSerialLink& device) {
        device.deliver(answer.substr(0, 100));
        rest = answer.substr(100);
        sentAt = clock.now();
    };
    link.onPoll = [&](FakeSerialLink& device) {
        // The other 158 characters come 40 ms after the first part, longer than the one silent
        // wait that ends an acknowledgement. The exchange empties `rest`, so they are delivered
        // once.
        if (!rest.empty() && clock.now() - sentAt >= 40) device.deliver(std::exchange(rest, ""));
    };
    ASSERT_EQ(worker.read_protection(), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_FALSE(worker.ErrorLastCommand());
    EXPECT_EQ(worker.Protection(), 0x00040510u);
}

TEST_F(TarmSerLink, AnswerBuffersNeverTakeMoreThanTheirSize) {
    // an acknowledgement followed by far more text than its buffer holds
    fake.onWrite = [](const std::string&, FakeSerialLink& device) {
        // 1004 characters arrive at once. The write still succeeds, so the acknowledgement is
        // recognised by its start.
        device.deliver("O.K." + std::string(1000, '.'));
    };
    weaver::testing::writeFile(folder / "image.bin", std::string(10, 'a'));
    worker.filename = (folder / "image.bin").string();
    int size = 0;
    ASSERT_EQ(worker.write_mem_prg(1, size), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_FALSE(worker.LastOperationFailed());
    EXPECT_EQ(link.largestRead, 256u);

    // a read answer of 2000 digits: taken up to its buffer, refused, the rest discarded
    fake.onWrite = [](const std::string&, FakeSerialLink& device) {
        device.deliver(std::string(2000, '5'));
    };
    ASSERT_EQ(worker.read_protection(), Tarm_SER::kStarted);
    ASSERT_TRUE(becameIdle(worker));
    EXPECT_TRUE(worker.ErrorLastCommand());
    // The maximum is not cleared between the two halves; this works because the second buffer,
    // 337, is larger than the first, 256.
    EXPECT_EQ(link.largestRead, 337u);
    // Of the 2000 digits 1663 do not fit; left queued, they would be taken for the start of the
    // next answer.
    EXPECT_EQ(fake.queuedInput(), 0u);
}

// The wait is 500 ms, then 50 ms after each poll that does not find the port. Found at the third
// poll, that is 500 + 2 * 50 = 600 ms; never found, all 41 polls fail and it is 500 + 41 * 50 =
// 2550 ms.
TEST_F(TarmSerLink, EnteringTheBootLoaderReopensThePortAsSoonAsItIsListedAgain) {
    struct Case {
        int listedAtPoll;  // 0: never
        bool opens;
        std::uint64_t waitedMs;
        int res_connessione;
    } cases[] = {
        {1, true, 500, 1},
        {3, true, 500 + 2 * 50, 1},
        {0, true, 500 + 41 * 50, 1},  // opened anyway after the last poll
        {0, false, 500 + 41 * 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listedAtPoll);
        fake.written.clear();
        fake.openedPorts.clear();
        // Affects only the reopening, since the port is still open when Go_To_Boot starts.
        fake.refuseOpen = !c.opens;
        int polls = 0;
        int messagePumps = 0;
        // The clock's total grows over all cases, so each one measures from its own start.
        const std::uint64_t before = clock.totalSlept();
        worker.Go_To_Boot(
            [&](const std::string& name) {
                EXPECT_EQ(name, "/dev/fake-usb");
                // The port has to be closed while it is looked for.
                EXPECT_FALSE(fake.isOpen());
                // The count is raised before the comparison and so starts at 1; a case with 0
                // never matches.
                return ++polls == c.listedAtPoll;
            },
            [&] { ++messagePumps; });
        EXPECT_EQ(fake.written, std::vector<std::string>{"GO_TO_BOOTO\r"});
        EXPECT_EQ(clock.totalSlept() - before, c.waitedMs);
        EXPECT_EQ(polls, c.listedAtPoll == 0 ? 41 : c.listedAtPoll);
        // Messages are handled once per 50 ms, during the first 500 ms as well: 10, 12 and 51
        // times for 500, 600 and 2550 ms.
        EXPECT_EQ(messagePumps, static_cast<int>(c.waitedMs / 50));
        EXPECT_EQ(fake.openedPorts, std::vector<std::string>{"/dev/fake-usb"});
        EXPECT_EQ(worker.res_connessione(), c.res_connessione);
        fake.refuseOpen = false;
        // The next case needs an open port to send its boot command, also after a case whose
        // reopening was refused.
        fake.open("/dev/fake-usb", {});
    }
}

}  // namespace
}  // namespace weaver::usb
