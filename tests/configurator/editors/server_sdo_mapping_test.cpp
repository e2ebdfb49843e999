/*
 * Checks the rules for SDO server definitions attached to transmit frames, without a window. An
 * index and sub-index pair may occur once across all frames, and each verdict can carry the
 * position of the field that failed. The second test covers a stored row that cannot be read, and
 * the question this leads to before saving.
 */
#include "configurator/editors/server_sdo_mapping.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

// The numbers are the dimension, four byte positions and the send flag. Bytes 1 to 4 fit into an
// 8-byte frame, so a test can break one rule at a time.
TSDO entry(const char* index, const char* subIndex) {
    return {index, subIndex, 0, 1, 2, 3, 4, 0};
}

TEST(ServerSdoMapping, IndexAndSubIndexTogetherAreUniqueByValue) {
    TempDir dir;
    const ProjectFiles files = Set_Files(dir.path());
    writeFile(files.document(DocumentId::J1939Transmit),
              R"(<ReceiveNMEA2000><row Priority="6" DataPage="0" PGN="1" SourceAddress="0"/>)"
              R"(<row Priority="6" DataPage="0" PGN="2" SourceAddress="0"/></ReceiveNMEA2000>)");
    ServerSdoMapping mapping(serverSdoWriteMapping());
    EXPECT_EQ(mapping.load(files), "");
    using V = DefinitionVerdict;
    EXPECT_EQ(mapping.add(0, entry("0x2000", "0")), V{V::Stored});
    // 8192 is 0x2000 and 0x0 is 0, so this is the pair just stored under the other frame.
    EXPECT_EQ(mapping.add(1, entry("8192", "0x0")), V{V::KeyInUse});
    EXPECT_EQ(mapping.add(1, entry("$2000", "1")), V{V::Stored});
    EXPECT_EQ(mapping.add(1, entry("0x2001", "0")), V{V::Stored});
    // Modify may keep its own pair, or take one that is free.
    EXPECT_EQ(mapping.modify(1, 0, entry("0x2000", "1")), V{V::Stored});
    EXPECT_EQ(mapping.modify(1, 0, entry("0x2001", "0")), V{V::KeyInUse});
    EXPECT_EQ(mapping.modify(1, 0, entry("0x2000", "2")), V{V::Stored});
    // The range rules come first, in order.
    EXPECT_EQ(mapping.add(0, entry("0x6000", "300")), (V{V::OutOfRange, 0}));
    // The number beside the verdict is the field's position: 0 for the index, 1 for the sub-index.
    // 0x5FFF is the last valid index, so now the sub-index 300 is the one refused.
    EXPECT_EQ(mapping.add(0, entry("0x5FFF", "300")), (V{V::OutOfRange, 1}));
    TSDO beyondTheFrame = entry("0x5FFF", "0");
    beyondTheFrame.Byte3 = 9;
    // Counting on from there, the dimension is 2 and the first byte 3, so the third byte is field
    // 5.
    EXPECT_EQ(mapping.add(0, beyondTheFrame), (V{V::ByteNotInFrame, 5}));
}

TEST(ServerSdoMapping, WriteRowWithoutSendSdoStopsTheReading) {
    TempDir dir;
    const ProjectFiles files = Set_Files(dir.path());
    writeFile(files.document(DocumentId::J1939Transmit),
              R"(<ReceiveNMEA2000><row Priority="6" DataPage="0" PGN="1" SourceAddress="0"/>)"
              R"(</ReceiveNMEA2000>)");
    // The row is complete except for the send flag, which the write mapping requires.
    writeFile(files.document(DocumentId::CanopenServerSdoWrite),
              R"(<DefineSDOServerTraJ1939><row NrPdo="1" Index="0x2000" SubIndex="0" )"
              R"(Dimension="0" B1="1" B2="0" B3="0" B4="0"/></DefineSDOServerTraJ1939>)");
    ServerSdoMapping mapping(serverSdoWriteMapping());
    EXPECT_EQ(mapping.load(files),
              "\"CANopen_Define_Server_SDO_Write.xml\": row 1 has no attribute \"Send_SDO\"; it "
              "and the rows after it are not read.");
    EXPECT_EQ(mapping.lossQuestion(),
              "1 SDO definitions stored in \"CANopen_Define_Server_SDO_Write.xml\" could not be "
              "read; saving erases them. Save anyway?");
}

}  // namespace
}  // namespace weaver
