/*
 * Checks the table of interface texts and the language files that replace entries in it. A file's
 * bytes are decoded into lines by their byte-order mark, and each line of the form "STRn = text"
 * then replaces text n, while unusable lines leave the built-in text alone. The tests go from
 * single lines through broken characters and oversized files to the choice of a file by language
 * name. The two UTF-16 helpers build file bytes for them.
 */
#include "configurator/shell/lang_strings.h"

#include <gtest/gtest.h>

#include "tests/support/address_space_limit.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

TEST(LangStrings, BuiltInTextsKeepTheirBlanks) {
    LangStrings strings;
    // With 822 texts the last valid index is 821, the limit that the STR821 and STR822 lines of
    // the next test probe.
    ASSERT_EQ(strings.size(), 822u);
    EXPECT_EQ(strings.get(8), "None Configuration Opened ");
    EXPECT_EQ(strings.get(10), "Opened Configuration of the Converter : ");
    EXPECT_EQ(strings.get(22), "Project not valid");
    EXPECT_EQ(strings.get(39), " J1939 ");
    EXPECT_EQ(strings.get(818), "Update Device USB");
}

TEST(LanguageFile, AppliesLinesByTheirRules) {
    // This character marks where a text begins or ends, so that blanks at its edges survive
    // trimming. "Opened : " keeps its last blank because the mark follows it, and in the STR39
    // line only the part between the two marks is kept.
    const std::string pilcrow = "\xB6";  // Windows-1252
    // `row` is the entry to look at, which need not be the number in the line: "STR12= no blank"
    // lands in row 1, because the character just before the equals sign is not read as part of the
    // number.
    struct Case {
        std::string line;
        std::size_t row;
        std::string expected;  // "<kept>" means the built-in text stays
    } cases[] = {
        {"STR5 = Hello /#/ a comment", 5, "Hello"},
        {"STR5 = /#/ only a comment", 5, "<kept>"},
        {"STR821 = last", 821, "last"},
        {"STR822 = beyond", 821, "<kept>"},
        {"STR-1 = negative", 0, "<kept>"},
        {"str5 = lower case", 5, "<kept>"},
        {"STR5 = " + pilcrow, 5, ""},
        {"STR39 = " + pilcrow + " Bus " + pilcrow + " tail", 39, " Bus "},
        {"STR10 = Opened : " + pilcrow, 10, "Opened : "},
        {"STR12  = two blanks", 12, "two blanks"},
        {"STR12= no blank", 1, "no blank"},
        {"   STR7 = indented  ", 7, "indented"},
        {"STR5 =", 5, "<kept>"},
        {"STR5 no equals", 5, "<kept>"},
        {"STRa5 = not a number", 5, "<kept>"},
        {"STR5 = caf\xE9", 5, "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        // The first line has no STR key and must be passed over without stopping the reading.
        writeFile(folder / "x.lng", "header line\r\n" + c.line + "\r\n");
        LangStrings strings;
        // Read before the file is applied, so that "<kept>" can be compared with the built-in
        // text.
        const std::string before = strings.get(c.row);
        ASSERT_EQ(readLanguageFile(folder / "x.lng", strings), "");
        EXPECT_EQ(strings.get(c.row), c.expected == "<kept>" ? before : c.expected) << c.line;
    }
}

// UTF-16 code units, lone surrogates included, as file bytes after their byte-order mark.
std::string utf16Units(std::u16string_view units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        // The unit 0xD83D splits into D8 and 3D, written in that order for big-endian and as 3D D8
        // for little-endian.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(LanguageFile, MalformedCharactersBecomeReplacementCharacters) {
    // The mark makes the bytes count as UTF-8; without one they would be taken as Windows-1252,
    // where such sequences are ordinary characters.
    const std::string bom = "\xEF\xBB\xBF";
    // A malformed sequence of two to four bytes becomes one replacement character as a whole. 0xF8
    // starts no sequence of that kind, so each of its five bytes is replaced separately.
    const std::pair<std::string, std::u32string> cases[] = {
        {bom + "a\xF0\x9F\x98\x80", U"a\U0001F600"},  // the largest form, valid
        {bom + "a\xF4\x90\x80\x80", U"a\uFFFD"},      // above U+10FFFF
        {bom + "a\xF7\xBF\xBF\xBF", U"a\uFFFD"},      // above U+10FFFF
        {bom + "a\xED\xA0\x80z", U"a\uFFFDz"},        // a surrogate
        {bom + "a\xC0\xAFz", U"a\uFFFDz"},            // "/" overlong in two bytes
        {bom + "a\xE0\x80\xAFz", U"a\uFFFDz"},        // in three
        {bom + "a\xF0\x80\x80\xAFz", U"a\uFFFDz"},    // in four
        {bom + "a\xF8\x88\x80\x80\x80z", U"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDz"},  // five
        {bom + "a\xC3", U"a\uFFFD"},                                            // cut short
        {utf16Units(u"a\xD800z", false), U"a\uFFFDz"},  // lone high surrogate
        {utf16Units(u"a\xDC00", false), U"a\uFFFD"},    // lone low surrogate
        {utf16Units(u"\xD83D\xDE00", true), U"\U0001F600"},
        {utf16Units(u"a", false) + "z", U"a\uFFFD"},  // odd last byte
    };
    for (const auto& [bytes, expected] : cases) {
        const std::vector<std::u32string> lines = decodeLanguageFile(bytes);
        // Text without a line end still counts as one line; asserted because the next check reads
        // lines[0].
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0] == expected) << ::testing::PrintToString(bytes);
    }
}

TEST(LanguageFile, FilesThatCannotBeReadAreRefusedInBoundedMemory) {
    TempDir folder;
    writeFile(folder / "Huge.lng", "STR0 = Huge\n");
    // Growing the file gives it 100 * 1024 * 1024 = 104857600 bytes, the size quoted in the
    // expected message.
    std::filesystem::resize_file(folder / "Huge.lng", 100 * 1024 * 1024);
    std::filesystem::create_directory(folder / "Folder.lng");
    // The 64 MiB allowance is smaller than the file, so the size has to be refused before the
    // content is read into memory. The result comes back as a number: 0 when the message, the
    // built-in text and the unchanged language name are all as expected.
    const int status = testing::exitStatusWithinAddressSpace(64 * 1024 * 1024, [&] {
        LangStrings strings;
        std::string language = "Huge";
        const std::string problem = loadLanguage(folder.path(), language, strings);
        const bool refused = problem == (folder / "Huge.lng").string() +
                                            ": 104857600 bytes, more than the limit of 4194304" &&
                             strings.get(0) == "Begin" && language == "Huge";
        return refused ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    LangStrings strings;
    std::string language = "Folder";
    EXPECT_EQ(loadLanguage(folder.path(), language, strings),
              (folder / "Folder.lng").string() + ": not a regular file (a folder)");
    EXPECT_EQ(strings.get(0), "Begin");
}

// Latin-1 text as UTF-16 with its byte-order mark.
std::string utf16(const std::string& latin1, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : latin1) {
        const char zero = '\0';
        // A Latin-1 character has the same number in UTF-16, so the other byte is zero: 0xFC
        // becomes FC 00 or 00 FC.
        bytes += bigEndian ? std::string{zero, c} : std::string{c, zero};
    }
    return bytes;
}

TEST(LanguageFile, ReadsEveryEncodingAndLineEnd) {
    TempDir folder;
    // The four files hold the same two lines, so whatever the encoding, the stored text must be
    // the same UTF-8 bytes.
    const std::pair<std::string, std::string> files[] = {
        {"\xEF\xBB\xBFSTR1 = S\xC3\xBC\nSTR2 = z", "UTF-8, LF"},
        {utf16("STR1 = S\xFC\rSTR2 = z", false), "UTF-16LE, CR"},
        {utf16("STR1 = S\xFC\r\nSTR2 = z", true), "UTF-16BE, CR LF"},
        {"STR1 = S\xFC\r\nSTR2 = z", "Windows-1252, CR LF"},
    };
    for (const auto& [bytes, what] : files) {
        writeFile(folder / "x.lng", bytes);
        LangStrings strings;
        ASSERT_EQ(readLanguageFile(folder / "x.lng", strings), "") << what;
        EXPECT_EQ(strings.get(1), "S\xC3\xBC") << what;
        EXPECT_EQ(strings.get(2), "z") << what;
    }
}

TEST(LanguageFile, LaterLinesWinAndLoadingRebuildsDefaults) {
    TempDir folder;
    writeFile(folder / "Italiano.lng", "STR0 = Inizio\nSTR0 = Avvio\nSTR1 = Passo 1\n");
    writeFile(folder / "Other.lng", "STR1 = Step one\n");
    LangStrings strings;
    std::string language = "Italiano";
    loadLanguage(folder.path(), language, strings);
    EXPECT_EQ(strings.get(0), "Avvio");
    language = "Other";
    loadLanguage(folder.path(), language, strings);
    // Other.lng has no STR0, so "Begin" shows that nothing of the Italian file was carried over.
    EXPECT_EQ(strings.get(0), "Begin");
    EXPECT_EQ(strings.get(1), "Step one");
}

TEST(LanguageFile, MissingOrEscapingNamesFallBackToEnglish) {
    TempDir folder;
    std::filesystem::create_directories(folder / "LANGUAGE");
    writeFile(folder / "Evil.lng", "STR0 = outside\n");
    // loadLanguage changes the name passed to it, so each pass has its own string. "../Evil" leads
    // to a file that does exist, and the unchanged "Begin" shows it was not read.
    for (std::string language : {"Klingon", "../Evil", ""}) {
        LangStrings strings;
        loadLanguage(folder / "LANGUAGE", language, strings);
        EXPECT_EQ(language, "English");
        EXPECT_EQ(strings.get(0), "Begin");
    }
    // Falling back means loading English.lng when there is one, not just keeping the built-in
    // texts.
    writeFile(folder / "LANGUAGE" / "English.lng", "STR0 = Start\n");
    LangStrings strings;
    std::string language = "Klingon";
    loadLanguage(folder / "LANGUAGE", language, strings);
    EXPECT_EQ(strings.get(0), "Start");
}

}  // namespace
}  // namespace weaver
