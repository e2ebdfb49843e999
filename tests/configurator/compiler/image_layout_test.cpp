#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/image_file.h"
#include "configurator/compiler/record_layout.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {
namespace {

std::vector<std::uint8_t> bytesOf(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(ImageBuffer, FixedSlotImagesAreFilledAndWrittenInPlace) {
    ImageFile file{"slots.bin", ImageBuffer(8), true};
    file.image.fill(0xFF);
    file.image.writeAt(2, 2, 0x12345678);  // cut to the field's low 16 bits
    file.image.writeAt(7, 1, 0);
    EXPECT_EQ(bytesOf(file.bytes()),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0x78, 0x56, 0xFF, 0xFF, 0xFF, 0x00}));

    // A fixed-length file goes out at its whole capacity, however little was appended.
    ImageFile sparse{"sparse.bin", ImageBuffer(4), true};
    sparse.image.appendByte(7);
    EXPECT_EQ(bytesOf(sparse.bytes()), (std::vector<std::uint8_t>{7, 0, 0, 0}));
}

TEST(ImageBuffer, EachImageStopsAtItsOwnCapacity) {
    ImageBuffer image(6);
    image.appendWord(1);
    image.writeAt(4, 2, 0xABCD);  // past the length, inside the capacity
    EXPECT_EQ(image.length(), 4u);
    for (auto write :
         {+[](ImageBuffer& i) { i.appendWord(2); }, +[](ImageBuffer& i) { i.writeAt(5, 2, 0); },
          +[](ImageBuffer& i) { i.setLength(7); }}) {
        try {
            write(image);
            ADD_FAILURE() << "wrote past the capacity";
        } catch (const CompileError& error) {
            EXPECT_STREQ(error.what(),
                         "The configuration is too large: the image would exceed the 6 bytes the "
                         "device can hold. Remove frames or mapping rows.");
        }
    }
}

struct Sample {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint32_t spare = 0;
};

// Listed out of offset order, with a field kept out of the description.
const RecordLayout<Sample> kSampleLayout{8,
                                         {{"second", 4, 2, &Sample::second},
                                          {"first", 0, 1, &Sample::first},
                                          {"spare", 6, 1, &Sample::spare, nullptr}}};

TEST(RecordLayout, OneTableWritesReadsAndDescribesTheRecord) {
    ImageBuffer image(16);
    image.appendByte(0xEE);
    kSampleLayout.append(image, {0x1FF, 0x12345, 7});
    EXPECT_EQ(bytesOf(image.bytes()),
              (std::vector<std::uint8_t>{0xEE, 0xFF, 0, 0, 0, 0x45, 0x23, 0x07, 0}));

    const Sample read = kSampleLayout.read(image.bytes(), 1);
    EXPECT_EQ(read.first, 0xFFu);
    EXPECT_EQ(read.second, 0x2345u);
    EXPECT_EQ(read.spare, 7u);

    std::ostringstream text;
    kSampleLayout.describe(text, read, ", ");
    EXPECT_EQ(text.str(), "second 9029, first 255");

    // Written again in place, the bytes no field covers go back to zero.
    image.writeAt(4, 1, 0x99);
    kSampleLayout.writeAt(image, 1, {1, 2, 3});
    EXPECT_EQ(bytesOf(image.bytes()), (std::vector<std::uint8_t>{0xEE, 1, 0, 0, 0, 2, 0, 3, 0}));
}

// A record may come before its builder (its compile then says so), but a builder needs files.
TEST(VariantImageLayouts, EveryVariantNamesItsFilesOnce) {
    for (const VariantRecord* record : allVariants()) {
        const VariantImageLayout& layout = record->image();
        std::set<std::string> names;
        for (const ImageFileLayout& file : layout.files) {
            EXPECT_TRUE(names.insert(file.name).second) << record->variant << " " << file.name;
        }
        EXPECT_EQ(names.empty(), layout.build == nullptr) << record->variant;
    }

    // The variant that writes three files, each at its own fixed length.
    std::vector<std::pair<std::string, std::size_t>> files;
    for (const ImageFileLayout& file : variantRecord(7).image().files) {
        EXPECT_TRUE(file.fixedLength) << file.name;
        files.emplace_back(file.name, file.capacity);
    }
    EXPECT_EQ(files, (std::vector<std::pair<std::string, std::size_t>>{
                         {"bank_pg.bin", 3000}, {"bank_data.bin", 65535}, {"bank.bin", 83968}}));
}

}  // namespace
}  // namespace weaver
