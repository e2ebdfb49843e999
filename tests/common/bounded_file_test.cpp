/*
 * Checks that a bounded read takes regular files up to a limit and explains each refusal, and that
 * the XML loader passes such a refusal on. The large files are sparse, so their size costs no disk
 * space. The loader is also run under a memory cap, which shows that the size is checked before
 * the content is read.
 */
#include "common/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/xml_document.h"
#include "tests/support/address_space_limit.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

constexpr std::size_t kMiB = 1024 * 1024;

// A file of `size` bytes that takes no room on the disk.
void makeSparseFile(const std::filesystem::path& path, std::uintmax_t size) {
    writeFile(path, "");
    // Growing an empty file leaves a hole that reads as zeros.
    std::filesystem::resize_file(path, size);
}

TEST(BoundedFile, ReadsOnlyRegularFilesWithinTheLimit) {
    TempDir folder;
    writeFile(folder / "small", "0123456789");
    std::filesystem::create_directory(folder / "folder");
    // Nothing opens this pipe for writing, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    makeSparseFile(folder / "huge", 100 * kMiB);
    // A missing file is no error: exists is false and the error stays empty, even for a path that
    // leads through a regular file.
    struct Case {
        std::filesystem::path path;
        bool exists;
        std::string error;
    } cases[] = {
        {folder / "small", true, ""},
        {folder / "none", false, ""},
        {folder / "small" / "below a file", false, ""},
        {folder / "folder", true, "not a regular file (a folder)"},
        {folder / "pipe", true, "not a regular file (a named pipe)"},
        {"/dev/zero", true, "not a regular file (a device)"},
        {folder / "huge", true, "104857600 bytes, more than the limit of 16"},
    };
    for (const Case& c : cases) {
        const BoundedRead read = readBoundedFile(c.path, 16);
        EXPECT_EQ(read.exists, c.exists) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
    }
    // The limit is inclusive: ten bytes pass at 10 and are refused at 9.
    EXPECT_EQ(readBoundedFile(folder / "small", 10).content, "0123456789");
    EXPECT_EQ(readBoundedFile(folder / "small", 9).error, "10 bytes, more than the limit of 9");
}

TEST(XmlDocumentLimits, DocumentsThatCannotBeReadSayWhyInBoundedMemory) {
    TempDir folder;
    makeSparseFile(folder / "huge.xml", 100 * kMiB);
    std::filesystem::create_directory(folder / "folder.xml");
    // Reading the 100 MB file would need more than the 64 MiB the child may take.
    const int status = testing::exitStatusWithinAddressSpace(64 * kMiB, [&] {
        const LoadedXml huge = loadXmlFile(folder / "huge.xml");
        // Only an exit status comes back from the child, so all the checks are folded into 0 or 1.
        return huge.exists && !huge.ok() &&
                       huge.failure() ==
                           "cannot be read: 104857600 bytes, more than the limit of 16777216"
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    const LoadedXml folderInPlace = loadXmlFile(folder / "folder.xml");
    EXPECT_TRUE(folderInPlace.exists);
    EXPECT_EQ(folderInPlace.failure(), "cannot be read: not a regular file (a folder)");
}

}  // namespace
}  // namespace weaver
