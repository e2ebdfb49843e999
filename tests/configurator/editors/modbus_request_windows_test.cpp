/*
 * Drives the request and alarm table windows through their grid and buttons, with
 * TableWindowFixture supplying the window, the grid, the recorded prompts and the document path. A
 * test shows the window, fills cells, presses a button and looks at the prompts, the cells or the
 * saved file. Project settings are taken up when the window is shown, so a test that changes them
 * hides the window and shows it again.
 */
#include "configurator/editors/modbus_request_windows.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::writeFile;

class ReadRequestWindow : public testing::TableWindowFixture<TFModbusReadRequest, 2> {
protected:
    // The items the Position cell's drop-down list offers in `row`.
    QStringList positionItems(int row) {
        // Grid column 0 is not part of the table, so a table column's index is one higher in the
        // grid.
        const int column = 1 + static_cast<int>(tcp_request_column::Position);
        // A second click on the current cell opens its editor.
        click(row, column);
        click(row, column);
        auto* list = grid->findChild<QComboBox*>();
        EXPECT_NE(list, nullptr);
        QStringList items;
        for (int i = 0; list && i < list->count(); ++i) items << list->itemText(i);
        key(Qt::Key_Escape);
        // Qt deletes a closed cell editor later, through a posted event. Handling that event now
        // keeps the next findChild from returning the old list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return items;
    }
};

TEST_F(ReadRequestWindow, BlankRowsAreSkippedAndClosedUpOnReopening) {
    showActive();
    EXPECT_EQ(window.windowTitle(), "Modbus Read");
    ASSERT_EQ(grid->rowCount(), 480);
    EXPECT_EQ(grid->rowHeight(0), 22);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Slave IP Address");

    setRow(0,
           {"10.0.0.7", "502", "1", "Holding Register", "0", "2", "100", "0", "0", "", "N", "a"});
    setRow(2, {"10.0.0.8", "502", "2", "Coil Status", "0", "8", "100", "0", "5", "", "N", "b"});
    press("Btn_OK");
    EXPECT_EQ(prompter.errors, QStringList{"Error row 3!! Bit must be between 0 and 7"});
    // Grid column 10 is Start Bit, table index 9. The coil row needs it, while the holding
    // register row passed with it blank.
    setCell(2, 10, "3");
    press("Btn_OK");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readFile(document),
              R"(<ModbusReadRequest><row IP_Address="10.0.0.7" Port="502" SlaveID="1" )"
              R"(Type="Holding Register" Address="0" NPoint="2" PollTime="100" MaxError="0" )"
              R"(Position="0" StartBit="" Swap="N" Mnemonic="a"/><row IP_Address="10.0.0.8" )"
              R"(Port="502" SlaveID="2" Type="Coil Status" Address="0" NPoint="8" )"
              R"(PollTime="100" MaxError="0" Position="5" StartBit="3" Swap="N" Mnemonic="b"/>)"
              R"(</ModbusReadRequest><!--SW_VERSION = 1.201-->)");

    show();
    EXPECT_EQ(cell(0, 1), "10.0.0.7");
    EXPECT_EQ(cell(1, 1), "10.0.0.8");
    EXPECT_EQ(cell(2, 1), "");
}

TEST_F(ReadRequestWindow, PositionListFollowsDm1SendingAtEachShowing) {
    showActive();
    EXPECT_EQ(positionItems(0).size(), 2000);
    window.hide();
    writeFile(state.files().document(DocumentId::ParGen),
              "<Par_Gen><J1939_Send_DM1>1</J1939_Send_DM1></Par_Gen>");
    showActive();
    const QStringList items = positionItems(0);
    ASSERT_EQ(items.size(), 1900);
    EXPECT_EQ(items.back(), "1899");

    // Typing 1900 goes past what the list offers, so the rule has to refuse it on its own.
    setRow(0, {"10.0.0.7", "502", "1", "Holding Register", "0", "2", "100", "0", "1900", "", "N"});
    press("Btn_OK");
    EXPECT_EQ(prompter.errors.last(), "Error row 1!! Position must be between 0 and 1900");
}

class AlarmWindow : public testing::TableWindowFixture<TFDefineDM1_J1939, 2> {};

TEST_F(AlarmWindow, DeleteRowMovesTheRowsBelowUp) {
    showActive();
    EXPECT_EQ(window.windowTitle(), "Define J1939 DM1 (Alarms)");
    ASSERT_EQ(grid->rowCount(), 100);
    // The first cell holds the row's index, so the rows can be told apart after the deletion.
    // Index 1 is row 2 in the question, and the row marked "2" moves into its place.
    for (int r = 0; r < 3; ++r) setRow(r, {QString::number(r), "0", "100"});
    grid->setCurrentCell(1, 1);
    press("Btn_DelRow");
    EXPECT_EQ(prompter.questions, QStringList{"Are you sure to delete the Row number 2?"});
    EXPECT_EQ(cell(1, 1), "2");
    EXPECT_EQ(cell(2, 1), "");
}

}  // namespace
}  // namespace weaver
