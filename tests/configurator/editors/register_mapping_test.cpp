/*
 * Reads a frame document and a definition document from a temporary project folder, edits the
 * joined result in memory and builds it again as XML. Loading joins the two by number: a
 * definition row names its frame by position and lands in that frame's list. Trouble comes back by
 * three routes: the text that load returns when reading stops early, a notice about bytes a frame
 * does not have, and a question to ask before saving erases unread rows. The fixture covers the
 * receive side of variant 0; later tests pass other descriptions to the same class.
 */
#include "configurator/editors/register_mapping.h"

#include <gtest/gtest.h>

#include "common/xml_document.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

// With the defaults the frame counts as 8 bytes long; numBytes matters only when transport marks a
// multi-frame message. The arguments go into the XML unescaped, so they must not hold quotes,
// ampersands or angle brackets.
std::string receiveFrame(const std::string& pgn, const std::string& transport = "N",
                         const std::string& numBytes = "") {
    return "<row DataPage=\"0\" PGN=\"" + pgn + "\" SourceAddress=\"0\" TransportProtocol=\"" +
           transport + "\" StartByte=\"1\" NumBytes=\"" + numBytes +
           "\" CancelData=\"N\" Mnemonic=\"\"/>";
}

// Frame and index are text, so that a test can store hexadecimal, blanks or something that is no
// number. A byte position of 0 means that no byte is chosen.
std::string definition(const std::string& frame, const std::string& index, int high = 1,
                       int low = 2) {
    return "<row Num_Frame=\"" + frame + "\" Mod_Index=\"" + index + "\" Byte_HiPart=\"" +
           std::to_string(high) + "\" Byte_LoPart=\"" + std::to_string(low) + "\"/>";
}

class ReceiveMappingTest : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay below dir: members are initialised in the order of their declaration, and this one
    // needs the folder's path.
    ProjectFiles files = Set_Files(dir.path());
    RegisterMapping mapping{receiveMapping(variantRecord(0))};

    // Replaces the whole document, so a second call in one test drops the earlier rows. The
    // mapping sees the change only after the next load.
    void writeFrames(const std::string& rows) {
        writeFile(files.document(DocumentId::J1939Receive),
                  "<ReceiveJ1939>" + rows + "</ReceiveJ1939>");
    }
    void writeDefinitions(const std::string& rows) {
        writeFile(files.document(DocumentId::DefineJ1939Rec),
                  "<DefineRecJ1939>" + rows + "</DefineRecJ1939>");
    }
    // Gives the index texts as stored, not their numeric values, in the order of the frame's list.
    // A frame that does not exist makes at() throw, which fails the test instead of reading past
    // the end.
    std::vector<std::string> indexes(std::size_t frame) const {
        std::vector<std::string> result;
        for (const TMod_Reg& reg : mapping.frames().at(frame).Lista_Mod_Reg)
            result.push_back(reg.Ind_Mod);
        return result;
    }
    // Builds the XML from the mapping's present state without touching the project folder, so
    // edits can be checked without a save.
    std::string document() const {
        pugi::xml_document xml;
        mapping.buildDocument(xml, variantRecord(0).versionComment());
        return serializeXml(xml);
    }
};

TEST_F(ReceiveMappingTest, FramesGiveTheirByteCountsAndDefinitionsFindTheirFrames) {
    // The three frames show the three ways to a length. "N" gives 8 bytes, " y " is accepted
    // despite its blanks and lower case and gives 20, and "Y" with "many", which is no number,
    // gives 0.
    writeFrames(receiveFrame("65262") + receiveFrame("61444", " y ", "20") +
                receiveFrame("1", "Y", "many"));
    // Num_Frame counts from 0 here. "0x1" is read as 1, while 3, -1 and "x" name none of the three
    // frames. Index 11 comes last but still joins index 10 under frame 0.
    writeDefinitions(definition("0", "10") + definition("2", "7", 0, 0) +
                     definition("0x1", " 0x20", 20, 3) + definition("3", "99") +
                     definition("-1", "98") + definition("x", "97") + definition("0", "11"));
    EXPECT_EQ(mapping.load(files), "");
    ASSERT_EQ(mapping.frames().size(), 3u);
    // The fields shown for a receive frame are its data page, PGN and source address, kept as
    // text.
    EXPECT_EQ(mapping.frames()[0].fields, (std::vector<std::string>{"0", "65262", "0"}));
    EXPECT_EQ(mapping.frames()[0].Num_Byte, 8);
    EXPECT_EQ(mapping.frames()[1].Num_Byte, 20);
    EXPECT_EQ(mapping.frames()[2].Num_Byte, 0);
    EXPECT_EQ(indexes(0), (std::vector<std::string>{"10", "11"}));
    // The index keeps its leading blank because the stored text is not normalised. The last value
    // is the send flag, which receive rows do not carry, so it stays 0.
    EXPECT_EQ(mapping.frames()[1].Lista_Mod_Reg, (std::vector<TMod_Reg>{{" 0x20", 20, 3, 0}}));
    EXPECT_EQ(indexes(2), (std::vector<std::string>{"7"}));
    // Rows naming no frame are dropped as the frames were deleted: no question.
    EXPECT_EQ(mapping.lossQuestion(), "");
    EXPECT_EQ(mapping.notice(), "");
}

TEST_F(ReceiveMappingTest, StoredBytesThatTheirFrameNoLongerHasArePointedOut) {
    // The first frame has 8 bytes and the second 4. Index 5 asks for byte 9 and index 0x7 for byte
    // 5, both one past the end; index 6 uses byte 8 twice, which is the last one allowed.
    writeFrames(receiveFrame("1") + receiveFrame("2", "Y", "4"));
    writeDefinitions(definition("0", "5", 9, 0) + definition("0", "6", 8, 8) +
                     definition("1", "0x7", 1, 5));
    // A byte outside its frame does not stop the reading, so load returns no message and the
    // notice alone reports it.
    EXPECT_EQ(mapping.load(files), "");
    // The notice counts frames from 1, so Num_Frame 0 appears as frame 1.
    EXPECT_EQ(mapping.notice(),
              "\"Define_J1939_Rec.xml\": these registers name bytes that their frame does not "
              "have: 5 (frame 1), 0x7 (frame 2). Select each one and choose its bytes again.");
    // They are kept as stored until the user changes them.
    EXPECT_EQ(mapping.frames()[0].Lista_Mod_Reg[0], (TMod_Reg{"5", 9, 0, 0}));
}

TEST_F(ReceiveMappingTest, DocumentIsWrittenFrameByFrame) {
    writeFrames(receiveFrame("1") + receiveFrame("2"));
    // The rows are stored with frame 1 first, to show that the output follows the frames and not
    // the order of the file.
    writeDefinitions(definition("1", "20") + definition("0", "10"));
    mapping.load(files);
    // A new definition goes to the end of its frame's list, so index 11 is written after index 10
    // and before the row of frame 1.
    EXPECT_EQ(mapping.add(0, {"11", 3, 0, 0}), MappingVerdict::Stored);
    EXPECT_EQ(document(),
              "<DefineRecJ1939>"
              "<row Num_Frame=\"0\" Mod_Index=\"10\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"/>"
              "<row Num_Frame=\"0\" Mod_Index=\"11\" Byte_HiPart=\"3\" Byte_LoPart=\"0\"/>"
              "<row Num_Frame=\"1\" Mod_Index=\"20\" Byte_HiPart=\"1\" Byte_LoPart=\"2\"/>"
              "</DefineRecJ1939><!--SW_VERSION = 1.101-->");
}

TEST_F(ReceiveMappingTest, IndexesAreCheckedByValueAcrossFrames) {
    writeFrames(receiveFrame("1") + receiveFrame("2"));
    mapping.load(files);
    EXPECT_EQ(mapping.add(0, {"100", 1, 2, 0}), MappingVerdict::Stored);
    // 0x64 is 100, so the index is taken although its text differs and it belongs to another
    // frame.
    EXPECT_EQ(mapping.add(1, {"0x64", 0, 0, 0}), MappingVerdict::IndexInUse);
    // The last two arguments name the definition to leave out of the search, by frame and by
    // position in its list. With -1 nothing is left out, and index 100 is found.
    EXPECT_TRUE(mapping.Check_Mod_Reg_in_Use(100, -1, -1));
    // Leaving out the one definition that holds 100 makes the index free. Modify needs this, or no
    // definition could keep its own index while its bytes change.
    EXPECT_FALSE(mapping.Check_Mod_Reg_in_Use(100, 0, 0));
    EXPECT_EQ(mapping.modify(0, 0, {"100", 3, 2, 0}), MappingVerdict::Stored);
    // 65536 is one above the highest index accepted below. Text that is no number gets the same
    // verdict as a number out of range.
    for (const char* bad : {"65536", "-1", "abc", ""}) {
        EXPECT_EQ(mapping.add(1, {bad, 0, 0, 0}), MappingVerdict::IndexOutOfRange) << bad;
    }
    EXPECT_EQ(mapping.add(1, {"65535", 0, 0, 0}), MappingVerdict::Stored);
    // "$64" is hexadecimal as well and again equals 100. The refused change must leave the old
    // definition in place, which the last two checks confirm.
    EXPECT_EQ(mapping.modify(1, 0, {"$64", 0, 0, 0}), MappingVerdict::IndexInUse);
    EXPECT_EQ(mapping.frames()[0].Lista_Mod_Reg, (std::vector<TMod_Reg>{{"100", 3, 2, 0}}));
    EXPECT_EQ(mapping.frames()[1].Lista_Mod_Reg, (std::vector<TMod_Reg>{{"65535", 0, 0, 0}}));
}

TEST_F(ReceiveMappingTest, BytesMustBelongToTheSelectedFrame) {
    // A multi-frame length of -5 leaves the second frame without a single byte to choose.
    writeFrames(receiveFrame("1") + receiveFrame("2", "Y", "-5"));
    mapping.load(files);
    EXPECT_EQ(mapping.add(0, {"1", 8, 8, 0}), MappingVerdict::Stored);
    // Byte 9 is one past the 8 bytes of the frame, and -1 lies below the 0 that stands for no
    // byte. The high and low bytes have verdicts of their own, so the user can be told which one
    // is wrong.
    EXPECT_EQ(mapping.add(0, {"2", 9, 0, 0}), MappingVerdict::HighByteNotInFrame);
    EXPECT_EQ(mapping.add(0, {"2", -1, 0, 0}), MappingVerdict::HighByteNotInFrame);
    EXPECT_EQ(mapping.add(0, {"2", 0, 9, 0}), MappingVerdict::LowByteNotInFrame);
    // Modify applies the same byte rule as add.
    EXPECT_EQ(mapping.modify(0, 0, {"1", 1, -1, 0}), MappingVerdict::LowByteNotInFrame);
    // 0 is still accepted in a frame without bytes, as it names none; byte 1 is already too high.
    EXPECT_EQ(mapping.add(1, {"3", 0, 0, 0}), MappingVerdict::Stored);
    EXPECT_EQ(mapping.add(1, {"4", 1, 0, 0}), MappingVerdict::HighByteNotInFrame);
    // One definition is left from five attempts on this frame, so the refused ones stored nothing.
    EXPECT_EQ(mapping.frames()[0].Lista_Mod_Reg.size(), 1u);
}

TEST_F(ReceiveMappingTest, NothingHappensWithoutASelection) {
    writeFrames(receiveFrame("1"));
    mapping.load(files);
    EXPECT_EQ(mapping.add(-1, {"1", 0, 0, 0}), MappingVerdict::NoSelection);
    // Frame numbers start at 0, so 1 is already past the only frame.
    EXPECT_EQ(mapping.add(1, {"1", 0, 0, 0}), MappingVerdict::NoSelection);
    EXPECT_EQ(mapping.modify(0, -1, {"1", 0, 0, 0}), MappingVerdict::NoSelection);
    // The frame exists but its list is empty, so there is nothing to copy and the clipboard keeps
    // its default value.
    mapping.copy(0, 0);
    EXPECT_EQ(mapping.clipboard(), TMod_Reg{});
}

TEST_F(ReceiveMappingTest, SavingAsksOnlyWhenStoredDefinitionsWereNotRead) {
    // No frame document is written yet. The three definitions therefore have no frame to go to,
    // and saving the empty mapping would erase them.
    writeDefinitions(definition("0", "1") + definition("0", "2") + definition("1", "3"));
    // A missing frame document is not a reading error; the danger shows up in the loss question
    // instead.
    EXPECT_EQ(mapping.load(files), "");
    EXPECT_TRUE(mapping.frames().empty());
    EXPECT_EQ(mapping.lossQuestion(),
              "There are no frames in \"J1939_Receive.xml\": saving erases the 3 register "
              "definitions stored in \"Define_J1939_Rec.xml\". Save anyway?");

    // A frame document that exists but has no rows must raise the question just as a missing one
    // does.
    writeFrames("");
    mapping.load(files);
    EXPECT_NE(mapping.lossQuestion(), "");

    // Without stored definitions a save has nothing to erase, so no question is asked even though
    // there are still no frames.
    writeDefinitions("");
    mapping.load(files);
    EXPECT_EQ(mapping.lossQuestion(), "");
    std::filesystem::remove(files.document(DocumentId::DefineJ1939Rec));
    mapping.load(files);
    EXPECT_EQ(mapping.lossQuestion(), "");
}

TEST_F(ReceiveMappingTest, RowWithoutAnAttributeStopsReadingAndItsLossIsCounted) {
    writeFrames(receiveFrame("1") + receiveFrame("2"));
    // The second row lacks its byte attributes. The third is complete, but reading has stopped by
    // then, so two rows count as lost while the first one is kept.
    writeDefinitions(definition("0", "1") + "<row Num_Frame=\"1\" Mod_Index=\"2\"/>" +
                     definition("1", "3"));
    EXPECT_EQ(mapping.load(files),
              "\"Define_J1939_Rec.xml\": row 2 has no attribute \"Byte_HiPart\"; it and the rows "
              "after it are not read.");
    EXPECT_EQ(indexes(0), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(mapping.frames()[1].Lista_Mod_Reg.empty());
    // The count covers the faulty row and the one after it: 3 stored less 1 read gives 2.
    EXPECT_EQ(mapping.lossQuestion(),
              "2 register definitions stored in \"Define_J1939_Rec.xml\" could not be read; "
              "saving erases them. Save anyway?");
}

TEST_F(ReceiveMappingTest, FrameRowWithoutAnAttributeKeepsTheFramesBeforeIt) {
    writeFrames(receiveFrame("1") + "<row DataPage=\"0\" PGN=\"2\" SourceAddress=\"0\"/>" +
                receiveFrame("3"));
    // Only the first definition names a frame that was read. With a fully read frame document the
    // other two would be dropped without a question, as their frames would be known to be gone.
    writeDefinitions(definition("0", "1") + definition("2", "3") + definition("7", "4"));
    EXPECT_EQ(mapping.load(files),
              "\"J1939_Receive.xml\": row 2 has no attribute \"TransportProtocol\"; it and the "
              "rows after it are not read.");
    ASSERT_EQ(mapping.frames().size(), 1u);
    EXPECT_EQ(indexes(0), (std::vector<std::string>{"1"}));
    // Frames 2 and 7 may exist past the unread row: their definitions count as lost.
    EXPECT_NE(mapping.lossQuestion().find("2 register definitions"), std::string::npos)
        << mapping.lossQuestion();
}

TEST_F(ReceiveMappingTest, MalformedMappingDocumentIsReportedAndOnlyReplacedWhenConfirmed) {
    writeFrames(receiveFrame("1"));
    // The document breaks off inside a tag, so it cannot be parsed and its rows cannot be counted.
    writeFile(files.document(DocumentId::DefineJ1939Rec), "<DefineRecJ1939><row");
    EXPECT_NE(mapping.load(files).find("\"Define_J1939_Rec.xml\" is not well-formed XML"),
              std::string::npos);
    // The question must still be asked, because a save would replace whatever the document holds.
    EXPECT_NE(mapping.lossQuestion(), "");
}

TEST(TransmitMapping, ReadsAndWritesSendOnWrite) {
    TempDir dir;
    const ProjectFiles files = Set_Files(dir.path());
    writeFile(files.document(DocumentId::J1939Transmit),
              "<TransmitJ1939><row Priority=\"6\" DataPage=\"0\" PGN=\"61444\" "
              "SourceAddress=\"0\" TransmitionType=\"On Timer\" SendTimer=\"10\" "
              "Mnemonic=\"\"/></TransmitJ1939>");
    // The second row has "yes" where a number belongs. It reads as 0 and does not stop the
    // reading.
    writeFile(files.document(DocumentId::DefineJ1939Tra),
              "<DefineTransJ1939><row Num_Frame=\"0\" Mod_Index=\"5\" Byte_HiPart=\"8\" "
              "Byte_LoPart=\"0\" Send_on_Write=\"1\"/><row Num_Frame=\"0\" Mod_Index=\"6\" "
              "Byte_HiPart=\"0\" Byte_LoPart=\"1\" Send_on_Write=\"yes\"/></DefineTransJ1939>");
    RegisterMapping mapping(transmitMapping(variantRecord(0)));
    EXPECT_EQ(mapping.load(files), "");
    ASSERT_EQ(mapping.frames().size(), 1u);
    // Transmit frames put their priority before the three fields that receive frames have.
    EXPECT_EQ(mapping.frames()[0].fields, (std::vector<std::string>{"6", "0", "61444", "0"}));
    // The row gives no length, so the frame counts as 8 bytes, which lets index 5 use byte 8.
    EXPECT_EQ(mapping.frames()[0].Num_Byte, 8);
    EXPECT_EQ(mapping.frames()[0].Lista_Mod_Reg,
              (std::vector<TMod_Reg>{{"5", 8, 0, 1}, {"6", 0, 1, 0}}));
    pugi::xml_document xml;
    mapping.buildDocument(xml, variantRecord(0).versionComment());
    // The flag is written from its numeric value, so the stored "yes" comes back as 0.
    EXPECT_EQ(serializeXml(xml),
              "<DefineTransJ1939><row Num_Frame=\"0\" Mod_Index=\"5\" Byte_HiPart=\"8\" "
              "Byte_LoPart=\"0\" Send_on_Write=\"1\"/><row Num_Frame=\"0\" Mod_Index=\"6\" "
              "Byte_HiPart=\"0\" Byte_LoPart=\"1\" Send_on_Write=\"0\"/></DefineTransJ1939>"
              "<!--SW_VERSION = 1.101-->");
}

// Takes the variant record as well, since the version comment after the root element comes from it
// and not from the mapping.
std::string built(const RegisterMapping& mapping, const VariantRecord& record) {
    pugi::xml_document xml;
    mapping.buildDocument(xml, record.versionComment());
    return serializeXml(xml);
}

// Variant 7 keeps its frames in the board documents and packs each mapping row differently.
TEST(BoardMapping, ReceiveRowsNameFramesFrom1AndPackBothBytesInHalves) {
    TempDir dir;
    const ProjectFiles files = Set_Files(dir.path());
    writeFile(files.document(DocumentId::RCobDef),
              R"(<COBID><row DataPage="0" PGN="65262" ID_DEV="3" MultiFrame="y" NByte="20"/>)"
              R"(<row DataPage="1" PGN="1" ID_DEV="4" MultiFrame=" Y" NByte="30"/></COBID>)");
    // PosComp holds the high byte's position in its upper 16 bits and the low one's in the lower
    // 16: 131075 is 2 * 65536 + 3, so bytes 2 and 3, while 20 gives 0 and 20. NrPdo counts from 1,
    // so with two frames both 0 and 3 name none.
    writeFile(files.document(DocumentId::RInfoCob),
              R"(<RInfoCob><row Index="40" NrPdo="2" PosComp="131075"/>)"
              R"(<row Index="41" NrPdo="1" PosComp="20"/><row Index="42" NrPdo="0" PosComp="1"/>)"
              R"(<row Index="43" NrPdo="3" PosComp="1"/></RInfoCob>)");
    RegisterMapping mapping(receiveMapping(variantRecord(7)));
    EXPECT_EQ(mapping.load(files), "");
    ASSERT_EQ(mapping.frames().size(), 2u);
    EXPECT_EQ(mapping.frames()[0].fields, (std::vector<std::string>{"0", "65262", "3"}));
    // A multi-frame box counts in upper case, blanks kept.
    EXPECT_EQ(mapping.frames()[0].Num_Byte, 20);
    // " Y" is not "Y" once the blank is kept, so the stored 30 is ignored and the frame has 8
    // bytes.
    EXPECT_EQ(mapping.frames()[1].Num_Byte, 8);
    EXPECT_EQ(mapping.frames()[0].Lista_Mod_Reg, (std::vector<TMod_Reg>{{"41", 0, 20, 0}}));
    EXPECT_EQ(mapping.frames()[1].Lista_Mod_Reg, (std::vector<TMod_Reg>{{"40", 2, 3, 0}}));
    // The rows come out in frame order, so 41 now precedes 40, and the two that named no frame are
    // gone.
    EXPECT_EQ(built(mapping, variantRecord(7)),
              R"(<RInfoCob><row Index="41" NrPdo="1" PosComp="20"/>)"
              R"(<row Index="40" NrPdo="2" PosComp="131075"/></RInfoCob>)"
              R"(<!--SW_VERSION = 3.106-->)");
}

TEST(BoardMapping, TransmitRowsPackBothBytesInNibblesAndMayLackWrite) {
    TempDir dir;
    const ProjectFiles files = Set_Files(dir.path());
    writeFile(files.document(DocumentId::TCobDef),
              R"(<COBID><row Priority="6" DP="1" PGN="65280" ID_DEV="9" Mnemonic=""/></COBID>)");
    // In a transmit row 35 is 2 * 16 + 3, so bytes 2 and 3. 0x185 is 8 * 16 + 5 plus a higher bit
    // that is not used, so bytes 8 and 5. The second row has no Write_J1939, which here counts as
    // 0 instead of ending the reading.
    writeFile(files.document(DocumentId::TInfoCob),
              R"(<TInfoCob><row Index="50" NrPdo="1" PosComp="35" Write_J1939="1"/>)"
              R"(<row Index="51" NrPdo="1" PosComp="0x185"/></TInfoCob>)");
    RegisterMapping mapping(transmitMapping(variantRecord(7)));
    EXPECT_EQ(mapping.load(files), "");
    ASSERT_EQ(mapping.frames().size(), 1u);
    EXPECT_EQ(mapping.frames()[0].fields, (std::vector<std::string>{"6", "1", "65280", "9"}));
    // Bits 4 to 7 and 0 to 3.
    EXPECT_EQ(mapping.frames()[0].Lista_Mod_Reg,
              (std::vector<TMod_Reg>{{"50", 2, 3, 1}, {"51", 8, 5, 0}}));
    // Packing again gives 8 * 16 + 5 = 133: the higher bit is lost, the number becomes decimal and
    // the missing attribute is added.
    EXPECT_EQ(built(mapping, variantRecord(7)),
              R"(<TInfoCob><row Index="50" NrPdo="1" PosComp="35" Write_J1939="1"/>)"
              R"(<row Index="51" NrPdo="1" PosComp="133" Write_J1939="0"/></TInfoCob>)"
              R"(<!--SW_VERSION = 3.106-->)");
}

TEST(BoardMapping, Variant1WritesTheVariant0FormWithItsOwnVersion) {
    const VariantRecord& variant1 = variantRecord(1);
    for (const MappingDescription* description :
         {&receiveMapping(variant1), &transmitMapping(variant1)}) {
        // An empty mapping still writes its root element and the version comment. The root's name
        // is taken from the schema, so one check serves both directions.
        EXPECT_EQ(built(RegisterMapping(*description), variant1),
                  "<" + std::string(documentSchema(description->mappingDocument).rootElement) +
                      "/><!--SW_VERSION = 1.001-->");
    }
    // A multi-frame box with blanks is no box in variant 1.
    TempDir dir;
    const ProjectFiles files = Set_Files(dir.path());
    // Variant 0 accepts " y " as a multi-frame mark, but here the blank after "Y" makes the 20
    // bytes not count.
    writeFile(files.document(DocumentId::J1939Receive),
              R"(<ReceiveNMEA2000><row DataPage="0" PGN="1" SourceAddress="0" )"
              R"(TransportProtocol="Y " NumBytes="20"/></ReceiveNMEA2000>)");
    RegisterMapping mapping(receiveMapping(variant1));
    EXPECT_EQ(mapping.load(files), "");
    ASSERT_EQ(mapping.frames().size(), 1u);
    EXPECT_EQ(mapping.frames()[0].Num_Byte, 8);
    // Variants whose records shape the mapping alike share one description.
    EXPECT_EQ(&receiveMapping(variantRecord(3)), &receiveMapping(variantRecord(0)));
}

TEST(MappingTexts, ListItemsFollowTheLanguage) {
    LangStrings lang;
    const MappingTexts& texts = receiveMapping(variantRecord(0)).texts;
    EXPECT_EQ(registerItemText({"100", 1, 2, 0}, texts, lang), "100; Byte 1; Byte 2;");
    // Position 0 is shown as "None", and the index appears as it was typed, without conversion to
    // decimal.
    EXPECT_EQ(registerItemText({"0x10", 0, 12, 0}, texts, lang), "0x10; None; Byte 12;");
    // A negative length is treated like 0, which leaves just the "None" item.
    EXPECT_EQ(byteListItems(-3, texts, lang), std::vector<std::string>{"None"});
    EXPECT_EQ(byteListItems(2, texts, lang),
              (std::vector<std::string>{"None", "Byte 1", "Byte 2"}));
    // The list is capped so that a huge stored length cannot fill it: 1785 bytes and the "None"
    // item make 1786.
    EXPECT_EQ(byteListItems(1000000, texts, lang).size(), 1786u);
    // The number is appended directly to this string, so the blank at its end is part of the text.
    lang.set(162, "Octet ");
    EXPECT_EQ(byteListItems(1, transmitMapping(variantRecord(0)).texts, lang),
              (std::vector<std::string>{"None", "Octet 1"}));
}

}  // namespace
}  // namespace weaver
