/*
 * Checks how frames that move in an editor grid get new numbers, and how the mapping rows that
 * refer to them follow. The first test tracks grid rows back to the frames they held and turns a
 * list of saved rows into a new number, or none, for each old frame. The second applies such a
 * list to a mapping file and looks at the resulting document, its change flag and the count of
 * removed rows.
 */
#include "configurator/editors/frame_renumbering.h"

#include <gtest/gtest.h>

#include "common/xml_document.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;
using Numbers = std::vector<std::optional<std::size_t>>;

TEST(FrameOrigins, FollowsDeletedAndInsertedRowsToTheSavedPositions) {
    FrameOrigins origins(6, 4);  // frames 0 to 3 in rows 0 to 3, rows 4 and 5 empty
    EXPECT_EQ(origins.newNumbers({0, 1, 2, 3}), (Numbers{0, 1, 2, 3}));

    origins.deleteRow(1);  // frame 1 goes, frames 2 and 3 move up
    EXPECT_EQ(origins.newNumbers({0, 1, 2}), (Numbers{0, std::nullopt, 1, 2}));

    // The grid then holds new, 0, 2, 3. With rows 0 to 3 saved, frame 0 gets number 1, frames 2
    // and 3 have their old numbers again, and frame 1 stays without one.
    origins.insertRow(0);  // a new frame in front of all
    EXPECT_EQ(origins.newNumbers({0, 1, 2, 3}), (Numbers{1, std::nullopt, 2, 3}));

    // A frame that is not saved (below a blank key) has no number either.
    EXPECT_EQ(origins.newNumbers({0, 1}), (Numbers{1, std::nullopt, std::nullopt, std::nullopt}));

    // Rows pushed off the end of the grid take their frames with them.
    FrameOrigins full(2, 2);
    full.insertRow(0);
    EXPECT_EQ(full.newNumbers({0, 1}), (Numbers{1, std::nullopt}));
}

TEST(RenumberMapping, RenumbersRemovesAndKeepsRowsOfUnknownFrames) {
    TempDir dir;
    const std::filesystem::path path = dir.path() / "Define_J1939_Rec.xml";
    EXPECT_FALSE(renumberMapping(path, {0}, "c").has_value()) << "a missing file stays missing";

    writeFile(path,
              "<DefineRecJ1939>"
              "<row Num_Frame=\"0\" Mod_Index=\"10\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"/>"
              "<row Num_Frame=\"1\" Mod_Index=\"11\" Byte_HiPart=\"1\" Byte_LoPart=\"0\"/>"
              "<row Num_Frame=\"1\" Mod_Index=\"12\" Byte_HiPart=\"2\" Byte_LoPart=\"0\"/>"
              "<row Num_Frame=\"0x2\" Mod_Index=\"13\" Byte_HiPart=\"3\" Byte_LoPart=\"0\"/>"
              "<row Num_Frame=\"9\" Mod_Index=\"14\" Byte_HiPart=\"3\" Byte_LoPart=\"0\"/>"
              "</DefineRecJ1939><!--SW_VERSION = 1.101-->");
    // The list gives frames 0 to 2 their old numbers, so nothing changes: the hex spelling 0x2
    // does not count as a difference, nor does frame 9, which the list does not cover.
    const std::optional<RenumberedMapping> unchanged =
        renumberMapping(path, {0, 1, 2}, "SW_VERSION = 1.101");
    ASSERT_TRUE(unchanged.has_value());
    EXPECT_FALSE(unchanged->changed);
    EXPECT_EQ(unchanged->removedRegisters, 0u);

    // Frame 1 is gone, so its two rows are dropped and counted. 0x2 is read as 2 and becomes 1.
    // Frame 9 lies past the three entries of the list and keeps its number.
    const std::optional<RenumberedMapping> renumbered =
        renumberMapping(path, {0, std::nullopt, 1}, "SW_VERSION = 1.101");
    ASSERT_TRUE(renumbered.has_value());
    EXPECT_TRUE(renumbered->changed);
    EXPECT_EQ(renumbered->removedRegisters, 2u);
    EXPECT_EQ(serializeXml(renumbered->document),
              "<DefineRecJ1939>"
              "<row Num_Frame=\"0\" Mod_Index=\"10\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"/>"
              "<row Num_Frame=\"1\" Mod_Index=\"13\" Byte_HiPart=\"3\" Byte_LoPart=\"0\"/>"
              "<row Num_Frame=\"9\" Mod_Index=\"14\" Byte_HiPart=\"3\" Byte_LoPart=\"0\"/>"
              "</DefineRecJ1939><!--SW_VERSION = 1.101-->");

    writeFile(path, "<DefineRecJ1939><row");
    EXPECT_FALSE(renumberMapping(path, {0}, "c").has_value()) << "a malformed file is left alone";
}

}  // namespace
}  // namespace weaver
