/*
 * Fills the table of interface texts from a language file laid over the built-in English ones.
 * loadLanguage first restores the defaults, then finds the file, and readLanguageFile passes its
 * bytes through decodeLanguageFile to applyLanguageLines. Text is handled as whole code points in
 * between, whatever the file's encoding, and goes into the table as UTF-8. Rows that the file
 * omits or gives in an unusable form keep their English text.
 */
#include "configurator/shell/lang_strings.h"

#include "common/bounded_file.h"
#include "common/integer_text.h"
#include "configurator/shell/workspace.h"

namespace weaver {

namespace {

constexpr char32_t kPilcrow = 0x00B6;
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 code points for the bytes 0x80 to 0x9F; the other bytes equal their code point.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Malformed input (a stray or missing continuation byte, an overlong form, a surrogate, a code
// point above U+10FFFF) becomes U+FFFD, so that no invalid code point reaches the texts.
std::u32string decodeUtf8(const std::string& bytes, std::size_t start) {
    // Indexed by the number of continuation bytes. A smaller code is an overlong form: C0 80
    // decodes to 0, below the 0x80 required for two bytes.
    constexpr char32_t kSmallestOfLength[4] = {0, 0x80, 0x800, 0x10000};
    std::u32string text;
    for (std::size_t i = start; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int extra = lead < 0x80   ? 0
                          : lead < 0xC0 ? -1
                          : lead < 0xE0 ? 1
                          : lead < 0xF0 ? 2
                          : lead < 0xF8 ? 3
                                        : -1;
        // Covers a byte that cannot lead and a sequence running past the end. One byte is skipped,
        // and those after it are examined on their own.
        if (extra < 0 || i + extra >= bytes.size()) {
            text += kReplacement;
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool wellFormed = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) wellFormed = false;
            code = (code << 6) | (next & 0x3F);
        }
        // Skipping just the lead saves a good character behind it: C3 41 becomes U+FFFD and "A".
        if (!wellFormed) {
            text += kReplacement;
            ++i;
            continue;
        }
        const bool valid = code >= kSmallestOfLength[extra] && code <= 0x10FFFF &&
                           !(code >= 0xD800 && code < 0xE000);
        text += valid ? code : kReplacement;
        i += extra + 1;
    }
    return text;
}

// A surrogate without its partner becomes U+FFFD, and so does an odd last byte.
std::u32string decodeUtf16(const std::string& bytes, bool bigEndian) {
    std::u32string text;
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    auto isHigh = [](char32_t code) { return code >= 0xD800 && code < 0xDC00; };
    auto isLow = [](char32_t code) { return code >= 0xDC00 && code < 0xE000; };
    // The first two bytes are the byte order mark.
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t code = unit(i);
        // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The bounds test keeps
        // the look ahead inside the data.
        if (isHigh(code) && i + 3 < bytes.size() && isLow(unit(i + 2))) {
            text +=
                static_cast<char32_t>(0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
            // Skips the low half; the loop's own step skips the high half.
            i += 2;
        } else {
            text += isHigh(code) || isLow(code) ? kReplacement : code;
        }
    }
    if (i < bytes.size()) text += kReplacement;
    return text;
}

std::u32string decodeWindows1252(const std::string& bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would miss both the range test
        // and the right code point.
        const auto byte = static_cast<unsigned char>(c);
        text += (byte >= 0x80 && byte < 0xA0) ? kWindows1252High[byte - 0x80] : char32_t(byte);
    }
    return text;
}

// Does not check its input: the decoders above have already replaced surrogates and codes beyond
// U+10FFFF. U+20AC becomes E2 82 AC.
std::string encodeUtf8(const std::u32string& text) {
    std::string bytes;
    for (char32_t code : text) {
        if (code < 0x80) {
            bytes += static_cast<char>(code);
        } else if (code < 0x800) {
            bytes += static_cast<char>(0xC0 | (code >> 6));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes += static_cast<char>(0xE0 | (code >> 12));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (code >> 18));
            bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return bytes;
}

// Blanks and control characters (code 32 and below) off both ends.
std::u32string trimmed(std::u32string_view text) {
    // The result is a copy, so a caller may assign it back to the string the view came from.
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] <= U' ') ++first;
    while (last > first && text[last - 1] <= U' ') --last;
    return std::u32string(text.substr(first, last - first));
}

std::string asciiOnly(const std::u32string& text) {
    std::string ascii;
    // A "?" stands in for each foreign character; dropping them would let digits on either side
    // join into another row number.
    for (char32_t code : text) ascii += code < 0x80 ? static_cast<char>(code) : '?';
    return ascii;
}

}  // namespace

void LangStrings::buildDefaults() {
    // Replaces all rows, so nothing of a previously loaded language is left over.
    rows_.assign(kEnglishTexts.begin(), kEnglishTexts.end());
}

std::vector<std::u32string> decodeLanguageFile(const std::string& bytes) {
    std::u32string text;
    // The byte order mark selects the encoding. A file without one is read as Windows-1252, even
    // if it holds UTF-8.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        text = decodeUtf8(bytes, 3);
    else if (bytes.starts_with("\xFF\xFE"))
        text = decodeUtf16(bytes, false);
    else if (bytes.starts_with("\xFE\xFF"))
        text = decodeUtf16(bytes, true);
    else
        text = decodeWindows1252(bytes);

    std::vector<std::u32string> lines;
    std::u32string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r' || text[i] == U'\n') {
            lines.push_back(line);
            line.clear();
            // "\r\n" ends one line, not two; a lone "\r" or "\n" also ends a line.
            if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        } else {
            line += text[i];
        }
    }
    // Keeps a last line that has no line end.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Lines that do not fit the form "STR<row> = text" are passed over without a report, so one bad
// line does not stop the rest.
void applyLanguageLines(const std::vector<std::u32string>& lines, LangStrings& strings) {
    for (const std::u32string& raw : lines) {
        const std::u32string line = trimmed(raw);
        if (!line.starts_with(U"STR")) continue;
        const std::size_t equals = line.find(U'=');
        if (equals == std::u32string::npos) continue;
        // The character just before "=" never belongs to the index: "STR12= x" is row 1.
        const std::size_t indexLength = equals >= 4 ? equals - 4 : 0;
        // In "STR12 = x" the equals sign is at 6, so two characters, "12", are read. For "STR=x"
        // the length is 0 and no row is found.
        const std::optional<std::int32_t> row =
            IntegerText(asciiOnly(trimmed(std::u32string_view(line).substr(3, indexLength))));
        if (!row || *row < 0 || static_cast<std::size_t>(*row) >= strings.size()) continue;

        std::u32string text = trimmed(std::u32string_view(line).substr(equals + 1));
        // An empty text leaves the row as it was.
        if (text.empty()) continue;
        if (const std::size_t comment = text.find(U"/#/"); comment != std::u32string::npos) {
            text = trimmed(std::u32string_view(text).substr(0, comment));
            if (text.empty()) continue;
        }
        // Pilcrows protect blanks from trimming: "¶ Name: ¶" gives " Name: " with both blanks.
        // Text after the closing mark is dropped, and "¶¶" sets the row to an empty text. The
        // "/#/" comment has been cut before this, so it ends the text even between the marks.
        if (text.front() == kPilcrow) text.erase(0, 1);
        if (const std::size_t end = text.find(kPilcrow); end != std::u32string::npos) {
            text.erase(end);
        }
        strings.set(static_cast<std::size_t>(*row), encodeUtf8(text));
    }
}

// Returns an empty text on success, otherwise the reason; on failure the strings are left
// untouched.
std::string readLanguageFile(const std::filesystem::path& file, LangStrings& strings) {
    const BoundedRead read = readBoundedFile(file, kMaxLanguageFileBytes);
    if (!read.exists) return "No such file or directory";
    if (!read.error.empty()) return read.error;
    applyLanguageLines(decodeLanguageFile(read.content), strings);
    return {};
}

std::optional<std::filesystem::path> findLanguageFile(const std::filesystem::path& languageDir,
                                                      const std::string& language) {
    // The name becomes part of a path, so one that could lead out of the language folder is
    // refused.
    const bool staysInFolder =
        language.find_first_of("/\\") == std::string::npos && language != "." && language != "..";
    if (!staysInFolder || language.empty()) return std::nullopt;
    std::error_code error;
    const std::filesystem::path exact = languageDir / (language + ".lng");
    if (std::filesystem::exists(exact, error)) return exact;
    // Where file names are case-sensitive, "german" still finds "German.lng". The exact name was
    // tried first, so several spellings side by side matter only when none of them matches
    // exactly.
    const std::string wanted = foldAsciiUpper(language + ".lng");
    std::optional<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(languageDir, error)) {
        if (foldAsciiUpper(entry.path().filename().string()) != wanted) continue;
        if (found) return std::nullopt;  // which of them was meant is anyone's guess
        found = entry.path();
    }
    return found;
}

// Returns an empty text or the reason a file that was found could not be read. In that case the
// requested name is kept and the built-in texts stay in use.
std::string loadLanguage(const std::filesystem::path& languageDir, std::string& language,
                         LangStrings& strings) {
    strings.buildDefaults();
    std::optional<std::filesystem::path> file = findLanguageFile(languageDir, language);
    if (!file) {
        // Changes the caller's variable too, so it names the language really in use. A missing
        // English file is no error, since the defaults are already English.
        language = "English";
        file = findLanguageFile(languageDir, language);
        if (!file) return {};
    }
    const std::string problem = readLanguageFile(*file, strings);
    return problem.empty() ? problem : file->string() + ": " + problem;
}

}  // namespace weaver
