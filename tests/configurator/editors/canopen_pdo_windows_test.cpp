/*
 * Runs the two PDO windows with typed input, from the choice of a J1939 frame to the saved XML.
 * The fixture writes three frames and then shows the window; after that, the tests type rows,
 * press OK through ok() and read its message, with "" meaning accepted. The transmit window offers
 * the received J1939 frames and the receive window the transmitted ones, which the second template
 * argument selects.
 */
#include "configurator/editors/canopen_pdo_windows.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::writeFile;

const char* const kThreeFrames =
    R"(<ReceiveNMEA2000><row DataPage="0" PGN="65262" SourceAddress="0"/>)"
    R"(<row DataPage="0" PGN="65263" SourceAddress="0"/>)"
    R"(<row DataPage="0" PGN="61444" SourceAddress="0"/></ReceiveNMEA2000>)";

// A PDO window of the J1939 / CANopen converter, shown and active over the given J1939 frames.
template <typename Window, DocumentId Frames>
class PdoWindow : public testing::TableWindowFixture<Window, 4> {
protected:
    using Base = testing::TableWindowFixture<Window, 4>;
    // The frames must be on disk before the window is shown, as showing it builds the list to
    // choose from.
    void SetUp() override {
        Base::SetUp();
        writeFrames(kThreeFrames);
        this->showActive();
    }
    void writeFrames(const std::string& frames) {
        writeFile(this->state.files().document(Frames), frames);
    }
};

class TransmitPdoWindow : public PdoWindow<TFDefine_TPDO, DocumentId::J1939Receive> {};

TEST_F(TransmitPdoWindow, FrameIsChosenFromTheReceiveFramesAndStoredByItsNumber) {
    EXPECT_EQ(window.windowTitle(), "Define Transmit PDO");
    // At least 700 pixels wide, and wide enough to show every column.
    EXPECT_EQ(window.height(), 337);
    EXPECT_GE(window.width(), 700);
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(grid->horizontalHeaderItem(6)->text(), "On CAN");

    // Typing "3" in the list cell picks the third frame.
    typeRow(0, {"0x181", "8", "2", "3", "Y", "", "", "", "oil"});
    EXPECT_EQ(cell(0, 4), "3;61444;0;");
    // Eight bytes from byte 2 would end at byte 9; starting at byte 1 they fit.
    EXPECT_EQ(ok(), "Error in row 1!! Dimension and Start Byte are not correct together");
    retype(0, 3, "1");
    EXPECT_EQ(ok(), "");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readFile(document),
              R"(<Define_TPDO><row COB-ID="0x181" Dimension="8" Offset="1" Frame_J1939="3" )"
              R"(DataChange="Y" OnCAN="" OnTimer="" SendTimer="" Mnemonic="oil"/></Define_TPDO>)"
              R"(<!--SW_VERSION = 1.100-->)");

    show();
    EXPECT_EQ(cell(0, 4), "3;61444;0;");

    // Two frames left: the PDO opens without a frame, and OK refuses it until one is chosen.
    writeFrames(R"(<ReceiveNMEA2000><row DataPage="0" PGN="65262" SourceAddress="0"/>)"
                R"(<row DataPage="0" PGN="65263" SourceAddress="0"/></ReceiveNMEA2000>)");
    // Showing the window again rereads both the PDO and the J1939 document. Stored number 3 has no
    // match among two frames.
    showActive();
    EXPECT_EQ(cell(0, 4), "");
    EXPECT_EQ(ok(), "Error in row 1!! No J1939 Frame is chosen");
    retype(0, 4, "2");
    EXPECT_EQ(cell(0, 4), "2;65263;0;");
    EXPECT_EQ(ok(), "");
}

TEST_F(TransmitPdoWindow, SendTimerCountsOnlyWithOnTimerTicked) {
    // Row 1 passes with a send timer of 0 because On Timer is empty, so the message names row 2,
    // where it is Y. The upper limit of 1000000 is itself allowed.
    typeRow(0, {"0x181", "8", "1", "1", "", "", "", "0"});
    typeRow(1, {"0x182", "4", "1", "2", "", "", "Y", "0"});
    EXPECT_EQ(ok(), "Error in row 2!! Send Timer must be between 1 and 1000000 ms");
    retype(1, 8, "1000000");
    EXPECT_EQ(ok(), "");
}

class ReceivePdoWindow : public PdoWindow<TFDefine_RPDO, DocumentId::J1939Transmit> {};

TEST_F(ReceivePdoWindow, FrameIsChosenFromTheTransmitFrames) {
    EXPECT_EQ(window.windowTitle(), "Define Receive PDO");
    EXPECT_EQ(window.size(), QSize(700, 337));
    typeRow(0, {"0x7FF", "9", "1", "1", "rpm"});
    // Nine bytes break the range of Dimension, which is checked before its sum with Start Byte.
    EXPECT_EQ(ok(), "Error in row 1!! Dimension must be between 1 and 8");
    retype(0, 2, "2");
    EXPECT_EQ(ok(), "");
    EXPECT_EQ(readFile(document),
              R"(<Define_RPDO><row COB-ID="0x7FF" Dimension="2" Offset="1" Frame_J1939="1" )"
              R"(Mnemonic="rpm"/></Define_RPDO><!--SW_VERSION = 1.100-->)");
}

}  // namespace
}  // namespace weaver
