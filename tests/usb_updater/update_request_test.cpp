/*
 * Checks, with fixed inputs and no device, how the command line becomes an UpdateRequest, how that
 * request selects the start mode, and how read-back file names are formed from the source path and
 * a time stamp.
 */
#include "usb_updater/update_request.h"

#include <gtest/gtest.h>

#include "usb_updater/read_back_files.h"

namespace weaver::usb {
namespace {

TEST(UpdateRequest, ReadsTheSevenPositionalArguments) {
    const UpdateRequest request =
        parseUpdateArguments({"\\\\.\\ttyACM0", "fw", "Fr", "PW", "NO", "/m/raz40510.ova",
                              "/p/My Project/bin/bank.bin"});
    EXPECT_EQ(request.PCount, 7);
    EXPECT_EQ(request.Com_Port, "ttyACM0");
    EXPECT_TRUE(request.PFirm);
    EXPECT_TRUE(request.PRFirm);
    EXPECT_TRUE(request.PProj);
    EXPECT_FALSE(request.PRProj);
    EXPECT_EQ(request.Firm_File, "/m/raz40510.ova");
    EXPECT_EQ(request.Proj_File, "/p/My Project/bin/bank.bin");
    EXPECT_EQ(startModeOf(request), StartMode::Automatic);
}

// Once arguments are given, FW or PW decides the mode: read-back switches or a port alone give
// NothingToDo. Left-out arguments count as off, so three are enough for Automatic.
TEST(UpdateRequest, ChoosesTheStartMode) {
    struct Case {
        std::vector<std::string> arguments;
        StartMode mode;
        bool readFirmwareBack;
    } cases[] = {
        {{}, StartMode::Maintenance, false},
        {{"/dev/pts/3", "NO", "NO", "NO", "NO", "a", "b"}, StartMode::NothingToDo, false},
        {{"/dev/pts/3", "NO", "FR", "NO", "PR", "a", "b"}, StartMode::NothingToDo, false},
        {{"/dev/pts/3"}, StartMode::NothingToDo, false},
        {{"/dev/pts/3", "NO", "FR", "PW", "NO", "a", "b"}, StartMode::Automatic, false},
        {{"/dev/pts/3", "FW", "FR"}, StartMode::Automatic, true},
    };
    for (const Case& c : cases) {
        const UpdateRequest request = parseUpdateArguments(c.arguments);
        EXPECT_EQ(startModeOf(request), c.mode) << c.arguments.size();
        // A read-back without its write is dropped: NO followed by FR expects PRFirm to be false.
        EXPECT_EQ(request.PRFirm, c.readFirmwareBack);
    }
    EXPECT_EQ(parseUpdateArguments({"/tmp/weaver-devsim/usb"}).Com_Port, "/tmp/weaver-devsim/usb");
}

TEST(ReadBackFiles, AreNamedBesideTheirSourcesWithATimeStamp) {
    // The parts are joined without padding: 2026, 12, 5, 3, 4, 9, 7 gives 20261253497.
    EXPECT_EQ(timeStampText(2026, 12, 5, 3, 4, 9, 7), "20261253497");
    EXPECT_EQ(timeStampText(2026, 1, 15, 23, 59, 59, 999), "2026115235959999");
    EXPECT_EQ(firmwareReadBackPath("/w/MASTER/raz40510.ova", "123"), "/w/MASTER/USB123.b79");
    EXPECT_EQ(projectReadBackPath("/w/PROJECTS/P/bin/bank.bin", "123"),
              "/w/PROJECTS/P/bin/bank.binbank.binParGen_123.b79");
}

}  // namespace
}  // namespace weaver::usb
