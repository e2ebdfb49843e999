#include "common/system_ports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/port_listing.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

// The simulator's links are ports; a link whose terminal is gone, or that leads to a file, is not.
TEST(SystemPorts, ListTheSimulatorsLiveLinks) {
    weaver::testing::TempDir folder;
    std::filesystem::create_symlink("/dev/null", folder / "usb-live");
    std::filesystem::create_symlink(folder / "gone", folder / "usb-gone");
    weaver::testing::writeFile(folder / "file", "x");
    std::filesystem::create_symlink(folder / "file", folder / "usb-file");
    ::setenv("WEAVER_DEVSIM_DIR", folder.path().c_str(), 1);

    EXPECT_EQ(simulatorPorts(simulatorPortFolder()),
              std::vector<std::string>{(folder / "usb-live").string()});
    const std::vector<std::string> ports = SetupEnumAvailableComPorts();
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(ports.back(), (folder / "usb-live").string() + ": = weaver-devsim (/dev/null)");
    EXPECT_TRUE(find_Com((folder / "usb-live").string()));
    EXPECT_FALSE(find_Com((folder / "usb-gone").string()));
    EXPECT_TRUE(find_Com("/dev/null"));
    EXPECT_EQ(EnumPorts().back(),
              (folder / "usb-live").string());  // an absolute path is present when it can be used

    ::setenv("WEAVER_DEVSIM_DIR", (folder / "absent").c_str(), 1);
    EXPECT_TRUE(simulatorPorts(simulatorPortFolder()).empty());
    ::unsetenv("WEAVER_DEVSIM_DIR");
}

}  // namespace
}  // namespace weaver
