#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace weaver {

// Replaces a set of files so that a failed or interrupted write, a crash or a power loss never
// leaves a partial file, and a failure while the set is being written leaves every file of the
// set as it was. Each new content goes to a temporary file ".NAME.tmp<digits>" created
// exclusively in the target's folder (NAME shortened so that the temporary's name stays within
// 255 bytes), is synced to the disk and held under an exclusive flock until it is renamed over
// its target or removed. Only once every file of the set is written are they renamed, one right
// after the other, and then their folders synced, so that the renames survive too.
//
// A target that is a symbolic link is written through to the file it leads to. A target that
// exists and is not a regular file (a folder, a FIFO, a device, a socket) is refused before
// anything is written. A replaced file keeps its permission bits; a new one gets 0666 less the
// umask. Temporaries of the same target that an interrupted save left behind are removed first,
// but only those that no running save holds.
class AtomicFileSet {
public:
    AtomicFileSet() = default;
    // Removes the temporaries of files that were written but not put in place.
    ~AtomicFileSet();
    AtomicFileSet(const AtomicFileSet&) = delete;
    AtomicFileSet& operator=(const AtomicFileSet&) = delete;

    // Writes `content` for `target` into its temporary. Empty text on success, otherwise the
    // reason (for a person to read); no file is replaced either way.
    std::string write(const std::filesystem::path& target, std::string_view content);

    // A rename that failed: the target, the reason, and the targets replaced before it.
    struct Failure {
        std::filesystem::path file;
        std::string reason;
        std::vector<std::filesystem::path> replaced;
    };

    // Renames every written temporary over its target, in the order written; once per set.
    // Nothing on success.
    std::optional<Failure> putInPlace();

private:
    struct Pending {
        std::filesystem::path target;     // where the file goes, symbolic links resolved
        std::filesystem::path temporary;  // beside it
        int fd = -1;                      // open and flocked until renamed or removed
    };
    std::vector<Pending> pending_;
};

// One file replaced through an AtomicFileSet of its own. Empty text on success, otherwise the
// reason; on failure the previous file is untouched.
std::string writeFileAtomically(const std::filesystem::path& target, std::string_view content);

}  // namespace weaver
