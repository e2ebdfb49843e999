/*
 * Drives the SDO client and node guarding windows with clicks and keys and checks what they show,
 * refuse and save. The fixture supplies the project, the window, the prompter and ok(), which the
 * tests read as the message that OK brought up, or "" when the input was accepted. The tests show
 * the window, edit fields and then compare the message, the focused field or the saved XML. A
 * document that a window is to load must be written before the window is shown.
 */
#include "configurator/editors/canopen_frame_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::writeFile;

// A window of the J1939 / CANopen converter in a fresh project, used with clicks and keys.
template <typename Window>
class FrameWindow : public testing::TableWindowFixture<Window, 4> {
protected:
    // Both: a grid cell's and an edit's.
    using testing::TableWindowFixture<Window, 4>::retype;
    std::filesystem::path path(DocumentId id) { return this->state.files().document(id); }
    // A missing name is reported as a failed expectation and still returns null, since ASSERT_NE
    // cannot be used in a function that returns a value. Callers that dereference the result would
    // then crash, so names must match the window's object names.
    template <typename Child>
    Child* child(const QString& name) {
        Child* found = this->window.template findChild<Child*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Clicks into an edit, empties it and types `text`.
    void retype(const QString& edit, const QString& text) {
        testing::retypeEdit(*child<QLineEdit>(edit), text);
    }
    // Picks the list item `steps` below the current one with the arrow key.
    void stepDown(const QString& list, int steps) {
        // Steps count from the current item: from item 0, six steps reach item 6, while a list
        // with nothing chosen (index -1) uses its first step to reach item 0.
        QComboBox* box = child<QComboBox>(list);
        box->setFocus();
        for (int i = 0; i < steps; ++i) QTest::keyClick(box, Qt::Key_Down);
    }
};

class ClientSdoWindow : public FrameWindow<TFDefine_Client_SDO> {};

TEST_F(ClientSdoWindow, NewProjectShowsEachFramesDefaultsAndOnlyAnswersHavePriorities) {
    showActive();
    EXPECT_EQ(window.windowTitle(), "Define SDO Client");
    EXPECT_EQ(child<QLineEdit>("E_PGN_1")->text(), "0x0001");
    EXPECT_EQ(child<QLineEdit>("E_SA_5")->text(), "0x05");
    EXPECT_EQ(child<QComboBox>("CB_Pri_Res_Read")->count(), 8);
    EXPECT_NE(window.findChild<QComboBox*>("CB_Pri_Res_Write"), nullptr);
    // Two priority lists, for the read and the write answer, and one data page list for each of
    // the five frames; a priority list on a request would raise the count.
    EXPECT_EQ(window.findChildren<QComboBox*>().size(), 2 + 5);

    stepDown("CB_Pri_Res_Read", 6);
    stepDown("CB_DP_2", 1);
    retype("E_PGN_2", "0xFF00");
    retype("E_SA_2", "253");
    retype("E_Mnemonic_2", "answer");
    EXPECT_EQ(ok(), "");
    EXPECT_FALSE(window.isVisible());
    // Numbers are saved as the text in the edit: 253 stays decimal beside 0xFF00. The untouched
    // frames are saved too, each with the defaults numbered after its frame.
    EXPECT_EQ(readFile(path(DocumentId::CanopenClientSdo)),
              R"(<J1939_Frames_SDOClient>)"
              R"(<row Priority="0" DataPage="0" PGN="0x0001" SA="0x01" Mnemonic=""/>)"
              R"(<row Priority="6" DataPage="1" PGN="0xFF00" SA="253" Mnemonic="answer"/>)"
              R"(<row Priority="0" DataPage="0" PGN="0x0003" SA="0x03" Mnemonic=""/>)"
              R"(<row Priority="0" DataPage="0" PGN="0x0004" SA="0x04" Mnemonic=""/>)"
              R"(<row Priority="0" DataPage="0" PGN="0x0005" SA="0x05" Mnemonic=""/>)"
              R"(</J1939_Frames_SDOClient><!--SW_VERSION = 1.100-->)");

    showActive();
    EXPECT_EQ(child<QComboBox>("CB_Pri_Res_Read")->currentText(), "6");
    EXPECT_EQ(child<QLineEdit>("E_Mnemonic_2")->text(), "answer");
}

// Each frame's PGN before its source address, the frames from the read request to the write
// answer: every fix brings up the next fault.
TEST_F(ClientSdoWindow, MessagesComeFrameByFramePgnFirst) {
    showActive();
    retype("E_SA_1", "254");
    retype("E_PGN_2", "0x10000");
    retype("E_SA_2", "254");
    retype("E_SA_4", "-1");
    retype("E_PGN_5", "");
    // The faults cover both ends: 254 and -1 lie just outside 0 to 253, 0x10000 is one above
    // 0xFFFF, and an empty PGN is refused as well. Frame 2 has two faults, and its PGN is reported
    // first.
    const char* expected[] = {
        "Error in Request SDO Read!! Source Address must be between 0 and 253",
        "Error in Answer SDO Read!! PGN must be between 0x0000 and 0xFFFF",
        "Error in Answer SDO Read!! Source Address must be between 0 and 253",
        "Error in Request SDO Write (2/2)!! Source Address must be between 0 and 253",
        "Error in Answer SDO Write!! PGN must be between 0x0000 and 0xFFFF",
    };
    const char* fixes[][2] = {{"E_SA_1", "253"},
                              {"E_PGN_2", "0xFFFF"},
                              {"E_SA_2", "0"},
                              {"E_SA_4", "4"},
                              {"E_PGN_5", "5"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(ok(), expected[i]);
        // OK must also put the focus on the faulty field. Each fix removes only the fault just
        // reported, so the next pass meets the next message, and the fifth fix lets OK succeed.
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(fixes[i][0]));
        retype(fixes[i][0], fixes[i][1]);
    }
    EXPECT_EQ(ok(), "");
}

class NodeGuardWindow : public FrameWindow<TFDefine_NodeGuard> {};

TEST_F(NodeGuardWindow, NodesUpToTheFirstEmptyNodeIdAreSavedWithTheFrames) {
    showActive();
    EXPECT_EQ(window.size(), QSize(635, 495));
    EXPECT_EQ(grid->rowCount(), 32);
    EXPECT_EQ(child<QComboBox>("CB_DP_1")->count(), 2);
    EXPECT_EQ(child<QComboBox>("CB_Pri_5")->count(), 8);

    retype(0, 1, "5");
    retype(0, 2, "0");
    retype(0, 3, "3");
    retype(0, 4, "pump");
    retype("E_SA_3", "254");
    // The grid is checked before the frames.
    EXPECT_EQ(ok(), "Error in row 1!! Guard Time must be between 1 and 65535 ms");
    // Only the guard time is mended here; the source address 254 typed earlier is still there, and
    // so the next OK reports it.
    retype(0, 2, "1000");
    EXPECT_EQ(ok(), "Error in Frame J1939 3. Source Address must be between 0 and 253");
    retype("E_SA_3", "253");
    stepDown("CB_Pri_3", 7);
    EXPECT_EQ(ok(), "");
    EXPECT_FALSE(window.isVisible());
    // Only row 1 of the 32 has a node ID, so one row is saved.
    EXPECT_EQ(readFile(path(DocumentId::CanopenNodeGuard)),
              R"(<Node_Guarding><row NodeID="5" GuardTime="1000" LifeTimeFactor="3" )"
              R"(Mnemonic="pump"/></Node_Guarding><!--SW_VERSION = 1.100-->)");
    EXPECT_EQ(readFile(path(DocumentId::CanopenNodeGuardFrames)),
              R"(<NG_J1939_Frames>)"
              R"(<row Priority="0" DataPage="0" PGN="0x0001" SA="0x01" Mnemonic=""/>)"
              R"(<row Priority="0" DataPage="0" PGN="0x0002" SA="0x02" Mnemonic=""/>)"
              R"(<row Priority="7" DataPage="0" PGN="0x0003" SA="253" Mnemonic=""/>)"
              R"(<row Priority="0" DataPage="0" PGN="0x0004" SA="0x04" Mnemonic=""/>)"
              R"(<row Priority="0" DataPage="0" PGN="0x0005" SA="0x05" Mnemonic=""/>)"
              R"(</NG_J1939_Frames><!--SW_VERSION = 1.100-->)");
}

// Data pages above 1 would spill into the priority bits of the frame's identifier.
TEST_F(NodeGuardWindow, StoredDataPageAboveOneIsRefusedUntilOneOfTheListIsChosen) {
    writeFile(path(DocumentId::CanopenNodeGuardFrames),
              R"(<NG_J1939_Frames><row Priority="6" DataPage="0" PGN="1" SA="1" Mnemonic=""/>)"
              R"(<row Priority="6" DataPage="3" PGN="2" SA="2" Mnemonic="dp"/>)"
              R"(<row Priority="6" PGN="3" SA="3" Mnemonic="no page"/></NG_J1939_Frames>)");
    showActive();
    // The list holds only 0 and 1, so the stored 3 selects nothing, while the rest of the row is
    // still shown.
    EXPECT_EQ(child<QComboBox>("CB_DP_2")->currentIndex(), -1);
    EXPECT_EQ(child<QLineEdit>("E_Mnemonic_2")->text(), "dp");
    // The third row cannot be read: it shows its own defaults.
    EXPECT_EQ(child<QLineEdit>("E_PGN_3")->text(), "0x0003");
    EXPECT_EQ(child<QLineEdit>("E_Mnemonic_3")->text(), "");
    EXPECT_EQ(child<QComboBox>("CB_Pri_3")->currentText(), "0");

    EXPECT_EQ(ok(), "Error in Frame J1939 2. Data Page must be 0 or 1");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), child<QComboBox>("CB_DP_2"));
    // From index -1 the first step reaches 0 and the second 1, which is saved as DataPage="1".
    stepDown("CB_DP_2", 2);
    EXPECT_EQ(ok(), "");
    EXPECT_NE(readFile(path(DocumentId::CanopenNodeGuardFrames))
                  .find(R"(<row Priority="6" DataPage="1" PGN="2" SA="2" Mnemonic="dp"/>)"),
              std::string::npos);
}

TEST_F(NodeGuardWindow, CancelAfterAnEditAsksBeforeLeaving) {
    showActive();
    retype("E_Mnemonic_1", "x");
    prompter.answers = {false};
    QTest::mouseClick(child<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    // The single queued answer, false, keeps the window open. The second click leaves without an
    // answer queued, and the edit is dropped, so no frames file is created.
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(child<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(std::filesystem::exists(path(DocumentId::CanopenNodeGuardFrames)));
}

}  // namespace
}  // namespace weaver
