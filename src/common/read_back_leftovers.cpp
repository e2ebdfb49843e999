/*
 * Splits each unstamped path into a folder and a name prefix, goes through that folder, and
 * deletes the regular files whose name fits the prefix with a stamp of digits, once writerIsGone
 * reports that no updater holds them.
 */
#include "common/read_back_leftovers.h"

#include <algorithm>
#include <string>

#include "common/writer_lock.h"

namespace weaver {

namespace {

constexpr std::string_view kExtension = ".b79";

bool isStampedLike(const std::string& name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kExtension)) return false;
    // With the prefix "USB", the unstamped "USB.b79" itself passes both tests above, and all_of
    // would accept its empty stamp. At least one digit is therefore required.
    if (name.size() <= prefix.size() + kExtension.size()) return false;
    const std::string_view stamp = std::string_view(name).substr(
        prefix.size(), name.size() - prefix.size() - kExtension.size());
    return std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void removeLeftoversOf(const std::filesystem::path& unstamped) {
    const std::string name = unstamped.filename().string();
    if (!name.ends_with(kExtension)) return;
    const std::string prefix = name.substr(0, name.size() - kExtension.size());
    // A bare file name has an empty parent path, which cannot be iterated, so the current folder
    // is named explicitly.
    const std::filesystem::path folder =
        unstamped.parent_path().empty() ? std::filesystem::path(".") : unstamped.parent_path();
    std::error_code error;
    // A folder that cannot be opened sets `error` and gives an end iterator, so the loop is
    // skipped.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) ||
            !isStampedLike(entry.path().filename().string(), prefix)) {
            continue;
        }
        if (writerIsGone(entry.path())) std::filesystem::remove(entry.path(), ignored);
    }
}

}  // namespace

void removeLeftoverReadBacks(const std::vector<std::filesystem::path>& unstamped) {
    for (const std::filesystem::path& path : unstamped) removeLeftoversOf(path);
}

}  // namespace weaver
