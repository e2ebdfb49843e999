/*
 * Pins the exact argument lists an updater program is started with, and which launcher a variant
 * and button lead to. A variant's record supplies an updater target; the target gives the firmware
 * path and the image argument, and both go as finished strings into the CAN or USB argument
 * builder. The launcher checks read the same records but start nothing. Only the firmware lookup
 * works on real files: it adds them to one temporary folder step by step, so each of its
 * expectations depends on the writes before it.
 */
#include "configurator/update/update_command_line.h"

#include <gtest/gtest.h>

#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using Arguments = std::vector<std::string>;

TEST(CanUpdateArguments, CarryTheChoicesInTheirPlaces) {
    const auto target = variantRecord(0).update.can.value();
    EXPECT_STREQ(target.program, "CAN_40510_Update");
    const std::filesystem::path firmware = firmwarePath(target, "/opt/my app/MASTER");
    const std::string image = imageArgument(target, "/home/me/PROJECTS/My Plant");

    // Only the port is set, so the second argument "0" and the four words show the defaults. Both
    // paths hold blanks and must arrive as single elements without quotes, as the list is compared
    // element by element.
    CanUpdateChoices all;
    all.port = "ttyUSB0";
    EXPECT_EQ(canUpdateArguments(all, firmware, image),
              (Arguments{"ttyUSB0", "0", "FW", "FR", "PW", "PR", "/opt/my app/MASTER/raz40510.ova",
                         "/home/me/PROJECTS/My Plant/bin/bank.bin"}));

    // After the port and the number come the flags for FW, FR, PW and PR. A false flag puts "NO"
    // in its place instead of dropping it, so the list keeps eight elements and the paths stay at
    // the end.
    CanUpdateChoices configurationOnly{"/tmp/weaver-devsim/can0", 9, false, false, true, false};
    EXPECT_EQ(
        canUpdateArguments(configurationOnly, firmware, image),
        (Arguments{"/tmp/weaver-devsim/can0", "9", "NO", "NO", "PW", "NO",
                   "/opt/my app/MASTER/raz40510.ova", "/home/me/PROJECTS/My Plant/bin/bank.bin"}));

    // The words are independent: a read-back goes without its write.
    CanUpdateChoices readOnly{"ttyACM1", 11, false, true, false, true};
    // Elements 2 and 3 are the first pair of words; the flags false and true give "NO" and "FR".
    EXPECT_EQ(canUpdateArguments(readOnly, firmware, image)[2] +
                  canUpdateArguments(readOnly, firmware, image)[3],
              "NOFR");
}

// Option 0 selects both pairs, 1 only the FW pair and 2 only the PW pair. Read-back adds the read
// word just to a selected pair, so option 1 with read-back still has "NO" in both PW places. An
// option outside 0 to 2 gives an empty list, not four times "NO".
TEST(UpdateOptions, WordsPerOptionAndReadBack) {
    EXPECT_EQ(Update_Options(0, false), (Arguments{"FW", "NO", "PW", "NO"}));
    EXPECT_EQ(Update_Options(0, true), (Arguments{"FW", "FR", "PW", "PR"}));
    EXPECT_EQ(Update_Options(1, true), (Arguments{"FW", "FR", "NO", "NO"}));
    EXPECT_EQ(Update_Options(1, false), (Arguments{"FW", "NO", "NO", "NO"}));
    EXPECT_EQ(Update_Options(2, false), (Arguments{"NO", "NO", "PW", "NO"}));
    EXPECT_EQ(Update_Options(2, true), (Arguments{"NO", "NO", "PW", "PR"}));
    EXPECT_TRUE(Update_Options(3, true).empty());
    EXPECT_TRUE(Update_Options(-1, false).empty());
}

// The USB list lacks the number that the CAN list has after the port, so its words start at
// element 1.
TEST(UsbUpdateArguments, SevenArgumentsForVariantZero) {
    const auto target = variantRecord(0).update.usb.value();
    EXPECT_STREQ(target.program, "USB_40510_Update");
    EXPECT_EQ(usbUpdateArguments("/dev/ttyACM0", 0, false, firmwarePath(target, "/a/MASTER"),
                                 imageArgument(target, "/a/PROJECTS/p")),
              (Arguments{"/dev/ttyACM0", "FW", "NO", "PW", "NO", "/a/MASTER/raz40510.ova",
                         "/a/PROJECTS/p/bin/bank.bin"}));
}

// Needs a case-sensitive file system; elsewhere the names that differ only in case would be one
// file.
TEST(FindFirmware, ALetterCaseDifferenceIsForgivenWhenOnlyOneFileMatches) {
    testing::TempDir master;
    // With no match the requested name comes back joined to the folder, so the caller still has a
    // path to show.
    EXPECT_EQ(findFirmware(master.path(), "Sim40540.sim"), master / "Sim40540.sim");
    testing::writeFile(master / "sim40540.sim", "one");
    testing::writeFile(master / "SIM40610.SIM", "other");
    EXPECT_EQ(findFirmware(master.path(), "Sim40540.sim"), master / "sim40540.sim");
    EXPECT_EQ(firmwarePath(variantRecord(9).update.tcp.value(), master.path()),
              master / "sim40540.sim");

    // The exact name wins; two that differ only in case leave none to choose.
    testing::writeFile(master / "Sim40540.sim", "exact");
    EXPECT_EQ(findFirmware(master.path(), "Sim40540.sim"), master / "Sim40540.sim");
    testing::writeFile(master / "sim40610.sim", "second");
    // SIM40610.SIM and sim40610.sim both match and neither is exact, so the result is the
    // requested spelling, as for a missing file.
    EXPECT_EQ(findFirmware(master.path(), "Sim40610.sim"), master / "Sim40610.sim");
}

TEST(UpdaterTargets, FollowTheVariant) {
    // Variant 5's updaters take the whole folder, hence the closing slash and no file name.
    EXPECT_EQ(imageArgument(variantRecord(5).update.can.value(), "/p"), "/p/bin/");
    EXPECT_EQ(imageArgument(variantRecord(5).update.usb.value(), "/p"), "/p/bin/");
    EXPECT_STREQ(variantRecord(1006).update.can.value().firmwareFile, "simQRT001.sim");
    EXPECT_STREQ(variantRecord(6).update.usb.value().program, "USB_40570_Update");
    for (int variant : {2, 3, 7, 9, 10}) EXPECT_FALSE(variantRecord(variant).update.can) << variant;
    for (int variant : {1, 2, 3, 7, 8, 9, 10, 1006})
        EXPECT_FALSE(variantRecord(variant).update.usb) << variant;
}

TEST(LauncherFor, ChoosesByVariantAndButton) {
    for (int variant : {0, 4, 5, 6, 8, 1006}) {
        EXPECT_EQ(launcherFor(variantRecord(variant), 0), Launcher::Can) << variant;
        EXPECT_EQ(launcherFor(variantRecord(variant), 1), Launcher::Usb) << variant;
    }
    EXPECT_EQ(launcherFor(variantRecord(10), 0), Launcher::Ethernet);
    EXPECT_EQ(launcherFor(variantRecord(10), 1), Launcher::Ethernet);
    for (int variant : {1, 2, 3})
        EXPECT_EQ(launcherFor(variantRecord(variant), 0), Launcher::Tcp) << variant;
    // The third argument is the board type: for these two variants 1 leads to TCP and 0 to the
    // serial launcher.
    EXPECT_EQ(launcherFor(variantRecord(7), 0, 1), Launcher::Tcp);
    EXPECT_EQ(launcherFor(variantRecord(9), 0, 0), Launcher::Serial);
}

TEST(ImageCarriesNetworkAddress, OnlyForTheVariantsUpdatedOverEthernet) {
    for (int variant : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1006}) {
        const bool network = variant == 1 || variant == 2 || variant == 3 || variant == 7 ||
                             variant == 9 || variant == 10;
        EXPECT_EQ(imageCarriesNetworkAddress(variantRecord(variant)), network) << variant;
    }
}

}  // namespace
}  // namespace weaver
