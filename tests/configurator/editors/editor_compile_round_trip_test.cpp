/*
 * Compares two ways to the same device image: a project entered through the editor windows and one
 * whose XML is written by hand with another layout, attribute order or number notation. The
 * helpers fill tables and create registers, by setting values directly or by real clicks and keys,
 * and compiled() turns a project folder into bytes. In each test the project has to be created and
 * set before the windows are built, and OK has to be accepted before compiling, since that is what
 * saves the documents. The last test compares chosen bytes of two image files with worked-out
 * values instead.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "configurator/compiler/image_compiler.h"
#include "configurator/editors/frame_table_windows.h"
#include "configurator/editors/gateway_table_windows.h"
#include "configurator/editors/mapping_windows.h"
#include "configurator/editors/par_gen_window.h"
#include "configurator/editors/table_grid.h"
#include "configurator/variants/variant_registry.h"
#include "configurator/variants/variant_settings_form.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::RecordingPrompter;
using testing::TempDir;
using testing::writeFile;

// Compiles in memory and copies the first image out, because the files that own the bytes go away
// on return. A variant with several images is thus compared by its first one only; the variant 7
// test reads the written files instead.
std::vector<std::uint8_t> compiled(const std::filesystem::path& projectDir, int variant = 0) {
    ImageFiles files;
    BuildImage(variantRecord(variant).image(), projectDir, files);
    const auto bytes = files.front().bytes();
    return {bytes.begin(), bytes.end()};
}

void fillTable(TableEditorWindow& window, const std::vector<QStringList>& rows) {
    window.show();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Column 0 is skipped, so the first text of a row lands in column 1. setText bypasses the
        // keyboard, which means that these tests cover the checks of OK and the saving, not the
        // typing.
        for (int c = 0; c < rows[r].size(); ++c) {
            window.grid()->item(static_cast<int>(r), c + 1)->setText(rows[r][c]);
        }
    }
    window.findChild<QPushButton*>("Btn_OK")->click();
    // A refused OK leaves the window open. ASSERT returns from this helper only and the test runs
    // on, so the callers also assert that the prompter showed nothing.
    ASSERT_FALSE(window.isVisible());
}

void createRegister(MappingEditorWindow& window, int frame, const char* index, int high, int low,
                    int write = 0) {
    window.findChild<QListWidget*>("LB_J1939_Frames")->setCurrentRow(frame);
    window.findChild<QLineEdit*>("E_Index_Modbus")->setText(index);
    // high and low are positions in the byte lists, which the tests expect to be saved as
    // Byte_HiPart and Byte_LoPart: position 0 is saved as 0.
    window.findChild<QComboBox*>("CB_Byte_High_Part")->setCurrentIndex(high);
    window.findChild<QComboBox*>("CB_Byte_Low_Part")->setCurrentIndex(low);
    // Only a window with the send-on-write list takes the write argument; elsewhere it is ignored.
    if (auto* send = window.findChild<QComboBox*>("CB_SendJ1939_OnModWrite")) {
        send->setCurrentIndex(write);
    }
    window.findChild<QPushButton*>("Btn_Create")->click();
}

// The same project written once through the four editors and once by hand, in another layout
// (declaration, indentation, attribute order): both must compile to the same image.
TEST(EditorCompileRoundTrip, EditorsWriteWhatTheCompilerReadsAsIfWrittenByHand) {
    TempDir appDir;
    ConfiguratorState state(variantRecord(0), appDir.path());
    state.startUp();
    RecordingPrompter prompter;
    ASSERT_EQ(createProjectFolder(state.workspace.projectsDir, "Edited"),
              NewProjectVerdict::Created);
    state.setProject("Edited");

    TFReceiveJ1939 receive(state, prompter);
    fillTable(receive, {{"0", "65265", "0", "N", "", "", "N", "speed"},
                        {"0", "0xFEEE", "3", "Y", "1", "20", "Y", ""}});
    TFTransmitJ1939 transmit(state, prompter);
    fillTable(transmit, {{"6", "0", "61444", "0", "On Data Change", "", ""},
                         {"3", "1", "65226", "239", "On Timer", "100", "alarm"}});
    TFDefineRecJ1939 defineReceive(state, prompter);
    defineReceive.show();
    // The registers are created with frame 1 first, while the document by hand lists frame 0
    // first, so the order of creation must not show in the image. 0x0B is written there as 11.
    createRegister(defineReceive, 1, "10", 1, 20);
    createRegister(defineReceive, 0, "0x0B", 0, 8);
    defineReceive.findChild<QPushButton*>("Btn_OK")->click();
    TFDefineTransJ1939 defineTransmit(state, prompter);
    defineTransmit.show();
    createRegister(defineTransmit, 0, "20", 1, 2, 1);
    createRegister(defineTransmit, 1, "21", 8, 0, 0);
    defineTransmit.findChild<QPushButton*>("Btn_OK")->click();
    ASSERT_EQ(prompter.shown(), 0) << prompter.errors.join("\n").toStdString();

    const std::filesystem::path byHand = state.workspace.projectsDir / "ByHand";
    std::filesystem::create_directories(byHand / "bin");
    writeFile(byHand / "J1939_Receive.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ReceiveJ1939>\n"
              "  <row Mnemonic=\"speed\" PGN=\"65265\" DataPage=\"0\" SourceAddress=\"0\" "
              "TransportProtocol=\"N\" StartByte=\"\" NumBytes=\"\" CancelData=\"N\"/>\n"
              "  <row PGN=\"0xFEEE\" DataPage=\"0\" SourceAddress=\"3\" TransportProtocol=\"Y\" "
              "StartByte=\"1\" NumBytes=\"20\" CancelData=\"Y\" Mnemonic=\"\"/>\n"
              "</ReceiveJ1939>\n");
    writeFile(byHand / "J1939_Transmit.xml",
              "<TransmitJ1939>\n"
              "  <row PGN=\"61444\" Priority=\"6\" DataPage=\"0\" SourceAddress=\"0\" "
              "TransmitionType=\"On Data Change\" SendTimer=\"\" Mnemonic=\"\"/>\n"
              "  <row PGN=\"65226\" Priority=\"3\" DataPage=\"1\" SourceAddress=\"239\" "
              "TransmitionType=\"On Timer\" SendTimer=\"100\" Mnemonic=\"alarm\"/>\n"
              "</TransmitJ1939>\n");
    writeFile(byHand / "Define_J1939_Rec.xml",
              "<DefineRecJ1939>\n"
              "  <row Num_Frame=\"0\" Mod_Index=\"11\" Byte_HiPart=\"0\" Byte_LoPart=\"8\"/>\n"
              "  <row Num_Frame=\"1\" Mod_Index=\"10\" Byte_HiPart=\"1\" Byte_LoPart=\"20\"/>\n"
              "</DefineRecJ1939>\n");
    writeFile(byHand / "Define_J1939_Tra.xml",
              "<DefineTransJ1939>\n"
              "  <row Num_Frame=\"0\" Mod_Index=\"20\" Byte_HiPart=\"1\" Byte_LoPart=\"2\" "
              "Send_on_Write=\"1\"/>\n"
              "  <row Num_Frame=\"1\" Mod_Index=\"21\" Byte_HiPart=\"8\" Byte_LoPart=\"0\" "
              "Send_on_Write=\"0\"/>\n"
              "</DefineTransJ1939>\n");

    const std::vector<std::uint8_t> edited = compiled(state.projectDir());
    // Two images that were both too short would still compare equal, so the size is pinned as
    // well.
    EXPECT_EQ(edited.size(), 2048u + 16 * 4 + 12 * 4);
    EXPECT_EQ(edited, compiled(byHand));
}

// The J1939 / CAN converters: their four table windows against documents written by hand in
// another layout, with J1939 rows that lack the request and timer check boxes. The times stay
// written: a missing one compiles as 0, where the editor shows and saves 1000.
class GatewayRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(GatewayRoundTrip, EditorsWriteWhatTheCompilerReadsAsIfWrittenByHand) {
    const int variant = GetParam();
    TempDir appDir;
    ConfiguratorState state(variantRecord(variant), appDir.path());
    state.startUp();
    RecordingPrompter prompter;
    ASSERT_EQ(createProjectFolder(state.workspace.projectsDir, "Edited"),
              NewProjectVerdict::Created);
    state.setProject("Edited");

    TFReceive_J1939_Frame_550 receive(state, prompter);
    // The first row's N for the request box is left out in the document by hand, so a missing
    // OnRequest has to compile like N. The second row has it as Y in both.
    fillTable(receive, {{"0", "65265", "0", "N", "", "", "N", "N", "1000", "speed"},
                        {"1", "0xFEEE", "3", "Y", "1", "20", "Y", "Y", "500", ""}});
    TFTransmit_J1939_Frame_550 transmit(state, prompter);
    // The empty fifth cell has no counterpart in the rows by hand. The three N of the first row
    // are left out there too, so absent boxes must compile as not ticked.
    fillTable(transmit, {{"6", "0", "61444", "0", "", "N", "N", "N", "1000", ""},
                         {"3", "1", "65226", "128", "", "Y", "Y", "Y", "100", "alarm"}});
    TFReceive_CAN_Frames receiveCan(state, prompter);
    // With a dimension of 2 only Byte1 and Byte2 count. The "abc" in the cell of the third byte
    // neither stops OK nor changes the image, which is compared with a row that has no Byte3.
    fillTable(receiveCan,
              {{"0x7FF", "2.0A (11bits)", "2", "0", "1", "abc", "", "", "", "", "", "100", ""}});
    TFTransmit_CAN_Frames transmitCan(state, prompter);
    fillTable(transmitCan, {{"0x18FF0001", "2.0B (29bits)", "8", "2", "3", "4", "5", "6", "7", "8",
                             "9", "Y", "Y", "250", "out"}});
    ASSERT_EQ(prompter.shown(), 0) << prompter.errors.join("\n").toStdString();

    const std::filesystem::path byHand = state.workspace.projectsDir / "ByHand";
    writeFile(
        byHand / "J1939_Receive.xml",
        "<?xml version=\"1.0\"?>\n<ReceiveNMEA2000>\n"
        "  <row PGN=\"65265\" DataPage=\"0\" SourceAddress=\"0\" TransportProtocol=\"N\" "
        "StartByte=\"\" NumBytes=\"\" CancelData=\"N\" OnReq_Time=\"1000\" Mnemonic=\"speed\"/>\n"
        "  <row OnReq_Time=\"500\" OnRequest=\"Y\" PGN=\"0xFEEE\" DataPage=\"1\" "
        "SourceAddress=\"3\" TransportProtocol=\"Y\" StartByte=\"1\" NumBytes=\"20\" "
        "CancelData=\"Y\"/>\n</ReceiveNMEA2000>\n");
    writeFile(byHand / "J1939_Transmit.xml",
              "<ReceiveNMEA2000>\n"
              "  <row PGN=\"61444\" Priority=\"6\" DataPage=\"0\" SourceAddress=\"0\" "
              "OnTimer_Time=\"1000\"/>\n"
              "  <row OnTimer_Time=\"100\" OnTimer=\"Y\" DataChange=\"Y\" OnRequest=\"Y\" "
              "PGN=\"65226\" Priority=\"3\" DataPage=\"1\" SourceAddress=\"128\"/>\n"
              "</ReceiveNMEA2000>\n");
    writeFile(byHand / "CAN_Define_Receive.xml",
              "<Receive_CAN>\n  <row TimeOut=\"100\" Byte2=\"1\" Byte1=\"0\" Dimension=\"2\" "
              "Type=\"2.0A (11bits)\" Cob-ID=\"2047\"/>\n</Receive_CAN>\n");
    writeFile(byHand / "CAN_Define_Transmit.xml",
              "<Transmit_CAN>\n  <row Cob-ID=\"0x18FF0001\" Type=\"2.0B (29bits)\" "
              "Dimension=\"8\" Byte1=\"2\" Byte2=\"3\" Byte3=\"4\" Byte4=\"5\" Byte5=\"6\" "
              "Byte6=\"7\" Byte7=\"8\" Byte8=\"9\" DataChange=\"Y\" Time=\"Y\" "
              "Time_ms=\"250\"/>\n</Transmit_CAN>\n");

    const std::vector<std::uint8_t> edited = compiled(state.projectDir(), variant);
    EXPECT_EQ(edited, compiled(byHand, variant));
    // Not two empty images: the frames reached the CAN slots.
    EXPECT_EQ(edited.at(0), 0xFF);
    // The image starts with the receive identifier 0x7FF, low byte first: 0xFF and then 0x07.
    EXPECT_EQ(edited.at(1), 0x07);
}

INSTANTIATE_TEST_SUITE_P(Variants, GatewayRoundTrip, ::testing::Values(6, 10));

// The customer's converter: its identifiers and time-outs typed into the settings window compile
// as the same values written by hand, in decimal and in another order.
TEST(EditorCompileRoundTrip, Variant1006SettingsWindowWritesWhatTheCompilerReadsAsIfWrittenByHand) {
    TempDir appDir;
    ConfiguratorState state(variantRecord(1006), appDir.path());
    state.startUp();
    RecordingPrompter prompter;
    ASSERT_EQ(createProjectFolder(state.workspace.projectsDir, "Edited"),
              NewProjectVerdict::Created);
    state.setProject("Edited");
    // Compiled before the settings are entered, as the reference for the last check, which fails
    // if the typed values never reach the image; the edited project and the one by hand could
    // still agree in that case.
    const std::vector<std::uint8_t> untouched = compiled(state.projectDir(), 1006);

    TFParGen settings(state, prompter, *parGenForm(variantRecord(1006)));
    settings.show();
    for (const auto& [edit, typed] :
         {std::pair{"E_Custom_CAN_RX", "0x123"}, std::pair{"E_Custom_CAN_TX", "0x7FF"},
          std::pair{"E_Custom_J1939_RX", "0xCFF1234"},
          std::pair{"E_Custom_J1939_TX1", "0x18FEF100"},
          std::pair{"E_Custom_J1939_TX2", "0x18FEF200"}, std::pair{"E_CAN_Timeout", "250"},
          std::pair{"E_J1939_Timeout", "5000"}}) {
        auto* field = settings.findChild<QLineEdit*>(edit);
        ASSERT_NE(field, nullptr) << edit;
        // The edit's present text is selected so that the keys replace it instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, typed);
    }
    QTest::mouseClick(settings.findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("\n").toStdString();
    ASSERT_FALSE(settings.isVisible());

    const std::filesystem::path byHand = state.workspace.projectsDir / "ByHand";
    // The values are the typed ones in decimal: 0x123 is 291, 0xCFF1234 is 218042932, and
    // 0x18FEF200 is 419361280, 256 above 0x18FEF100.
    writeFile(byHand / "ParGen.xml",
              "<?xml version=\"1.0\"?>\n<Par_Gen>\n"
              "  <CUSTOM_J1939_TIMEOUT>5000</CUSTOM_J1939_TIMEOUT>\n"
              "  <CUSTOM_CAN_TIMEOUT>250</CUSTOM_CAN_TIMEOUT>\n"
              "  <CUSTOM_J1939_TX2>419361280</CUSTOM_J1939_TX2>\n"
              "  <CUSTOM_J1939_TX1>419361024</CUSTOM_J1939_TX1>\n"
              "  <CUSTOM_J1939_RX>218042932</CUSTOM_J1939_RX>\n"
              "  <CUSTOM_CAN_TX>2047</CUSTOM_CAN_TX>\n"
              "  <CUSTOM_CAN_RX>291</CUSTOM_CAN_RX>\n"
              "</Par_Gen>\n");

    const std::vector<std::uint8_t> edited = compiled(state.projectDir(), 1006);
    EXPECT_EQ(edited, compiled(byHand, 1006));
    EXPECT_NE(edited, untouched);
}

// Sets the green fields and creates a register as a person does: a mouse click on the frame,
// the index typed, each byte list stepped down with the arrow key to its item.
void createRegisterWithKeys(MappingEditorWindow& window, int frame, const char* index, int high,
                            int low, int write = 0) {
    auto* frames = window.findChild<QListWidget*>("LB_J1939_Frames");
    // visualItemRect is in coordinates of the viewport, so the click must go to the viewport and
    // not to the list widget itself.
    QTest::mouseClick(frames->viewport(), Qt::LeftButton, {},
                      frames->visualItemRect(frames->item(frame)).center());
    auto* edit = window.findChild<QLineEdit*>("E_Index_Modbus");
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, index);
    const std::pair<const char*, int> lists[] = {
        {"CB_Byte_High_Part", high}, {"CB_Byte_Low_Part", low}, {"CB_SendJ1939_OnModWrite", write}};
    for (const auto& [name, item] : lists) {
        auto* list = window.findChild<QComboBox*>(name);
        if (!list) continue;
        // One key press moves one item, so the count equals the position only if the list starts
        // at item 0; the assertion below checks where it ended. A window without the send-on-write
        // list skips it.
        for (int step = 0; step < item; ++step) QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), item) << name;
    }
    QTest::mouseClick(window.findChild<QPushButton*>("Btn_Create"), Qt::LeftButton);
}

std::vector<std::uint8_t> bytesAt(const std::filesystem::path& file, std::size_t offset,
                                  std::size_t count) {
    const std::string bytes = testing::readFile(file);
    EXPECT_GE(bytes.size(), offset + count) << file;
    // A file that is too short fails the expectation above and gives an empty result, so nothing
    // is read past its end and the caller's comparison fails too.
    if (bytes.size() < offset + count) return {};
    return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset + count)};
}

// Variant 7: registers made in its two mapping windows reach both of its images with the
// numbers they were made with.
TEST(EditorCompileRoundTrip, Variant7MappingWindowsFeedBothImagesOfTheirRegisters) {
    TempDir appDir;
    ConfiguratorState state(variantRecord(7), appDir.path());
    state.startUp();
    RecordingPrompter prompter;
    ASSERT_EQ(createProjectFolder(state.workspace.projectsDir, "P"), NewProjectVerdict::Created);
    state.setProject("P");
    const std::filesystem::path project = state.projectDir();
    // Each setting is given the value 1; the checks below do not look at them.
    std::string settings = "<Par_Gen>";
    for (const char* element : {"BaudRateCAN", "TimeOut_Data", "TO_ModReg", "Peer_to_Peer", "IP1",
                                "IP2", "IP3", "IP4", "SN1", "SN2", "SN3", "SN4", "PORT"}) {
        settings += std::string("<") + element + ">1</" + element + ">";
    }
    writeFile(project / "ParGen.xml", settings + "</Par_Gen>");
    // Frame 0 takes 20 data bytes, so frame 1's data start at 20; transmit frame 1 at 8.
    writeFile(project / "RCobDef.xml",
              R"(<COBID><row DataPage="0" PGN="65265" ID_DEV="3" MultiFrame="Y" StartByte="1" )"
              R"(NByte="20" Delete="N" Mnemonic=""/><row DataPage="0" PGN="61444" ID_DEV="0" )"
              R"(MultiFrame="N" StartByte="" NByte="" Delete="N" Mnemonic=""/></COBID>)");
    writeFile(project / "TCobDef.xml",
              R"(<COBID><row Priority="6" DP="0" PGN="65280" ID_DEV="9" Mnemonic=""/>)"
              R"(<row Priority="6" DP="0" PGN="65281" ID_DEV="9" Mnemonic=""/></COBID>)");

    TFDefineRecJ1939 receive(state, prompter);
    receive.show();
    // Frame 1 is the second in the list, and the bytes are list positions 2 and 3; the register
    // number 40 and these values come back in both images below.
    createRegisterWithKeys(receive, 1, "40", 2, 3);
    QTest::mouseClick(receive.findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    TFDefineTransJ1939 transmit(state, prompter);
    transmit.show();
    createRegisterWithKeys(transmit, 1, "50", 2, 3, 1);
    QTest::mouseClick(transmit.findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
    ASSERT_EQ(prompter.shown(), 0) << prompter.errors.join("\n").toStdString();
    EXPECT_FALSE(receive.isVisible());
    EXPECT_FALSE(transmit.isVisible());

    // CompileProject, unlike compiled(), leaves its images as files, and the test reads them from
    // this folder, which is made first.
    std::filesystem::create_directories(project / "bin");
    CompileProject(variantRecord(7).image(), project);
    const std::filesystem::path bin = project / "bin";
    using Bytes = std::vector<std::uint8_t>;
    // "bank.bin": register, frame from 0 (bit 15: sent on write), high and low byte plus the
    // frame's data offset.
    EXPECT_EQ(bytesAt(bin / "bank.bin", 16384, 8), (Bytes{40, 0, 1, 0, 22, 0, 23, 0}));
    // Each value takes two bytes, low byte first. For register 40 the data of frame 1 start at 20,
    // so its bytes 2 and 3 become 22 and 23. For register 50 they start at 8 and give 10 and 11,
    // and frame 1 with bit 15 set is 0x8001, stored as 1, 0x80.
    EXPECT_EQ(bytesAt(bin / "bank.bin", 49152, 8), (Bytes{50, 0, 1, 0x80, 10, 0, 11, 0}));
    // "bank_data.bin": register, data offset of the frame, high and low byte; register, frame
    // from 1, both bytes in one, write.
    EXPECT_EQ(bytesAt(bin / "bank_data.bin", 10000, 8), (Bytes{40, 0, 20, 0, 2, 0, 3, 0}));
    // This image keeps the byte positions without adding the offset: register 40 has 20, 2 and 3
    // side by side. For register 50, frame 1 is counted from 1 and so is 2, positions 2 and 3
    // share one byte as 0x23, high part in the upper half, and the last 1 means send on write.
    EXPECT_EQ(bytesAt(bin / "bank_data.bin", 40000, 5), (Bytes{50, 0, 2, 0x23, 1}));
}

}  // namespace
}  // namespace weaver
