/*
 * Checks how the rows of two frame files become a continuous run of byte positions, and how a
 * point map's text is split into cells and joined again. Frames are read from a project folder,
 * and positions are then translated both ways; the cell functions work on text alone.
 */
#include "configurator/editors/point_map_editing.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

TEST(MapFrames, ReadRequestsLieInTheTransmitFramesWriteRequestsInTheReceiveFrames) {
    testing::TempDir project;
    testing::writeFile(project / "J1939_Transmit.xml",
                       R"(<T><row Priority="6" DataPage="0" PGN="61444" SourceAddress="0" )"
                       R"(NumByte="4"/><row Priority="3" DataPage="1" PGN="1" SourceAddress="7" )"
                       R"(NumByte="8"/></T>)");
    testing::writeFile(project / "J1939_Receive.xml",
                       R"(<R><row DataPage="0" PGN="65262" SourceAddress="3" NumBytes=""/>)"
                       R"(<row DataPage="0" PGN="65263" SourceAddress="3" NumBytes="20"/></R>)");
    const std::vector<MapFrame> transmit = mapFrames(project.path(), true);
    ASSERT_EQ(transmit.size(), 2u);
    EXPECT_EQ(transmit[0].description, "PRI: 6; DP: 0; PGN: 61444; SA: 0; (4)");
    EXPECT_EQ(transmit[1].description, "PRI: 3; DP: 1; PGN: 1; SA: 7; (8)");
    // The offset is the sum of the bytes before the frame, here the 4 of the first one.
    EXPECT_EQ(transmit[1].dataOffset, 4);
    // Byte 1 of the second frame follows the four bytes of the first: position 5.
    EXPECT_EQ(dataPosition(transmit[1], 1), 5);
    const auto found = frameByteOf(transmit, 5);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->frame, 1u);
    EXPECT_EQ(found->byte, 1);
    // Positions count from 1 and the frames hold 4 + 8 = 12 bytes, so 0 and 13 lie just outside.
    EXPECT_FALSE(frameByteOf(transmit, 0));
    EXPECT_FALSE(frameByteOf(transmit, 13));

    const std::vector<MapFrame> receive = mapFrames(project.path(), false);
    ASSERT_EQ(receive.size(), 2u);
    EXPECT_EQ(receive[0].description, "DP: 0; PGN: 65262; SA: 3; ");
    EXPECT_EQ(receive[0].bytes, 8) << "a blank byte count is a whole frame";
    EXPECT_EQ(receive[1].dataOffset, 8);
    // A folder that does not exist gives no frames instead of an error.
    EXPECT_TRUE(mapFrames(project / "none", false).empty());
}

TEST(PointCells, ListEntriesInTheirPlacesAndBackToText) {
    // Three entries for four places: the last cell is filled up as empty. A 0 reads as no
    // position, and so does 2001, while 2000 is kept.
    const std::vector<PointCells> status = pointCells("[10,0][2000,8][2001,1]", 4, false);
    ASSERT_EQ(status.size(), 4u);
    EXPECT_EQ(status[0].first, "10");
    EXPECT_EQ(status[0].second, kNoPosition);
    EXPECT_EQ(status[1].second, "8");
    EXPECT_EQ(status[2].first, kNoPosition);
    EXPECT_EQ(status[3].first, kNoPosition);
    // Cells without a position are written as 0, so the entry 2001,1 comes back as 0,1.
    EXPECT_EQ(mapText(status), "[10,0][2000,8][0,1][0,0]");
    EXPECT_EQ(pointCells("[1,300]", 1, true)[0].second, "300");
    EXPECT_EQ(mapText({}), "");
}

}  // namespace
}  // namespace weaver
