#include "usb_updater/port_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/simulator_ports.h"
#include "tests/support/temp_dir.h"

namespace weaver::usb {
namespace {

TEST(PortListing, FindsAPortByItsDeviceNameBeforeTheSeparator) {
    const std::vector<std::string> ports = {"/dev/ttyACM0: = USB Serial Device (ttyACM0)",
                                            "/dev/ttyS4: = /dev/ttyUSB1"};
    struct Case {
        std::string name;
        bool listed;
    } cases[] = {
        {"/dev/ttyACM0", true},
        {"ttyACM0", true},  // a bare name stands for its /dev path
        {"/DEV/TTYACM0", true},
        {"/dev/ttyUSB1", false},  // only the part before ": = " names the port
        {"/dev/ttyACM", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(listHasPort(ports, c.name), c.listed) << c.name;
    EXPECT_FALSE(listHasPort({}, "/dev/ttyACM0"));
}

// The simulator's links are ports; a link whose terminal is gone, or that leads to a file, is not.
TEST(PortListing, ListsTheSimulatorsLiveLinks) {
    weaver::testing::TempDir folder;
    std::filesystem::create_symlink("/dev/null", folder / "usb-live");
    std::filesystem::create_symlink(folder / "gone", folder / "usb-gone");
    weaver::testing::writeFile(folder / "file", "x");
    std::filesystem::create_symlink(folder / "file", folder / "usb-file");
    ::setenv("WEAVER_DEVSIM_DIR", folder.path().c_str(), 1);

    EXPECT_EQ(simulatorPortLinks(), std::vector<std::filesystem::path>{folder / "usb-live"});
    const std::vector<std::string> ports = SetupEnumAvailableComPorts();
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(ports.back(), (folder / "usb-live").string() + ": = weaver-devsim (/dev/null)");
    EXPECT_TRUE(find_Com((folder / "usb-live").string()));
    EXPECT_FALSE(find_Com((folder / "usb-gone").string()));
    EXPECT_TRUE(find_Com("/dev/null"));  // an absolute path is present when it can be used

    ::setenv("WEAVER_DEVSIM_DIR", (folder / "absent").c_str(), 1);
    EXPECT_TRUE(simulatorPortLinks().empty());
    ::unsetenv("WEAVER_DEVSIM_DIR");
}

}  // namespace
}  // namespace weaver::usb
