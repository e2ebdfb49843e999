/*
 * Drives four frame table windows by simulated typing, button presses and clipboard keys, then
 * compares the messages of OK, the cells and the document written. The shared fixture supplies the
 * window, its grid, the document path and the prompter. A derived class that fills `before` in its
 * constructor gives the window a stored document to load, because SetUp writes that text ahead of
 * the showing. An accepted OK saves and hides the window, while a refused one returns its message
 * and leaves the window open for a correction.
 */
#include "configurator/editors/gateway_table_windows.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QTest>

#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::writeFile;

// A gateway table window of `Variant`, shown and active, filled with keys as a person does.
template <typename Window, int Variant>
class GatewayWindow : public testing::TableWindowFixture<Window, Variant> {
protected:
    using Base = testing::TableWindowFixture<Window, Variant>;

    // An empty `before` writes no file, so the window then starts without a document. The write
    // has to come before showActive(), or the showing would not find the stored rows. `this->` is
    // needed because the base class depends on the template parameters, and unqualified names are
    // not looked up there.
    void SetUp() override {
        Base::SetUp();
        if (!before.empty()) writeFile(this->document, before);
        this->showActive();
    }

    std::string before;  // the document as the window finds it
};

class ReceiveJ1939Window : public GatewayWindow<TFReceive_J1939_Frame_550, 6> {};

TEST_F(ReceiveJ1939Window, RequestTimeAndItsForm) {
    EXPECT_EQ(window.windowTitle(), "Receive J1939 Frames");
    EXPECT_EQ(window.findChild<QPushButton*>("Btn_InsRow")->text(), "Insert Row");
    EXPECT_EQ(grid->rowCount(), 250);
    EXPECT_EQ(grid->horizontalHeaderItem(9)->text(), "Time(ms)");

    // typeRow fills from column 1 on, so the ninth text lands in column 9, the one headed
    // Time(ms). Messages count rows from 1, while the grid calls here count from 0.
    typeRow(0, {"0", "65262", "0", "", "", "", "", "Y", "1", "m"});
    EXPECT_EQ(ok(), "Error in row 1!! Time(ms) must be between 0 and 10000000");
    EXPECT_TRUE(window.isVisible());
    retype(0, 9, "2");
    EXPECT_EQ(ok(), "");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readFile(document),
              R"(<ReceiveNMEA2000><row DataPage="0" PGN="65262" SourceAddress="0" )"
              R"(TransportProtocol="" StartByte="" NumBytes="" CancelData="" OnRequest="Y" )"
              R"(OnReq_Time="2" Mnemonic="m"/></ReceiveNMEA2000><!--SW_VERSION = 1.101-->)");
}

class FullReceiveJ1939Window : public ReceiveJ1939Window {
protected:
    // The two stored frames take 1000 + 992 = 1992 bytes. At 8 bytes for a frame without transport
    // protocol, a third row reaches exactly 2000 and still fits, and a fourth makes 2008, so the
    // fault is reported at row 4.
    FullReceiveJ1939Window() {
        before = R"(<ReceiveNMEA2000><row DataPage="0" PGN="1" SourceAddress="0" )"
                 R"(TransportProtocol="Y" StartByte="0" NumBytes="1000" CancelData="N" )"
                 R"(Mnemonic=""/><row DataPage="0" PGN="2" SourceAddress="0" )"
                 R"(TransportProtocol="Y" StartByte="0" NumBytes="992" CancelData="N" )"
                 R"(Mnemonic=""/></ReceiveNMEA2000>)";
    }
};

TEST_F(FullReceiveJ1939Window, DataAboveTwoThousandBytesFailsAtTheRowThatPassesThem) {
    // The stored rows have neither OnRequest nor OnReq_Time; loading fills the gaps with "N" and
    // "1000".
    EXPECT_EQ(cell(0, 8), "N");
    EXPECT_EQ(cell(0, 9), "1000");
    typeRow(2, {"0", "3", "0"});
    typeRow(3, {"0", "4", "0"});
    EXPECT_EQ(ok(), "Error in row 4!! The Configuration use more of 2000 bytes");
    // Btn_DelRow acts on the current cell's row. Index 3 is row 4 of the message, and removing it
    // brings the sum back to the permitted 2000.
    grid->setCurrentCell(3, 1);
    clickButton("Btn_DelRow");
    EXPECT_EQ(ok(), "");
}

class TransmitJ1939Window : public GatewayWindow<TFTransmit_J1939_Frame_550, 6> {
protected:
    // The stored row lacks NumByte and the OnRequest, DataChange and OnTimer attributes, so the
    // test can see what loading puts in their place. The transmit table is read from and saved
    // under the root ReceiveNMEA2000 as well.
    TransmitJ1939Window() {
        before = R"(<ReceiveNMEA2000><row Priority="6" DataPage="0" PGN="61444" )"
                 R"(SourceAddress="0" Mnemonic="old"/></ReceiveNMEA2000>)";
    }
};

TEST_F(TransmitJ1939Window, OldDocumentLoadsUntickedAndPgnRangeFollowsTheDataPage) {
    EXPECT_TRUE(grid->isColumnHidden(5));
    EXPECT_EQ(cell(0, 6), "N");
    EXPECT_EQ(cell(0, 7), "N");
    EXPECT_EQ(cell(0, 8), "N");
    EXPECT_EQ(cell(0, 9), "1000");

    // Column 5 is hidden and typing skips it: the fourth text goes to column 4, the fifth to
    // column 6 and the eighth, "100", to column 9.
    typeRow(1, {"3", "0", "0x1FFFF", "0", "", "Y", "Y", "100"});
    EXPECT_EQ(cell(1, 4), "0");
    EXPECT_EQ(cell(1, 9), "100");
    // The upper limit of the PGN depends on the data page: page 0 refuses 0x20000, while page 1
    // already refuses 0x10000 and accepts 0xFFFF.
    const struct {
        const char* dataPage;
        const char* pgn;
        const char* error;
    } cases[] = {
        {"0", "0x20000", "Error in row 2!! PGN must be between 0x00000 and 0x1FFFF"},
        {"1", "0x10000", "Error in row 2!! PGN must be between 0x00000 and 0x1FFFF"},
        {"1", "0xFFFF", ""},
    };
    for (const auto& c : cases) {
        // Showing a window that a refused OK left open changes nothing; the call matters for a
        // case that follows an accepted one.
        window.show();
        retype(1, 2, c.dataPage);
        retype(1, 3, c.pgn);
        EXPECT_EQ(ok(), c.error) << c.pgn;
    }
    // A PGN is saved as it was typed, here in hexadecimal. NumByte comes out as 8 for the loaded
    // row and for the typed one, though neither was given a value.
    EXPECT_EQ(readFile(document),
              R"(<ReceiveNMEA2000><row Priority="6" DataPage="0" PGN="61444" SourceAddress="0" )"
              R"(NumByte="8" OnRequest="N" DataChange="N" OnTimer="N" OnTimer_Time="1000" )"
              R"(Mnemonic="old"/><row Priority="3" DataPage="1" PGN="0xFFFF" SourceAddress="0" )"
              R"(NumByte="8" OnRequest="" DataChange="Y" OnTimer="Y" OnTimer_Time="100" )"
              R"(Mnemonic=""/></ReceiveNMEA2000><!--SW_VERSION = 1.101-->)");
}

TEST_F(TransmitJ1939Window, TableEndsAtTheFirstBlankPriority) {
    typeRow(1, {"", "0", "65280", "0"});
    typeRow(2, {"5", "0", "65281", "0"});
    // The confirmation is queued before OK is pressed. Rows 2 and 3 both hold data, hence the
    // count of 2, and row 3 is dropped although it has a Priority of its own.
    prompter.answers = {true};
    EXPECT_EQ(ok(), "");
    EXPECT_EQ(prompter.questions,
              QStringList{"Row 2 has no Priority, so the table ends above it. Saving drops the 2 "
                          "rows from row 2 on that hold data. Save anyway?"});
    EXPECT_EQ(readFile(document).find("65281"), std::string::npos);
}

TEST_F(TransmitJ1939Window, CopyAndPastePassOverTheHiddenNumByte) {
    // Nine fields are pasted over ten columns: "7" goes to column 4, the next field, "Y", to
    // column 6, and the hidden column 5 stays empty. Copying the same ten columns leaves it out
    // again and gives back the identical text.
    QApplication::clipboard()->setText("3\t1\t65280\t7\tY\tN\tY\t50\tpasted\n");
    click(1, 1);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 4), "7");
    EXPECT_EQ(cell(1, 5), "");
    EXPECT_EQ(cell(1, 6), "Y");
    EXPECT_EQ(cell(1, 9), "50");
    EXPECT_EQ(cell(1, 10), "pasted");

    grid->setRangeSelected(QTableWidgetSelectionRange(1, 1, 1, 10), true);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "3\t1\t65280\t7\tY\tN\tY\t50\tpasted\n");
}

class ReceiveCanWindow : public GatewayWindow<TFReceive_CAN_Frames, 6> {};

TEST_F(ReceiveCanWindow, IdentifierRangeFollowsTheTypeAndBytesPastTheDimensionAreFree) {
    EXPECT_EQ(window.windowTitle(), "Receive CAN Frames");
    // With Dimension 2 the contents of Byte1 and Byte2 count, so "abc" in Byte3 raises no error
    // and is saved as it stands.
    typeRow(0, {"0x7FF", "2.0A", "2", "0", "1", "abc", "", "", "", "", "", "10", "m"});
    EXPECT_EQ(cell(0, 2), "2.0A (11bits)");
    // 0x800 is 2048, one more than 11 bits can hold, so it fails as 2.0A and passes as 2.0B with
    // its 29 bits.
    const struct {
        const char* cobId;
        const char* type;
        const char* error;
    } cases[] = {
        {"0x800", "2.0A", "Error in row 1!! Cob-ID must be between 0 and 2047"},
        {"0x800", "2.0B", ""},
    };
    for (const auto& c : cases) {
        window.show();
        retype(0, 1, c.cobId);
        retype(0, 2, c.type);
        EXPECT_EQ(ok(), c.error) << c.cobId << " " << c.type;
    }
    // The raw strings need the delimiter `-` because "(29bits)" is followed by a quote, which
    // would end a plain raw string early.
    EXPECT_EQ(readFile(document),
              R"-(<Receive_CAN><row Cob-ID="0x800" Type="2.0B (29bits)" Dimension="2" Byte1="0" )-"
              R"-(Byte2="1" Byte3="abc" Byte4="" Byte5="" Byte6="" Byte7="" Byte8="" )-"
              R"-(TimeOut="10" Mnemonic="m"/></Receive_CAN><!--SW_VERSION = 1.101-->)-");
}

class TransmitCanWindow : public GatewayWindow<TFTransmit_CAN_Frames, 10> {};

TEST_F(TransmitCanWindow, UntickedTimeNeedsNoPeriodAndTextsFollowTheLanguage) {
    EXPECT_EQ(window.findChild<QLabel*>("L_SW_Desc")->text(), "Transmit CAN Frames");
    // Rows 630 and 649 supply the title and the heading of column 13; the test calls Set_Lang() to
    // bring the changed texts into the open window.
    state.lang.set(630, "Trasmissione CAN");
    state.lang.set(649, "Tempo");
    window.Set_Lang();
    EXPECT_EQ(window.windowTitle(), "Trasmissione CAN");
    EXPECT_EQ(grid->horizontalHeaderItem(13)->text(), "Tempo");

    typeRow(0, {"1", "2.0A", "1", "5", "", "", "", "", "", "", "", "Y", "", ""});
    EXPECT_EQ(ok(), "");
    EXPECT_NE(readFile(document).find(R"(DataChange="Y" Time="" Time_ms="")"), std::string::npos)
        << readFile(document);
}

}  // namespace
}  // namespace weaver
