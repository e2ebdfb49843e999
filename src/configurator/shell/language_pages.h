#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace weaver {

// The options window shows the installed languages six to a page.
inline constexpr int kLanguagesPerPage = 6;

// Create_Lang_List: the names (file name without ".lng", in any letter case) of the language
// files in `languageDir`, sorted without regard to letter case. Only regular files count;
// read-only ones too, as a language installed for every user usually is.
std::vector<std::string> Create_Lang_List(const std::filesystem::path& languageDir);

// Pages needed for `languages` names; 0 for none.
int languagePageCount(std::size_t languages);

// The names on page `page` (from 1): at most six, none past the last page.
std::vector<std::string> languagesOnPage(const std::vector<std::string>& languages, int page);

// The flag of a language: <name>.bmp, else "DefaultFlag.bmp", else nothing.
std::optional<std::filesystem::path> flagPicture(const std::filesystem::path& languageDir,
                                                 const std::string& name);

}  // namespace weaver
