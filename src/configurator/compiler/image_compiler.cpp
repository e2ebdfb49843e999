/*
 * Compiles a project into image buffers and writes those to its bin folder. CompileProject takes
 * the folder lock, has BuildImage fill the buffers through the variant's builder, and passes them
 * to WriteImage. A failed build throws before anything is written, so the image files on disk are
 * then untouched. The caller may keep the buffers and pass them in again, which saves allocating
 * them for each compilation.
 */
#include "configurator/compiler/image_compiler.h"

#include <string>
#include <string_view>

#include "common/atomic_file.h"
#include "common/folder_lock.h"
#include "configurator/compiler/compile_error.h"

namespace weaver {

namespace {

void requireBuilder(const VariantImageLayout& layout) {
    // An empty build function marks a variant that this build cannot compile.
    if (!layout.build) {
        throw CompileError("The image of this product variant is not available in this build.");
    }
}

// Tells whether buffers from an earlier call fit this layout. Name, capacity and first address
// must agree file by file and in the same order, since the files are matched by index; the size
// check comes first to keep that index valid.
bool filesMatch(const VariantImageLayout& layout, const ImageFiles& files) {
    if (files.size() != layout.files.size()) return false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].name != layout.files[i].name ||
            files[i].image.capacity() != layout.files[i].capacity ||
            files[i].image.firstAddress() != layout.files[i].firstAddress) {
            return false;
        }
    }
    return true;
}

std::string fileNames(const std::vector<std::filesystem::path>& files) {
    std::string names;
    for (const std::filesystem::path& file : files) {
        names += (names.empty() ? "" : ", ") + file.filename().string();
    }
    return names;
}

}  // namespace

void BuildImage(const VariantImageLayout& layout, const std::filesystem::path& projectDir,
                ImageFiles& files) {
    // Checked before the buffers are touched, so a refused variant leaves the caller's files as
    // they were.
    requireBuilder(layout);
    // The buffers are kept from one compilation to the next; each build sets every byte it writes.
    if (!filesMatch(layout, files)) {
        // One mismatch replaces the whole set, for instance when the caller switches to another
        // variant.
        files.clear();
        for (const ImageFileLayout& file : layout.files) {
            files.push_back(
                {file.name, ImageBuffer(file.capacity, file.firstAddress), file.fixedLength});
        }
    }
    layout.build(projectDir, files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A limit of 0 means none beyond the buffer's capacity. The capacity stops a write during
        // the build, while this limit is checked on the finished length: with a limit of 65536 and
        // a capacity of 100000, an image of 70000 bytes builds and is refused here.
        const std::size_t limit = layout.files[i].deviceLimit;
        if (limit != 0 && files[i].image.length() > limit) {
            throw CompileError("The configuration is too large: the image " + files[i].name +
                               " would be " + std::to_string(files[i].image.length()) +
                               " bytes, and the device holds at most " + std::to_string(limit) +
                               ". Remove frames or mapping rows.");
        }
    }
}

std::vector<std::filesystem::path> WriteImage(const VariantImageLayout& layout,
                                              const ImageFiles& files,
                                              const std::filesystem::path& projectDir) {
    requireBuilder(layout);
    // With nothing to write, the bin folder is not created either.
    if (files.empty()) return {};
    const std::filesystem::path binDir = projectDir / "bin";
    std::error_code error;
    // The error_code form reports a failure without throwing, so it can become a CompileError. A
    // folder that already exists is no error.
    std::filesystem::create_directories(binDir, error);
    // Said here, or the write below would blame the file with "No such file or directory".
    if (error) {
        throw CompileError("Cannot write the image file " + (binDir / files.front().name).string() +
                               ": its folder cannot be created (" + error.message() + ").",
                           files.front().name);
    }
    // The device needs the files of one compilation together: every new file is written before
    // the first old one is replaced.
    AtomicFileSet set;
    std::vector<std::filesystem::path> written;
    for (const ImageFile& file : files) {
        // Added before the write so that the error message can name the path; the list is returned
        // only when all files are in place.
        written.push_back(binDir / file.name);
        const auto bytes = file.bytes();
        // An empty reason means success.
        const std::string reason =
            set.write(written.back(),
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (!reason.empty()) {
            throw CompileError("Cannot write the image file " + written.back().string() + ": " +
                                   reason + ". No image file was replaced.",
                               file.name);
        }
    }
    // The files are replaced one after another, so this step can fail halfway. The message then
    // lists those already replaced, because old and new files now lie side by side.
    if (const auto failure = set.putInPlace()) {
        throw CompileError(
            "Cannot write the image file " + failure->file.string() + ": " + failure->reason +
                (failure->replaced.empty()
                     ? ". No image file was replaced."
                     : ". Already replaced, so the image files do not belong together: " +
                           fileNames(failure->replaced) + "."),
            failure->file.filename().string());
    }
    return written;
}

std::vector<std::filesystem::path> CompileProject(const VariantImageLayout& layout,
                                                  const std::filesystem::path& projectDir,
                                                  ImageFiles& files,
                                                  const std::function<void()>& waiting) {
    // Lives to the end of the function, so the lock covers both building and writing and is also
    // given up when one of them throws.
    const FolderLock lock(projectDir, waiting);
    BuildImage(layout, projectDir, files);
    return WriteImage(layout, files, projectDir);
}

std::vector<std::filesystem::path> CompileProject(const VariantImageLayout& layout,
                                                  const std::filesystem::path& projectDir,
                                                  const std::function<void()>& waiting) {
    ImageFiles files;
    return CompileProject(layout, projectDir, files, waiting);
}

}  // namespace weaver
