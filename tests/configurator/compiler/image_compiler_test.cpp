/*
 * Checks how a compilation behaves around its files: repeat runs, replacement of earlier images,
 * documents that cannot be read, and the text of the errors. Most cases give CompileProject a
 * variant's layout, the project folder and the fixture's files_, and then compare the CompileError
 * and what is left in "bin". The rule behind them is that a compilation that stops leaves the
 * previous image files as they were and adds nothing beside them. BuildImage and WriteImage, its
 * two halves, are called directly for a layout that has no builder.
 */
#include <gtest/gtest.h>

#include <functional>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/variants/variant_registry.h"
#include "tests/configurator/compiler/project_fixture.h"
#include "tests/support/address_space_limit.h"

namespace weaver::testing {
namespace {

using ImageCompiler = ProjectFixture;

TEST_F(ImageCompiler, UnchangedProjectCompilesToIdenticalFiles) {
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N")"});
    const auto first = compile();
    const auto second = compile();
    EXPECT_EQ(first, second);
    // The 2048-byte header and one receive record of 16 bytes.
    EXPECT_EQ(first.size(), 2064u);
}

TEST_F(ImageCompiler, ReusedBuffersLeaveNoStaleBytesBehind) {
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N")"});
    writeSettings("<J1939_BAUDRATE>6</J1939_BAUDRATE>");
    ASSERT_EQ(compile().size(), 2064u);
    // Both documents go, so the second compile has to fall back to defaults for the settings and
    // to no receive rows at all.
    std::filesystem::remove(projectDir() / "J1939_Receive.xml");
    std::filesystem::remove(projectDir() / "ParGen.xml");
    const auto image = compile();
    EXPECT_EQ(image.size(), 2048u);
    EXPECT_EQ(word(image, 0), 250000u);
    // The receive frame count. A 1 left over from the first compile would claim a record that the
    // shorter image does not hold.
    EXPECT_EQ(word(image, 144), 0u);
    // The header checksum of a project without documents. It is a sum over the header's bytes, so
    // it also catches stale bytes at offsets not checked here.
    EXPECT_EQ(word(image, 2044), 1936u);
}

TEST_F(ImageCompiler, StoppedCompilationLeavesThePreviousImageAndWritesNothing) {
    writeFile(imageFile(), "previous image");
    writeTable("J1939_Transmit.xml",
               {R"(Priority="3" DataPage="0" SourceAddress="1" TransmitionType="ON DATA CHANGE")"});
    EXPECT_THROW(CompileProject(variantRecord(0).image(), projectDir(), files_), CompileError);
    EXPECT_EQ(readFile(imageFile()), "previous image");
    // One entry is the old image itself; a second would be a temporary file left behind by the
    // stopped run.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(projectDir() / "bin"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ImageCompiler, MissingBinFolderIsCreatedAgain) {
    std::filesystem::create_directories(projectDir());
    const auto written = CompileProject(variantRecord(0).image(), projectDir(), files_);
    // The returned list names the files written, here the one image of variant 0.
    ASSERT_EQ(written, std::vector<std::filesystem::path>{imageFile()});
    EXPECT_EQ(readFile(imageFile()).size(), 2048u);
    // Written in place of the old file: nothing else is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(projectDir() / "bin"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ImageCompiler, FailedWriteIsReportedWithTheFile) {
    // A regular file named "bin" makes creating the folder fail for any user, which removing write
    // permission would not do for an administrator.
    writeFile(projectDir() / "bin", "a file where the folder should be");
    try {
        CompileProject(variantRecord(0).image(), projectDir(), files_);
        FAIL() << "the failed write went unreported";
    } catch (const CompileError& error) {
        // document() gives the bare file name, while the message carries the full path.
        EXPECT_EQ(error.document(), "bank.bin");
        EXPECT_NE(std::string(error.what()).find((projectDir() / "bin" / "bank.bin").string()),
                  std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("its folder cannot be created"), std::string::npos)
            << error.what();
    }
}

// The device needs the files of one compilation together: when the last file of a variant
// cannot be written, the earlier ones keep their previous content, and the message says so.
TEST_F(ImageCompiler, ImageFilesAreReplacedAllOrNone) {
    // No documents are written, so each variant compiles from its defaults and can fail only when
    // the files are written.
    std::filesystem::create_directories(projectDir());
    const auto bin = projectDir() / "bin";
    int multiFileVariants = 0;
    for (const VariantRecord* record : allVariants()) {
        const VariantImageLayout& layout = record->image();
        if (layout.files.size() < 2) continue;
        ++multiFileVariants;
        SCOPED_TRACE(record->variant);
        // Clears what the previous variant left, since the entries of "bin" are counted at the end
        // of each round.
        std::filesystem::remove_all(bin);
        const std::string& last = layout.files.back().name;
        // A folder under the last file's name cannot be replaced by a file. This call also creates
        // "bin", which the writes below need.
        std::filesystem::create_directories(bin / last);
        for (const ImageFileLayout& file : layout.files) {
            // Known content in the other files shows whether any of them was replaced before the
            // last one failed.
            if (file.name != last) writeFile(bin / file.name, "previous");
        }
        try {
            CompileProject(layout, projectDir(), files_);
            ADD_FAILURE() << "the set was written";
        } catch (const CompileError& error) {
            EXPECT_EQ(error.document(), last);
            EXPECT_EQ(std::string(error.what()),
                      "Cannot write the image file " + (bin / last).string() +
                          ": it is a folder, not a regular file. No image file was replaced.");
        }
        for (const ImageFileLayout& file : layout.files) {
            if (file.name != last) {
                EXPECT_EQ(readFile(bin / file.name), "previous") << file.name;
            }
        }
        // The folder standing in for the last file counts as one entry, so the total equals the
        // number of files only if no temporary file stays.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bin),
                                std::filesystem::directory_iterator()),
                  static_cast<std::ptrdiff_t>(layout.files.size()));
    }
    // Without this count the test would also pass if the loop skipped every variant.
    EXPECT_EQ(multiFileVariants, 4);
}

// A project copied from a case-insensitive file system may spell its documents in any case; the
// compile reads them, unless two differ only in case and it cannot tell which is meant.
TEST_F(ImageCompiler, DocumentsAreFoundWhateverTheirLetterCase) {
    const std::string row =
        R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N" CancelData="N")";
    writeTable("J1939_Receive.xml", {row});
    const auto expected = compile();
    std::filesystem::rename(projectDir() / "J1939_Receive.xml", projectDir() / "J1939_RECEIVE.XML");
    EXPECT_EQ(compile(), expected);

    // This needs a case-sensitive file system, where the renamed document and this one are two
    // files. Elsewhere the write would go to the existing document and nothing would be ambiguous.
    writeTable("j1939_receive.xml", {row});
    try {
        CompileProject(variantRecord(0).image(), projectDir(), files_);
        ADD_FAILURE() << "one of two documents was taken";
    } catch (const CompileError& error) {
        // The error names the document by its usual spelling, not by either of the two found.
        EXPECT_EQ(error.document(), "J1939_Receive.xml");
        // The whole text is compared, so the order of the two paths is part of what is expected.
        EXPECT_EQ(std::string(error.what()), "Which file is J1939_Receive.xml cannot be told: " +
                                                 (projectDir() / "J1939_RECEIVE.XML").string() +
                                                 " and " +
                                                 (projectDir() / "j1939_receive.xml").string() +
                                                 " differ only in letter case. Keep one of them.");
    }
}

TEST_F(ImageCompiler, DocumentsThatCannotBeReadStopTheCompilationInBoundedMemory) {
    writeFile(imageFile(), "previous image");
    std::filesystem::create_directory(projectDir() / "J1939_Receive.xml");
    // The inner catch checks the message and throws again, because EXPECT_THROW must still see the
    // exception.
    EXPECT_THROW(
        try {
            CompileProject(variantRecord(0).image(), projectDir(), files_);
        } catch (const CompileError& error) {
            EXPECT_STREQ(error.what(),
                         "J1939_Receive.xml cannot be read: not a regular file (a folder).");
            throw;
        },
        CompileError);
    // The folder has to go, or the next compile would stop at it again instead of reaching
    // ParGen.xml.
    std::filesystem::remove(projectDir() / "J1939_Receive.xml");

    writeFile(projectDir() / "ParGen.xml", "<ParGen>");
    // Grows the file to 104857600 bytes, filled with zeros after the opening tag. That is more
    // than the 64 MiB of address space allowed below, so reading the whole file before checking
    // its size could not succeed.
    std::filesystem::resize_file(projectDir() / "ParGen.xml", 100 * 1024 * 1024);
    const int status = exitStatusWithinAddressSpace(64 * 1024 * 1024, [&] {
        try {
            CompileProject(variantRecord(0).image(), projectDir(), files_);
        } catch (const CompileError& error) {
            // The status tells the outcomes apart: 0 for the expected message, 1 for another
            // CompileError, 2 for a compile that did not stop.
            return std::string(error.what()) ==
                           "ParGen.xml cannot be read: 104857600 bytes, more than the limit of "
                           "16777216."
                       ? 0
                       : 1;
        }
        return 2;
    });
    EXPECT_EQ(status, 0);
    // Covers both stops, the folder and the oversized document.
    EXPECT_EQ(readFile(imageFile()), "previous image");
}

TEST_F(ImageCompiler, MessagesQuoteValuesShortened) {
    // The closing x makes the value no integer at all, rather than one that is too large.
    writeTable("J1939_Receive.xml", {"DataPage=\"0\" PGN=\"" + std::string(1000000, '7') +
                                     "x\" SourceAddress=\"0\" TransportProtocol=\"N\""});
    try {
        CompileProject(variantRecord(0).image(), projectDir(), files_);
        FAIL() << "the value was accepted";
    } catch (const CompileError& error) {
        // The quote keeps the first 40 characters and adds three dots, so a value of a million
        // digits still gives a short message.
        EXPECT_EQ(std::string(error.what()),
                  "Error in J1939_Receive.xml, row 1: the attribute \"PGN\" is not an integer (\"" +
                      std::string(40, '7') + "...\").");
    }
}

TEST_F(ImageCompiler, ALayoutWithoutBuilderStopsAndWritesNothing) {
    std::filesystem::create_directories(projectDir());
    // Only the file list is given; the remaining members get their defaults, which leaves the
    // layout without a builder.
    const VariantImageLayout unbuilt{variantRecord(0).image().files};
    // Two lambdas have two different types, so both are wrapped in std::function to fit in one
    // list. Each call has to refuse by itself, since WriteImage can be reached without BuildImage.
    for (const auto& attempt :
         {std::function<void()>([&] { BuildImage(unbuilt, projectDir(), files_); }),
          std::function<void()>([&] { WriteImage(unbuilt, files_, projectDir()); })}) {
        try {
            attempt();
            ADD_FAILURE() << "no refusal";
        } catch (const CompileError& error) {
            EXPECT_STREQ(error.what(),
                         "The image of this product variant is not available in this build.");
        }
    }
    // WriteImage must refuse before it creates the folder.
    EXPECT_FALSE(std::filesystem::exists(projectDir() / "bin"));
}

}  // namespace
}  // namespace weaver::testing
