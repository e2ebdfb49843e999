/*
 * Checks how the updaters' arguments become a request, and that the launchers' side writes what
 * this parser reads. Both links share the four operation words and two file paths after the port;
 * the CAN line has a rate index between port and words. For USB, the request then decides the
 * start mode. A read-back counts only together with the write of the same part, a rule that
 * several expected values below rest on.
 */
#include "bootloader/updater_command_line.h"

#include <gtest/gtest.h>

#include "usb_updater/start_mode.h"

namespace weaver::boot {
namespace {

using usb::StartMode;
using usb::startModeOf;

TEST(UpdaterCommandLine, ReadsTheSevenPositionalArgumentsOfTheUsbLine) {
    const UpdateRequest request =
        parseUpdaterArguments(UpdaterLink::Usb, {"\\\\.\\ttyACM0", "fw", "Fr", "PW", "NO",
                                                 "/m/raz40510.ova", "/p/My Project/bin/bank.bin"});
    EXPECT_EQ(request.PCount, 7);
    EXPECT_EQ(request.Com_Port, "ttyACM0");
    // The words match in any letter case: "fw" and "Fr" count as FW and FR.
    EXPECT_TRUE(request.PFirm);
    EXPECT_TRUE(request.PRFirm);
    EXPECT_TRUE(request.PProj);
    EXPECT_FALSE(request.PRProj);
    EXPECT_EQ(request.Firm_File, "/m/raz40510.ova");
    EXPECT_EQ(request.Proj_File, "/p/My Project/bin/bank.bin");
    EXPECT_EQ(startModeOf(request), StartMode::Automatic);
}

TEST(UpdaterCommandLine, ChoosesTheUsbStartMode) {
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
        const UpdateRequest request = parseUpdaterArguments(UpdaterLink::Usb, c.arguments);
        EXPECT_EQ(startModeOf(request), c.mode) << c.arguments.size();
        EXPECT_EQ(request.PRFirm, c.readFirmwareBack);
    }
    EXPECT_EQ(parseUpdaterArguments(UpdaterLink::Usb, {"/tmp/weaver-devsim/usb"}).Com_Port,
              "/tmp/weaver-devsim/usb");
}

// What the configurator's launchers write is what the updaters read, word for word.
TEST(UpdaterCommandLine, WhatTheLaunchersBuildTheUpdatersRead) {
    // Each read here comes with its write. A read alone would be written by the launcher but
    // dropped by the parser, and the comparison below would fail.
    const UpdateOperations chosen[] = {
        {true, true, true, true}, {true, false, false, false}, {false, false, true, true}};
    for (const UpdateOperations& operations : chosen) {
        // The index 8 is passed for both links, but only the CAN line carries it: eight arguments
        // against seven.
        const auto can = updaterArguments(UpdaterLink::Can, "ttyUSB0", 8, operations,
                                          "/m/raz40510.ova", "/p/bin/bank.bin");
        ASSERT_EQ(can.size(), 8u);
        const UpdateRequest canRequest = parseUpdaterArguments(UpdaterLink::Can, can);
        EXPECT_EQ(canRequest.CAN_Baud, 8);
        const auto usb = updaterArguments(UpdaterLink::Usb, "/dev/ttyACM0", 8, operations,
                                          "/m/raz40510.ova", "/p/bin/bank.bin");
        ASSERT_EQ(usb.size(), 7u);
        const UpdateRequest usbRequest = parseUpdaterArguments(UpdaterLink::Usb, usb);
        // The USB line has no index, so the request holds -1 rather than the 8 given to the
        // launcher's function.
        EXPECT_EQ(usbRequest.CAN_Baud, -1);
        for (const UpdateRequest& request : {canRequest, usbRequest}) {
            EXPECT_EQ(request.PFirm, operations.writeFirmware);
            EXPECT_EQ(request.PRFirm, operations.readFirmware);
            EXPECT_EQ(request.PProj, operations.writeProject);
            EXPECT_EQ(request.PRProj, operations.readProject);
            EXPECT_EQ(request.Firm_File, "/m/raz40510.ova");
            EXPECT_EQ(request.Proj_File, "/p/bin/bank.bin");
        }
    }
    // The words are written as asked, PR without PW included; the pairing rule is applied only
    // when the line is read.
    EXPECT_EQ(operationWords({true, false, false, true}),
              (std::vector<std::string>{"FW", "NO", "NO", "PR"}));
}

TEST(UpdaterCommandLine, CanLineWordsAndIndex) {
    const UpdateRequest request = parseUpdaterArguments(
        UpdaterLink::Can,
        {"COM3", "7", "fw", "Fr", "NO", "PR", "/m/raz40510.ova", "/p/bin/bank.bin"});
    EXPECT_EQ(request.PCount, 8);
    EXPECT_EQ(request.Com_Port, "COM3");
    EXPECT_EQ(request.CAN_Baud, 7);
    EXPECT_TRUE(request.PFirm);
    EXPECT_TRUE(request.PRFirm);
    EXPECT_FALSE(request.PProj);
    EXPECT_FALSE(request.PRProj) << "PR only with PW";
    EXPECT_EQ(request.Proj_File, "/p/bin/bank.bin");
    EXPECT_TRUE(request.automatic());

    // The whole argument must be a number: "7x" gives -1, not 7.
    EXPECT_EQ(parseUpdaterArguments(UpdaterLink::Can, {"COM3", "7x"}).CAN_Baud, -1);
    EXPECT_FALSE(
        parseUpdaterArguments(UpdaterLink::Can, {"COM3", "0", "NO", "NO", "NO", "NO"}).automatic());
    // An empty CAN line means manual use, while the line above, with a port but four times NO, is
    // not automatic.
    EXPECT_TRUE(parseUpdaterArguments(UpdaterLink::Can, {}).manual());
}

// The CAN launcher writes a blank after each word.
TEST(UpdaterCommandLine, CanLineTakesWordsWithTheirBlank) {
    // The index and the words must be accepted with the trailing blank, so "0 " is index 0 and not
    // the -1 of an unreadable number.
    const UpdateRequest request = parseUpdaterArguments(
        UpdaterLink::Can, {"COM3", "0 ", "FW ", "FR ", "PW ", "NO ", "/m/f.ova", "/p/b.bin"});
    EXPECT_EQ(request.Com_Port, "COM3");
    EXPECT_EQ(request.CAN_Baud, 0);
    EXPECT_TRUE(request.PRFirm);
    EXPECT_FALSE(request.PRProj);
    EXPECT_TRUE(request.automatic());
}

}  // namespace
}  // namespace weaver::boot
