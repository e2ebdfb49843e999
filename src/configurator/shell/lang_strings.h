#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "configurator/shell/english_texts.h"

namespace weaver {

// The configurator's UI texts by row index (0 to 821): the built-in English texts, replaced row
// by row from a language file. Texts are UTF-8.
class LangStrings {
public:
    LangStrings() { buildDefaults(); }

    void buildDefaults();
    const std::string& get(std::size_t row) const { return rows_.at(row); }
    void set(std::size_t row, std::string text) { rows_.at(row) = std::move(text); }
    std::size_t size() const { return rows_.size(); }

private:
    std::vector<std::string> rows_;
};

// Far above any real language file (all rows in UTF-16 take well under 1 MiB).
inline constexpr std::uintmax_t kMaxLanguageFileBytes = 4 * 1024 * 1024;

// Applies a ".lng" file to `strings`: "STR<row> =<text>" lines, with "/#/" comments and "¶"
// delimiters; other lines are ignored. Byte-order marks select UTF-8 or UTF-16; without one the
// file is Windows-1252. Returns an empty text when the file was read, otherwise why it was not
// (missing, not a regular file, larger than kMaxLanguageFileBytes, no access); nothing is
// changed then.
std::string readLanguageFile(const std::filesystem::path& file, LangStrings& strings);

// The same rules on text already decoded into lines (one element per line).
void applyLanguageLines(const std::vector<std::u32string>& lines, LangStrings& strings);

// Decodes the bytes of a language file into its lines.
std::vector<std::u32string> decodeLanguageFile(const std::string& bytes);

// The file of `language` in `languageDir`: <language>.lng, or else the one file whose name is
// that in other letter case ("Italiano.LNG" for "italiano"); nothing when there is none, when
// several differ only in case, or when the name would leave the folder.
std::optional<std::filesystem::path> findLanguageFile(const std::filesystem::path& languageDir,
                                                      const std::string& language);

// Rebuilds the defaults, then reads the file of `language` (findLanguageFile); `language` is kept
// as it is. When there is no such file, `language` becomes "English" and the file of English is
// read if present. Returns why a language file that exists could not be read, naming it (the
// built-in texts stay then); empty otherwise.
std::string loadLanguage(const std::filesystem::path& languageDir, std::string& language,
                         LangStrings& strings);

}  // namespace weaver
