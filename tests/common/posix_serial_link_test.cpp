#include "common/posix_serial_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace weaver {
namespace {

// The far end of a pseudo-terminal, standing in for a device.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
    }
    ~PseudoTerminal() { ::close(master_); }
    std::string devicePath() const { return ptsname(master_); }
    int master() const { return master_; }

private:
    int master_;
};

TEST(PosixSerialLink, OpensAtTheAdaptersRateAndRefusesUnknownRates) {
    PseudoTerminal terminal;
    PosixSerialLink link;
    ASSERT_TRUE(link.open(terminal.devicePath(), {.baudRate = 3000000}));
    ASSERT_TRUE(link.write("PING\r"));
    char received[8] = {};
    ASSERT_EQ(::read(terminal.master(), received, sizeof received), 5);
    EXPECT_STREQ(received, "PING\r");
    ASSERT_EQ(::write(terminal.master(), "OK", 2), 2);
    for (int poll = 0; poll < 100 && link.queuedInput() < 2; ++poll) usleep(1000);
    std::uint8_t answer[1];
    EXPECT_EQ(link.read(answer, sizeof answer), 1u);  // never more than asked for
    EXPECT_EQ(answer[0], 'O');
    link.close();

    EXPECT_FALSE(link.open(terminal.devicePath(), {.baudRate = 12345}));
    EXPECT_NE(link.lastError().find("unsupported bit rate"), std::string::npos);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.open("/nonexistent/port", {}));
}

}  // namespace
}  // namespace weaver
