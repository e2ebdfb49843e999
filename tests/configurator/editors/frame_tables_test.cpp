/*
 * Checks the row rules of the J1939 receive and transmit tables: which cell values pass, which
 * rule is reported when several fail, and how the message is put together. A case is a row placed
 * below a valid one and run through Controllo_dati, which gives no value when the table passes and
 * otherwise the message of the first failure. The last tests cover the language texts and tie the
 * column attributes to the declared document schema.
 */
#include "configurator/editors/frame_tables.h"

#include <gtest/gtest.h>

#include "configurator/editors/table_document.h"

namespace weaver {
namespace {

// One table row with its expected outcome. The message holds only the part after the row number,
// so the cases need not repeat the common start.
struct RuleCase {
    const char* what;
    RowCells row;
    const char* message;  // nullptr: the row passes
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter of a
// failing case; without it the struct would be printed as raw bytes.
void PrintTo(const RuleCase& rule, std::ostream* out) {
    *out << rule.what;
}

// Checks one row placed at grid row 2 (so messages carry row number 2).
std::optional<std::string> checkSecondRow(const TableDescription& table, const RowCells& row,
                                          const RowCells& valid) {
    // The valid row above makes the check walk past a passing row first, and grid index 1 must
    // come out as row 2 in the message.
    TableContent content(table);
    content.setRow(0, valid);
    content.setRow(1, row);
    return Controllo_dati(table, content, LangStrings());
}

void expectVerdict(const TableDescription& table, const RuleCase& rule, const RowCells& valid) {
    const std::optional<std::string> failure = checkSecondRow(table, rule.row, valid);
    if (rule.message == nullptr) {
        EXPECT_EQ(failure, std::nullopt);
    } else {
        EXPECT_EQ(failure, std::string("Error in row 2") + rule.message);
    }
}

// Data Page, PGN, Source Address, Transport Protocol, Start Byte, Num Bytes, Cancel Data,
// Mnemonic.
const RowCells kValidReceive{"0", "65262", "0", "N", "", "", "N", ""};

class ReceiveRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ReceiveRules, GiveTheFirstFailingRule) {
    expectVerdict(receiveJ1939Table(), GetParam(), kValidReceive);
}

// Neighbouring cases pin both sides of a limit. With transport protocol, start and length are
// added: 1 + 1784 = 1785 passes, 1 + 1785 = 1786 fails. 10 + 0 lies inside the range yet fails, so
// a length of zero is refused by itself. Start Byte is checked before the sum, and without
// transport protocol it is not checked, so abc passes. The row with three bad cells reports Data
// Page, the leftmost.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReceiveRules,
    ::testing::Values(
        RuleCase{"plain frame", kValidReceive, nullptr},
        RuleCase{"hex PGN", {"0", "0xFEEE", "0", "N", "", "", "N", ""}, nullptr},
        RuleCase{"PGN with a leading blank", {"0", " 65262", "0", "", "", "", "", ""}, nullptr},
        RuleCase{"Data Page never set",
                 {"", "65262", "0", "", "", "", "", ""},
                 "!! Data Page must be 0 or 1"},
        RuleCase{"Data Page first, before a bad PGN",
                 {"", "x", "999", "", "", "", "", ""},
                 "!! Data Page must be 0 or 1"},
        RuleCase{"PGN 65536",
                 {"1", "65536", "0", "", "", "", "", ""},
                 "!! PGN must be between 0x0000 and 0xFFFF"},
        RuleCase{"PGN abc",
                 {"1", "abc", "0", "", "", "", "", ""},
                 "!! PGN must be between 0x0000 and 0xFFFF"},
        RuleCase{"SA 255", {"0", "65262", "255", "", "", "", "", ""}, nullptr},
        RuleCase{"SA 256",
                 {"0", "65262", "256", "", "", "", "", ""},
                 "!! Source Address must be between 0 and 255"},
        RuleCase{"TP 1 + 1785",
                 {"0", "65262", "0", "Y", "1", "1785", "", ""},
                 "!! Start Byte plus Number Bytes must be between 1 and 1785"},
        RuleCase{"TP 1 + 1784", {"0", "65262", "0", "Y", "1", "1784", "", ""}, nullptr},
        RuleCase{"TP with zero bytes",
                 {"0", "65262", "0", "Y", "10", "0", "", ""},
                 "!! Start Byte plus Number Bytes must be between 1 and 1785"},
        RuleCase{"TP with Start Byte empty",
                 {"0", "65262", "0", "Y", "", "8", "", ""},
                 "!! Start Byte must be between 1 and 1785"},
        RuleCase{"TP with Start Byte 1786",
                 {"0", "65262", "0", "Y", "1786", "1", "", ""},
                 "!! Start Byte must be between 1 and 1785"},
        RuleCase{"no TP, Start Byte abc", {"0", "65262", "0", "N", "abc", "", "", ""}, nullptr},
        RuleCase{"y with blanks is TP, as the compiler reads it",
                 {"0", "65262", "0", " y ", "abc", "", "", ""},
                 "!! Start Byte must be between 1 and 1785"},
        RuleCase{
            "Data Page 2", {"2", "65262", "0", "", "", "", "", ""}, "!! Data Page must be 0 or 1"},
        RuleCase{"Data Page 0x1", {"0x1", "65262", "0", "", "", "", "", ""}, nullptr}));

// Priority, Data Page, PGN, Source Address, Transmition Type, Send Timer, Mnemonic.
const RowCells kValidTransmit{"6", "0", "61444", "0", "On Data Change", "", ""};

class TransmitRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TransmitRules, GiveTheFirstFailingRule) {
    expectVerdict(transmitJ1939Table(), GetParam(), kValidTransmit);
}

// Send Timer matters only for On Timer: it may be empty with On Data Change, but On Timer needs 1
// to 65535. The type is compared without regard to case or outer blanks. Source Address stops at
// 239 here, lower than the 255 allowed for received frames, and an empty Priority or Data Page
// fails instead of counting as 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, TransmitRules,
    ::testing::Values(
        RuleCase{"on data change, timer empty", kValidTransmit, nullptr},
        RuleCase{"priority 7", {"7", "0", "61444", "0", "On Data Change", "", ""}, nullptr},
        RuleCase{"priority 8",
                 {"8", "0", "61444", "0", "On Data Change", "", ""},
                 "!! Priority must be between 0 and 7"},
        RuleCase{"priority empty",
                 {"", "0", "61444", "0", "On Data Change", "", ""},
                 "!! Priority must be between 0 and 7"},
        RuleCase{"Data Page 2",
                 {"6", "2", "61444", "0", "On Data Change", "", ""},
                 "!! Data Page must be 0 or 1"},
        RuleCase{"Data Page empty",
                 {"6", "", "61444", "0", "On Data Change", "", ""},
                 "!! Data Page must be 0 or 1"},
        RuleCase{"PGN -1",
                 {"6", "1", "-1", "0", "On Data Change", "", ""},
                 "!! PGN must be between 0x0000 and 0xFFFF"},
        RuleCase{"SA 239", {"6", "0", "61444", "239", "On Data Change", "", ""}, nullptr},
        RuleCase{"SA 240",
                 {"6", "0", "61444", "240", "On Data Change", "", ""},
                 "!! Source Address must be between 0 and 239"},
        RuleCase{"type empty",
                 {"6", "0", "61444", "0", "", "", ""},
                 "!! Transmition Type must be \"On Data Change\" or \"On Timer\""},
        RuleCase{"type in other case and blanks",
                 {"6", "0", "61444", "0", " on timer ", "10", ""},
                 nullptr},
        RuleCase{"on timer 0",
                 {"6", "0", "61444", "0", "On Timer", "0", ""},
                 "!! Send Timer must be between 1 and 65535 ms"},
        RuleCase{"on timer 65535", {"6", "0", "61444", "0", "On Timer", "65535", ""}, nullptr},
        RuleCase{"on timer 65536",
                 {"6", "0", "61444", "0", "On Timer", "65536", ""},
                 "!! Send Timer must be between 1 and 65535 ms"}));

TEST(FrameTables, MessageNamesTheRowAndTakesTheCurrentLanguage) {
    TableContent content(receiveJ1939Table());
    // Two valid rows put the bad one at index 2, which the message counts as row 3.
    for (std::size_t r = 0; r < 2; ++r) content.setRow(r, kValidReceive);
    content.setRow(2, {"0", "70000", "0", "", "", "", "", ""});
    LangStrings lang;
    EXPECT_EQ(Controllo_dati(receiveJ1939Table(), content, lang),
              "Error in row 3!! PGN must be between 0x0000 and 0xFFFF");
    // Text 87 goes before the row number and text 89 after it with nothing added between, so the
    // translations carry their own blanks and punctuation. The content is the same as before, so
    // the texts are taken from the language passed to each call.
    lang.set(87, "Fehler in Zeile ");
    lang.set(89, ": PGN!");
    EXPECT_EQ(Controllo_dati(receiveJ1939Table(), content, lang), "Fehler in Zeile 3: PGN!");
}

// The compiler reads the attributes by the document's declaration; a column that writes another
// name (or another order) would leave the device with defaults.
TEST(FrameTables, ColumnsWriteTheAttributesTheirDocumentDeclares) {
    for (const TableDescription* table : {&receiveJ1939Table(), &transmitJ1939Table()}) {
        std::vector<std::string> written;
        for (const TableColumn& column : table->columns) written.push_back(column.attribute);
        // Both sides become vectors of std::string because the schema holds char pointers, which
        // would be compared by address. Vector equality also covers order and count, so an extra,
        // missing or swapped column fails.
        const std::vector<const char*>& declared = documentSchema(table->document).names;
        EXPECT_EQ(written, std::vector<std::string>(declared.begin(), declared.end()))
            << table->windowName;
    }
}

}  // namespace
}  // namespace weaver
