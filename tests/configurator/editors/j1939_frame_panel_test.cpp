/*
 * Checks the five-frame J1939 panel from its stored rows to its saved document, and the node guard
 * table that shares the table document code. Loading replaces an unreadable row by the default of
 * its own position, checking reports the first fault in frame order, and building writes the texts
 * just as they are held. These tests call the functions directly and open no window.
 */
#include "configurator/editors/j1939_frame_panel.h"

#include <gtest/gtest.h>

#include "common/xml_document.h"
#include "configurator/editors/node_guard_table.h"
#include "configurator/editors/table_document.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

// Each position has a default of its own, which is why the index is passed on: the PGN and source
// address of frame index 4 are 0x0005 and 0x05.
J1939FramePanel defaults() {
    J1939FramePanel frames;
    for (std::size_t k = 0; k < kPanelFrames; ++k) frames[k] = defaultFrameRow(k);
    return frames;
}

TEST(J1939FramePanel, RowsThatCannotBeReadTakeTheirOwnDefaults) {
    TempDir project;
    const std::filesystem::path path = project.path() / "CANopen_Define_Client_SDO.xml";
    // The file does not exist yet at this point, and loading still yields usable frames.
    EXPECT_EQ(loadFramePanel(path).frames[4], (J1939FrameRow{"0", "0", "0x0005", "0x05", ""}));
    // Row 2 lacks the Mnemonic attribute and row 5 has Priority 8, so both fall back to their
    // defaults. In row 3 the texts "0x6" and " 01" are read as numbers and become "6" and "1".
    // Such replaced rows do not count as a load error.
    writeFile(path, R"(<J1939_Frames_SDOClient>)"
                    R"(<row Priority="0" DataPage="1" PGN="0xEF00" SA="0x10" Mnemonic="rq"/>)"
                    R"(<row Priority="6" DataPage="0" PGN="0xFF00" SA="0x80"/>)"
                    R"(<row Priority="0x6" DataPage=" 01" PGN="3" SA="3" Mnemonic=""/>)"
                    R"(<row Priority="3" DataPage="7" PGN="2" SA="2" Mnemonic="high page"/>)"
                    R"(<row Priority="8" DataPage="0" PGN="1" SA="1" Mnemonic=""/>)"
                    R"(</J1939_Frames_SDOClient>)");
    const FramePanelLoad load = loadFramePanel(path);
    EXPECT_EQ(load.error, "");
    J1939FramePanel expected = defaults();
    expected[0] = {"0", "1", "0xEF00", "0x10", "rq"};
    // List positions are shown as the lists spell them.
    expected[2] = {"6", "1", "3", "3", ""};
    // A data page the list no longer offers is kept, for OK to refuse.
    expected[3] = {"3", "7", "2", "2", "high page"};
    EXPECT_EQ(load.frames, expected);

    // An unclosed element makes the whole document unreadable: the five frames become defaults
    // and, unlike with single bad rows, an error is returned.
    writeFile(path, "<J1939_Frames_SDOClient><row>");
    EXPECT_EQ(loadFramePanel(path).frames, defaults());
    EXPECT_NE(loadFramePanel(path).error, "");
}

TEST(J1939FramePanel, DocumentHoldsTheFiveFramesAsShown) {
    J1939FramePanel frames = defaults();
    // The address is given in decimal among hexadecimal defaults to show that saving does not
    // convert it.
    frames[1] = {"6", "1", "0xFF00", "128", "answer"};
    pugi::xml_document document;
    buildFramePanelDocument(frames, "NG_J1939_Frames", variantRecord(4).versionComment(), document);
    EXPECT_EQ(serializeXml(document),
              R"(<NG_J1939_Frames><row Priority="0" DataPage="0" PGN="0x0001" SA="0x01" )"
              R"(Mnemonic=""/><row Priority="6" DataPage="1" PGN="0xFF00" SA="128" )"
              R"(Mnemonic="answer"/><row Priority="0" DataPage="0" PGN="0x0003" SA="0x03" )"
              R"(Mnemonic=""/><row Priority="0" DataPage="0" PGN="0x0004" SA="0x04" )"
              R"(Mnemonic=""/><row Priority="0" DataPage="0" PGN="0x0005" SA="0x05" )"
              R"(Mnemonic=""/></NG_J1939_Frames><!--SW_VERSION = 1.100-->)");
}

// Each frame's PGN before its source address, frame after frame; the messages follow the
// LangStrings rows from the window's first.
TEST(J1939FramePanel, ChecksInOrder) {
    const LangStrings lang;
    // Each frame owns two message rows, first the PGN's and then the source address's: row 393 + 2
    // * frame, plus 1 for the address. Frame index 2 with a bad PGN gives 397, and frame index 4
    // with a bad address gives 393 + 8 + 1 = 402. The second case has both values out of range and
    // must report the PGN.
    const struct {
        std::size_t frame;
        const char* pgn;
        const char* sourceAddress;
        const char* dataPage;
        std::optional<std::size_t> messageRow;  // from 393 on
        FrameField field;
    } cases[] = {
        {0, "0xFFFF", "253", "1", std::nullopt, FrameField::Pgn},
        {0, "0x10000", "254", "0", 393, FrameField::Pgn},
        {0, "0", "254", "0", 394, FrameField::SourceAddress},
        {0, "", "0", "0", 393, FrameField::Pgn},
        {2, "-1", "0", "0", 397, FrameField::Pgn},
        {4, "1", "x", "0", 402, FrameField::SourceAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame) + " " + c.pgn + " " + c.sourceAddress);
        J1939FramePanel frames = defaults();
        frames[c.frame].pgn = c.pgn;
        frames[c.frame].sourceAddress = c.sourceAddress;
        frames[c.frame].dataPage = c.dataPage;
        // A later frame's fault never shows before an earlier one's.
        if (c.frame < 4) frames[4].pgn = "0x10000";
        const std::optional<FramePanelFault> fault = framePanelFault(frames, 393, lang);
        ASSERT_TRUE(fault);
        // A case without a row is itself valid, so the fault found is the one planted in the last
        // frame's PGN, at row 393 + 8 = 401.
        if (!c.messageRow) {
            EXPECT_EQ(fault->message, lang.get(401));
            continue;
        }
        EXPECT_EQ(fault->message, lang.get(*c.messageRow));
        EXPECT_EQ(fault->frame, c.frame);
        EXPECT_EQ(fault->field, c.field);
    }
    J1939FramePanel frames = defaults();
    // The data page is checked too, and its message counts frames from 1, so index 1 is reported
    // as frame 2.
    frames[1].dataPage = "2";
    const std::optional<FramePanelFault> fault = framePanelFault(frames, 423, lang);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, "Error in Frame J1939 2. Data Page must be 0 or 1");
    EXPECT_EQ(fault->field, FrameField::DataPage);
    EXPECT_EQ(framePanelFault(defaults(), 423, lang), std::nullopt);
}

TEST(NodeGuardTable, RowsUpToTheFirstEmptyNodeIdAreCheckedAndSaved) {
    const TableDescription& table = nodeGuardTable();
    EXPECT_EQ(table.rowCount, 32);
    const struct {
        RowCells row;
        const char* error;
    } cases[] = {
        {{"1", "1", "1", ""}, ""},
        {{"127", "65535", "255", "m"}, ""},
        {{"128", "1", "1", ""}, "Error in row 1!! Node ID must be between 1 and 127"},
        {{"5", "0", "1", ""}, "Error in row 1!! Guard Time must be between 1 and 65535 ms"},
        {{"5", "1", "256", ""}, "Error in row 1!! Life Time Factor must be between 1 and 255"},
    };
    for (const auto& c : cases) {
        TableContent content(table);
        content.setRow(0, c.row);
        // These zeros would be refused if they were checked. Row index 1 is left empty, which ends
        // the table before them.
        content.setRow(2, {"0", "0", "0", "unchecked"});
        // No fault comes back as an empty optional, which value_or turns into the empty text of
        // the accepted cases.
        EXPECT_EQ(Controllo_dati(table, content, LangStrings()).value_or(""), c.error) << c.row[0];
    }
    TableContent content(table);
    content.setRow(0, {"5", "1000", "3", "pump"});
    // This row is valid, yet the empty Node ID above it ends the table, so it is missing from the
    // saved document.
    content.setRow(2, {"6", "1000", "3", "after the gap"});
    pugi::xml_document document;
    buildTableDocument(table, content, document, variantRecord(4).versionComment());
    EXPECT_EQ(serializeXml(document),
              R"(<Node_Guarding><row NodeID="5" GuardTime="1000" LifeTimeFactor="3" )"
              R"(Mnemonic="pump"/></Node_Guarding><!--SW_VERSION = 1.100-->)");
}

}  // namespace
}  // namespace weaver
