/*
 * Checks the table that turns a status line and a numeric code into a text and a colour. A code
 * has no meaning of its own, since the same number can read differently on each line.
 */
#include "common/status_lines.h"

#include <gtest/gtest.h>

namespace weaver {
namespace {

// Code 9 shows the difference: PROTECTION in red on the project line, but the grey Error on the
// firmware line. Grey Error is what a line gives for a code it does not know, negative ones
// included.
TEST(StatusLines, CodesPickTextAndColour) {
    EXPECT_EQ(statusLook(StatusLine::Init, 2), (StatusLook{"Device Not Found", 0xFF0000}));
    EXPECT_EQ(statusLook(StatusLine::Init, 7), (StatusLook{"Error", 0x808080}));
    EXPECT_EQ(statusLook(StatusLine::Firmware, 7),
              (StatusLook{"File Firmware not found", 0xFF0000}));
    EXPECT_EQ(statusLook(StatusLine::Firmware, 9), (StatusLook{"Error", 0x808080}));
    EXPECT_EQ(statusLook(StatusLine::Project, 8), (StatusLook{"Erase Memory", 0xFFFF00}));
    EXPECT_EQ(statusLook(StatusLine::Project, 9), (StatusLook{"PROTECTION", 0xFF0000}));
    EXPECT_EQ(statusLook(StatusLine::Project, -1), (StatusLook{"Error", 0x808080}));
}

// Compares text and colour separately, so a failure names the half that is wrong. Code 8 is
// PROTECTION for firmware but Erase Memory for a project.
TEST(StatusLines, ShowTheirCodesAsTextsInColours) {
    EXPECT_EQ(statusLook(StatusLine::Init, 1).text, "OK");
    EXPECT_EQ(statusLook(StatusLine::Init, 1).rgb, 0x00FF00u);
    EXPECT_EQ(statusLook(StatusLine::Init, 2).text, "Device Not Found");
    EXPECT_EQ(statusLook(StatusLine::Init, 7).text, "Error");
    EXPECT_EQ(statusLook(StatusLine::Init, 7).rgb, 0x808080u);
    EXPECT_EQ(statusLook(StatusLine::Firmware, 7).text, "File Firmware not found");
    EXPECT_EQ(statusLook(StatusLine::Project, 7).text, "File Project not found");
    EXPECT_EQ(statusLook(StatusLine::Firmware, 8).text, "PROTECTION");
    EXPECT_EQ(statusLook(StatusLine::Project, 8).text, "Erase Memory");
    EXPECT_EQ(statusLook(StatusLine::Project, 8).rgb, 0xFFFF00u);
    EXPECT_EQ(statusLook(StatusLine::Firmware, 9).text, "Error");
    EXPECT_EQ(statusLook(StatusLine::Project, 9).text, "PROTECTION");
    EXPECT_EQ(statusLook(StatusLine::Project, -1).text, "Error");
    EXPECT_EQ(statusLook(StatusLine::Project, 4).rgb, 0x0000FFu);
}

}  // namespace
}  // namespace weaver
