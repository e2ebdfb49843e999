/*
 * Drives the table window for serial read requests together with the dialog that edits a row's
 * register map. A test fills a grid row, opens the dialog by button or double click, acts on it
 * from inside its modal loop and then looks at the map text that came back to the cell. The dialog
 * takes its choices from the transmit frames, so the fixture writes those before it shows the
 * window. The last test saves the table and compares the whole document.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include "configurator/editors/master_table_windows.h"
#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::writeFile;

class SerialReadWindow : public testing::TableWindowFixture<TFModbusReadReq_560, 5> {
protected:
    void SetUp() override {
        TableWindowFixture::SetUp();
        // The frames have different lengths, 4 and 8 bytes, so that a byte of the second frame
        // gets a number that shows how the map counts.
        writeFile(state.files().document(DocumentId::J1939Transmit),
                  R"(<T><row Priority="6" DataPage="0" PGN="61444" SourceAddress="0" )"
                  R"(NumByte="4"/><row Priority="6" DataPage="0" PGN="61445" )"
                  R"(SourceAddress="0" NumByte="8"/></T>)");
        showActive();
    }
    // Runs `act` on the map dialog once it is shown; false when it was not shown.
    bool inMapDialog(const std::function<void(TFConf_Regs_560&)>& act,
                     const std::function<void()>& open) {
        bool shown = false;
        // The timer is set before open() because a modal dialog blocks there; the callback then
        // runs in the dialog's own event loop. It must also close the dialog, or open() would not
        // return.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFConf_Regs_560*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown = true;
            act(*dialog);
        });
        open();
        // Lets the timer fire when no dialog came up. The callback refers to local variables, so
        // it must not be left pending after the return.
        QApplication::processEvents();
        return shown;
    }
    static void pressIn(QWidget& dialog, const char* name) {
        dialog.findChild<QPushButton*>(name)->click();
    }
};

TEST_F(SerialReadWindow, MapButtonEditsTheRowsMapFromTheFrames) {
    // Two points start at address 40, but the map has a pair for the first one only, so the second
    // point shows "<None>".
    setRow(0, {"3", "Holding Register", "40", "2", "100", "0", "[1,2]", ""});
    grid->setCurrentCell(0, 1);
    QStringList rowNumbers;
    const bool shown = inMapDialog(
        [&](TFConf_Regs_560& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Configure Registers");
            EXPECT_EQ(dialog.findChild<QLabel*>("L_NumPoint")->text(), "Num Point : 2");
            QTableWidget* points = dialog.points();
            for (int r = 0; r < points->rowCount(); ++r) rowNumbers << points->item(r, 0)->text();
            EXPECT_EQ(points->item(0, 1)->text(), "1");
            EXPECT_EQ(points->item(1, 1)->text(), "<None>");
            // Byte 2 of the second frame, into the second point's low byte.
            dialog.findChild<QComboBox*>("CB_Frame")->setCurrentIndex(1);
            dialog.findChild<QComboBox*>("CB_Byte")->setCurrentIndex(1);
            points->setCurrentCell(1, 2);
            pressIn(dialog, "Btn_Import");
            pressIn(dialog, "Btn_OK");
        },
        [&] { press("Btn_RegMap"); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(rowNumbers, (QStringList{"40", "41"}));
    // Bytes are numbered through all frames in turn: byte 2 of the second frame comes after the 4
    // bytes of the first, so it is 4 + 2 = 6. The high byte was not chosen and is written as 0.
    EXPECT_EQ(cell(0, 7), "[1,2][0,6]");

    // A double click on the map cell opens it too; Cancel changes nothing, and a double click
    // on a filled point chooses its frame and byte.
    const bool again = inMapDialog(
        [&](TFConf_Regs_560& dialog) {
            // Going back, 6 is more than the 4 bytes of the first frame, so it selects the second
            // frame and byte 2.
            emit dialog.points()->cellDoubleClicked(1, 2);
            EXPECT_EQ(dialog.findChild<QComboBox*>("CB_Frame")->currentIndex(), 1);
            EXPECT_EQ(dialog.findChild<QComboBox*>("CB_Byte")->currentText(), "2");
            // An edit that Cancel has to throw away; without it the unchanged cell would prove
            // nothing.
            dialog.points()->item(0, 1)->setText("7");
            pressIn(dialog, "Btn_Cancel");
        },
        [&] { doubleClick(0, 7); });
    EXPECT_TRUE(again);
    EXPECT_EQ(cell(0, 7), "[1,2][0,6]");
}

TEST_F(SerialReadWindow, MapDialogFollowsTheLanguageOfItsTable) {
    state.lang.set(572, "Configura Registri");
    state.lang.set(588, "Importa");
    // Changed strings reach the widgets only through this call, and it has to pass them on to the
    // dialog too.
    window.Set_Lang();
    EXPECT_EQ(window.mapDialog().windowTitle(), "Configura Registri");
    EXPECT_EQ(window.mapDialog().findChild<QPushButton*>("Btn_Import")->text(), "Importa");
}

TEST_F(SerialReadWindow, RowsWithoutSlaveIdHaveNoMapToEdit) {
    setRow(1, {"", "Coil Status", "0", "1"});
    grid->setCurrentCell(1, 1);
    // The callback rejects the dialog, so if one did open the test would fail instead of hanging.
    EXPECT_FALSE(inMapDialog([](TFConf_Regs_560& dialog) { dialog.reject(); },
                             [&] { press("Btn_RegMap"); }));
}

TEST_F(SerialReadWindow, SavesUnderTheWriteRootAndSkipsBlankRows) {
    setRow(0, {"3", "Coil Status", "0", "1", "100", "0", "[1,1]", ""});
    // Row 1 stays blank between two filled rows, to show that saving goes on past a gap and does
    // not end there.
    setRow(2, {"4", "Holding Register", "0", "1", "100", "0", "[2,3]", ""});
    press("Btn_OK");
    // The window closes only when the save succeeds, so on failure the collected error texts are
    // printed.
    EXPECT_FALSE(window.isVisible()) << prompter.errors.join("\n").toStdString();
    EXPECT_EQ(readFile(document),
              R"(<ModbusWriteRequest><row SlaveID="3" Type="Coil Status" Address="0" NPoint="1" )"
              R"(PollTime="100" MaxError="0" Regs_Status_Map="[1,1]" Mnemonic=""/><row )"
              R"(SlaveID="4" Type="Holding Register" Address="0" NPoint="1" PollTime="100" )"
              R"(MaxError="0" Regs_Status_Map="[2,3]" Mnemonic=""/></ModbusWriteRequest>)"
              R"(<!--SW_VERSION = 1.300-->)");
}

}  // namespace
}  // namespace weaver
