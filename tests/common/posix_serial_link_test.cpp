/*
 * Exercises the serial link on real pseudo-terminals, so that opening, locking, terminal settings
 * and waiting go through the kernel. PseudoTerminal holds the far end where a device would be, and
 * OtherProgram holds a second descriptor on the same port to inspect or disturb its state.
 * Terminal settings and exclusive mode belong to the terminal, not to a descriptor, which is why
 * one descriptor can see what the link did through another.
 */
#include "common/posix_serial_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "tests/support/fake_clock.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

// The far end of a pseudo-terminal, standing in for a device.
class PseudoTerminal {
public:
    // The near end can be opened only after grantpt and unlockpt, so both run here, before a test
    // can ask for devicePath(). O_NOCTTY keeps the terminal from becoming the test's controlling
    // terminal.
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
    }
    ~PseudoTerminal() { ::close(master_); }
    // ptsname returns a static buffer that a later call may overwrite; the string returned here is
    // a copy.
    std::string devicePath() const { return ptsname(master_); }
    int master() const { return master_; }

private:
    int master_;
};

// Another program's descriptor on the port, beside the link under test.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& path)
        : descriptor_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
    ~OtherProgram() { ::close(descriptor_); }
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

// Asks the terminal for its exclusive flag. An ioctl that fails counts as not held, so a test that
// expects true also proves that the descriptor is usable.
bool heldExclusively(int descriptor) {
    int exclusive = 0;
    return ::ioctl(descriptor, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

TEST(PosixSerialLink, OpensAtTheAdaptersRateAndRefusesUnknownRates) {
    PseudoTerminal terminal;
    PosixSerialLink link;
    ASSERT_TRUE(link.open(terminal.devicePath(), {.baudRate = 3000000}));
    ASSERT_TRUE(link.write("PING\r"));
    // Zero-filled and longer than the five bytes expected, so the text is terminated for the
    // string comparison below.
    char received[8] = {};
    ASSERT_EQ(::read(terminal.master(), received, sizeof received), 5);
    EXPECT_STREQ(received, "PING\r");
    ASSERT_EQ(::write(terminal.master(), "OK", 2), 2);
    // Bytes written to the far end may take a moment to arrive, so this polls for up to 100 rounds
    // of at least 1 ms. Both must be queued before the read, or its one-byte limit would prove
    // nothing.
    for (int poll = 0; poll < 100 && link.queuedInput() < 2; ++poll) usleep(1000);
    std::uint8_t answer[1];
    EXPECT_EQ(link.read(answer, sizeof answer), 1u);  // never more than asked for
    EXPECT_EQ(answer[0], 'O');
    link.close();

    // The link was closed just before, so this refusal comes from the rate and not from a port
    // still held.
    EXPECT_FALSE(link.open(terminal.devicePath(), {.baudRate = 12345}));
    EXPECT_NE(link.lastError().find("unsupported bit rate"), std::string::npos);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.open("/nonexistent/port", {}));
}

TEST(PosixSerialLink, OpensOnlyTerminalsAndLeavesAnythingElseUntouched) {
    weaver::testing::TempDir folder;
    const auto firmware = folder / "raz40510.ova";
    weaver::testing::writeFile(firmware, "firmware bytes");
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link points to itself, so resolving it fails with ELOOP.
    std::filesystem::create_symlink("loop", folder / "loop");

    // Three kinds of refusal: paths that open as something other than a terminal, paths that the
    // system cannot resolve, and names that are empty or contain "..".
    struct Case {
        std::string port;
        std::string reason;
    } cases[] = {
        {firmware.string(), "not a serial port"},
        {fifo.string(), "not a serial port"},
        {folder.path().string(), "not a serial port"},
        {"/dev/null", "not a serial port"},  // a character device, but no terminal
        {(folder / "absent").string(), "No such file or directory"},
        {(folder / "loop").string(), "Too many levels of symbolic links"},
        {"../tmp/x", "is not the name of a port"},
        {"pts/../null", "is not the name of a port"},
        {"..", "is not the name of a port"},
        {"", "is not the name of a port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        PosixSerialLink link;
        EXPECT_FALSE(link.open(c.port, {}));
        EXPECT_FALSE(link.isOpen());
        EXPECT_NE(link.lastError().find(c.reason), std::string::npos) << link.lastError();
        // A refused open must leave no descriptor to write to; together with the unchanged file
        // below, this shows that no command reaches a wrong target.
        EXPECT_FALSE(link.write("GO_TO_BOOTO\r"));
    }
    EXPECT_EQ(weaver::testing::readFile(firmware), "firmware bytes");
}

TEST(PosixSerialLink, HoldsThePortExclusivelyUntilItIsClosed) {
    PseudoTerminal terminal;
    const std::string port = terminal.devicePath();
    PosixSerialLink first;
    PosixSerialLink second;
    ASSERT_TRUE(first.open(port, {}));
    // The second link is in the same process, yet it is refused just as another program would be.
    EXPECT_FALSE(second.open(port, {}));
    EXPECT_NE(second.lastError().find("in use by another program"), std::string::npos)
        << second.lastError();
    {
        OtherProgram observer(port);  // root may still open it; anyone else is kept out
        EXPECT_TRUE(heldExclusively(observer.descriptor()));
    }
    // Closing has to give up the hold completely, or the second link could not open the port right
    // after.
    first.close();
    ASSERT_TRUE(second.open(port, {})) << second.lastError();
    second.close();

    // Another program that holds the port's lock keeps it.
    OtherProgram holder(port);
    // flock locks belong to the open file description, so this one conflicts with the link's own
    // open even inside one process. LOCK_NB makes the call fail at once if the first part of the
    // test left a lock behind.
    ASSERT_EQ(::flock(holder.descriptor(), LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(first.open(port, {}));
    EXPECT_NE(first.lastError().find("in use by another program"), std::string::npos);
}

// An updater killed while it held the port leaves the terminal's exclusive mode set, and the
// simulator (or any other program) keeps the terminal open: the next run takes the port, and
// leaves the mode cleared when it closes it.
TEST(PosixSerialLink, AnExclusiveModeLeftByAKilledHolderDoesNotRefuseThePort) {
    // Anyone else gets "busy" from the terminal itself before any check of ours can run.
    if (::geteuid() != 0) GTEST_SKIP() << "only root opens a terminal held in exclusive mode";
    PseudoTerminal terminal;
    const std::string port = terminal.devicePath();
    // Opened first and kept to the end: with a descriptor still open, the terminal lives on and
    // keeps its exclusive mode after the killed holder's descriptor is closed.
    OtherProgram simulator(port);
    {
        OtherProgram killed(port);
        // Sets the mode without taking the lock. The block's end then closes the descriptor
        // without clearing the mode, as a killed process would.
        ASSERT_EQ(::ioctl(killed.descriptor(), TIOCEXCL), 0);
    }
    // Confirms the starting state; without the leftover mode the open below would show nothing.
    ASSERT_TRUE(heldExclusively(simulator.descriptor()));
    PosixSerialLink link;
    ASSERT_TRUE(link.open(port, {})) << link.lastError();
    // The link must hold the mode itself while it is open, not merely tolerate the one it found.
    EXPECT_TRUE(heldExclusively(simulator.descriptor()));
    link.close();
    EXPECT_FALSE(heldExclusively(simulator.descriptor())) << "the exclusive mode ends with close()";
}

TEST(PosixSerialLink, SwitchesOffFlowControlThatTheLastProgramLeftOn) {
    PseudoTerminal terminal;
    // Stays open during the whole test, so the settings made through it are still in force when
    // the link opens the port.
    OtherProgram previous(terminal.devicePath());
    termios settings{};
    ASSERT_EQ(::tcgetattr(previous.descriptor(), &settings), 0);
    settings.c_cflag |= CRTSCTS;
    settings.c_iflag |= IXON | IXOFF | IXANY;
    ASSERT_EQ(::tcsetattr(previous.descriptor(), TCSANOW, &settings), 0);

    PosixSerialLink link;
    ASSERT_TRUE(link.open(terminal.devicePath(), {})) << link.lastError();
    // Reads the terminal's settings again into the same variable, which until now held the flags
    // set above.
    ASSERT_EQ(::tcgetattr(previous.descriptor(), &settings), 0);
    EXPECT_EQ(settings.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | IXANY), 0u);
}

TEST(PosixSerialLink, WaitsForInputOnThePortItself) {
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    // Adds up the sleeps asked of it, while steady_clock measures real time. Comparing the two
    // shows whether a wait was spent on the port or on the clock.
    weaver::testing::FakeClock clock;
    PseudoTerminal terminal;
    PosixSerialLink link;
    ASSERT_TRUE(link.open(terminal.devicePath(), {}));

    auto start = steady_clock::now();
    EXPECT_FALSE(link.waitForInput(50, clock));
    EXPECT_GE(steady_clock::now() - start, milliseconds(50));

    ASSERT_EQ(::write(terminal.master(), "O", 1), 1);
    start = steady_clock::now();
    EXPECT_TRUE(link.waitForInput(5000, clock));
    // Half of the 5000 ms limit leaves room for a slow machine and still tells an early return
    // from a wait that ran out.
    EXPECT_LT(steady_clock::now() - start, milliseconds(2500)) << "returns when the byte is in";
    EXPECT_EQ(clock.totalSlept(), 0u) << "an open port is waited on, not slept on";

    link.close();
    EXPECT_FALSE(link.waitForInput(30, clock));
    EXPECT_EQ(clock.totalSlept(), 30u) << "a closed link waits on its clock";
}

TEST(PosixSerialLink, AWriteNobodyTakesEndsAfterItsTimeOut) {
    PseudoTerminal terminal;  // nobody reads the far end: its buffer fills and stays full
    PosixSerialLink link;
    ASSERT_TRUE(link.open(terminal.devicePath(), {.writeTimeoutMs = 200}));
    // One mebibyte is far more than a pseudo-terminal buffers, so the write cannot finish without
    // a reader.
    const std::string flood(1 << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.write(flood));
    // The lower bound shows that the link kept trying for its whole 200 ms and did not give up at
    // the first full buffer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(link.lastError(), "write timed out");
}

}  // namespace
}  // namespace weaver
