/*
 * Turns a folder of language files into the data of a paged picker. Create_Lang_List gives the
 * sorted names, languagePageCount and languagesOnPage cut that list into pages, and flagPicture
 * finds a picture for one name. Nothing is kept between calls, so each listing reads the folder
 * again.
 */
#include "configurator/shell/language_pages.h"

#include <algorithm>

#include "configurator/shell/workspace.h"

namespace weaver {

std::vector<std::string> Create_Lang_List(const std::filesystem::path& languageDir) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened yields the end iterator, so the list comes out empty.
    for (const auto& entry : std::filesystem::directory_iterator(languageDir, error)) {
        const std::string file = entry.path().filename().string();
        std::error_code statusError;
        const std::filesystem::file_status status = entry.status(statusError);
        if (file.size() < 4 || !foldAsciiUpper(file).ends_with(".LNG") || statusError ||
            !std::filesystem::is_regular_file(status)) {
            continue;
        }
        names.push_back(file.substr(0, file.size() - 4));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string foldedA = foldAsciiUpper(a);
        const std::string foldedB = foldAsciiUpper(b);
        // Names equal but for case fall back to the exact comparison, so their order does not
        // depend on the folder's.
        return foldedA != foldedB ? foldedA < foldedB : a < b;
    });
    return names;
}

int languagePageCount(std::size_t languages) {
    // Rounds up: 7 names give (7 + 5) / 6 = 2 pages.
    return static_cast<int>((languages + kLanguagesPerPage - 1) / kLanguagesPerPage);
}

std::vector<std::string> languagesOnPage(const std::vector<std::string>& languages, int page) {
    // Pages below 1 count as page 1. With 8 names, page 2 runs from index 6 to 8, so it holds two.
    const std::size_t first = static_cast<std::size_t>(std::max(page - 1, 0)) * kLanguagesPerPage;
    if (first >= languages.size()) return {};
    const std::size_t last = std::min(first + kLanguagesPerPage, languages.size());
    return {languages.begin() + static_cast<std::ptrdiff_t>(first),
            languages.begin() + static_cast<std::ptrdiff_t>(last)};
}

std::optional<std::filesystem::path> flagPicture(const std::filesystem::path& languageDir,
                                                 const std::string& name) {
    std::error_code error;
    for (const std::filesystem::path& file :
         {languageDir / (name + ".bmp"), languageDir / "DefaultFlag.bmp"}) {
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

}  // namespace weaver
