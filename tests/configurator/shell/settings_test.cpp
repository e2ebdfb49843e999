/*
 * Checks how Settings go to an XML file through saveSettings, which returns an empty text on
 * success, and come back through readSettings. Reading hands back a Settings even for a missing or
 * broken file, with defaults in place of what it could not find. Every test works in its own
 * TempDir.
 */
#include "configurator/shell/settings.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(Settings, WritesTheFullTreeInOrder) {
    TempDir folder;
    Settings settings;
    ASSERT_EQ(saveSettings(settings, folder / "Weaver.xml"), "");
    // The file is compared as one text, so indentation, an XML declaration or another element
    // order would fail here.
    EXPECT_EQ(readFile(folder / "Weaver.xml"),
              "<Conf_Settings><lastproj><projectname></projectname></lastproj>"
              "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
              "<lastlang><language>English</language></lastlang>"
              "<lastinternet><enable_internet>0</enable_internet>"
              "<enable_update>0</enable_update></lastinternet></Conf_Settings>");
}

TEST(Settings, RoundTripsAndReadsEachValueOnItsOwn) {
    TempDir folder;
    // The two switches differ, so swapping them on the way would show.
    Settings written{"Plant A", "10.0.0.7", "Italiano", true, false};
    ASSERT_EQ(saveSettings(written, folder / "Weaver.xml"), "");
    const Settings read = readSettings(folder / "Weaver.xml");
    EXPECT_EQ(read.projectName, "Plant A");
    EXPECT_EQ(read.ipaddress, "10.0.0.7");
    EXPECT_EQ(read.language, "Italiano");
    EXPECT_TRUE(read.enableInternet);
    EXPECT_FALSE(read.enableUpdate);

    // The root name differs from the one written, yet the values are found. The language and both
    // switches are absent and take their defaults.
    writeFile(folder / "Weaver.xml",
              "<Any><lastproj><projectname>P</projectname></lastproj>"
              "<lastipadd><ipaddress></ipaddress></lastipadd></Any>");
    const Settings partial = readSettings(folder / "Weaver.xml");
    EXPECT_EQ(partial.projectName, "P");
    EXPECT_EQ(partial.ipaddress, "");  // present but empty is not the default
    EXPECT_EQ(partial.language, "English");
    EXPECT_FALSE(partial.enableInternet);
    EXPECT_FALSE(partial.enableUpdate);
}

TEST(Settings, MissingOrMalformedFileGivesDefaults) {
    TempDir folder;
    // The elements are left open, which is not well-formed XML; none.xml is not created at all.
    writeFile(folder / "bad.xml", "<Conf_Settings><lastproj>");
    for (const char* name : {"none.xml", "bad.xml"}) {
        const Settings settings = readSettings(folder / name);
        EXPECT_EQ(settings.projectName, "") << name;
        EXPECT_EQ(settings.ipaddress, "192.168.2.205") << name;
        EXPECT_EQ(settings.language, "English") << name;
    }
}

}  // namespace
}  // namespace weaver
