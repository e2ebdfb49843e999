/*
 * Checks how port names are ordered, how the simulator's ports are found and how a typed name is
 * matched against a port list. The simulator's folder comes from an environment variable with a
 * fixed fallback, and its usable links are listed after the device names.
 */
#include "common/port_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

TEST(PortListing, DeviceNamesAscendAsPeopleCountThenTheSimulatorsPorts) {
    // Runs of digits compare as numbers: 2 comes before 10, though "1" sorts before "2" as text.
    EXPECT_TRUE(portNameLess("ttyUSB2", "ttyUSB10"));
    EXPECT_FALSE(portNameLess("ttyUSB10", "ttyUSB2"));
    EXPECT_TRUE(portNameLess("ttyACM9", "ttyUSB0"));
    // 1 and 01 are equal as numbers, so the rest decides, and nothing comes before "x".
    EXPECT_TRUE(portNameLess("ttyS1", "ttyS01x"));
    // A name is not less than itself, as std::sort requires of its comparison.
    EXPECT_FALSE(portNameLess("ttyS1", "ttyS1"));
    EXPECT_EQ(combinePortLists({"ttyUSB10", "ttyS0", "ttyUSB2"}, {"/tmp/sim/can0"}),
              (std::vector<std::string>{"ttyS0", "ttyUSB2", "ttyUSB10", "/tmp/sim/can0"}));
}

TEST(PortListing, SimulatorPortsAreTheLinksThatLeadToADevice) {
    testing::TempDir folder;
    std::filesystem::create_symlink("/dev/null", folder / "usb10");
    std::filesystem::create_symlink("/dev/null", folder / "usb2");
    std::filesystem::create_symlink("/dev/null", folder / "can0");
    std::filesystem::create_symlink(folder / "gone", folder / "dead");  // simulator has ended
    testing::writeFile(folder / "notes.txt", "not a port");
    // The dangling link and the plain file are left out, and usb2 precedes usb10 by the same
    // number order.
    EXPECT_EQ(simulatorPorts(folder.path()),
              (std::vector<std::string>{(folder / "can0").string(), (folder / "usb2").string(),
                                        (folder / "usb10").string()}));
    EXPECT_TRUE(simulatorPorts(folder / "missing").empty());
}

TEST(PortListing, SimulatorFolderFromTheEnvironment) {
    const char* before = std::getenv("WEAVER_DEVSIM_DIR");
    // Copied before the variable is changed, since setenv and unsetenv may invalidate the pointer
    // that getenv returned.
    const std::string saved = before ? before : "";
    unsetenv("WEAVER_DEVSIM_DIR");
    EXPECT_EQ(simulatorPortFolder(), "/tmp/weaver-devsim");
    setenv("WEAVER_DEVSIM_DIR", "/run/sim", 1);
    EXPECT_EQ(simulatorPortFolder(), "/run/sim");
    // Restores the process-wide environment for later tests; a variable that was unset is unset
    // again, not left empty.
    if (before)
        setenv("WEAVER_DEVSIM_DIR", saved.c_str(), 1);
    else
        unsetenv("WEAVER_DEVSIM_DIR");
}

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
    // Matching ignores case but needs the whole name: "/dev/ttyACM" does not find "/dev/ttyACM0".
    for (const Case& c : cases) EXPECT_EQ(listHasPort(ports, c.name), c.listed) << c.name;
    EXPECT_FALSE(listHasPort({}, "/dev/ttyACM0"));
}

}  // namespace
}  // namespace weaver
