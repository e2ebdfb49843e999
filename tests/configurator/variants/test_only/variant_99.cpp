// A variant that exists only in the tests, written by following docs/ADDING_A_VARIANT.md: a J1939 /
// CAN converter whose one image file is a small header with one field of its own, filled from a
// settings element of its own. Nothing outside this file names it; the tests that loop over the
// family pick it up through its registration.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/fixed_image_description.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/compiler/image_table.h"
#include "configurator/compiler/project_document.h"
#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_gateway_forms.h"
#include "configurator/editors/par_gen_rows.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

constexpr const char* kExampleWordElement = "EXAMPLE_WORD";
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kChecksumOffset = 12;

struct ExampleHeader {
    std::uint32_t j1939BitRate = kJ1939BitRateOtherwise;
    std::uint32_t exampleWord = 0;
};

const RecordLayout<ExampleHeader>& headerLayout() {
    static const RecordLayout<ExampleHeader> layout{
        kHeaderSize,
        {{"J1939BitRate", 0, 4, &ExampleHeader::j1939BitRate},
         {"ExampleWord", 4, 2, &ExampleHeader::exampleWord}}};
    return layout;
}

void buildImage(const std::filesystem::path& projectDir, ImageBuffer& image) {
    ExampleHeader header;
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    if (document.exists()) {
        const SettingsReader settings(document);
        header.j1939BitRate = byIndex(kJ1939BitRates, settings.integer(par_gen::J1939BitRate, 5),
                                      kJ1939BitRateOtherwise);
        header.exampleWord = word(settings.integer(kExampleWordElement, 0));
    }
    image.setLength(kHeaderSize);
    writeHeader(image, headerLayout(), header, kChecksumOffset);
}

std::string describeImage(std::span<const std::uint8_t> image) {
    static const FixedImageDescription<ExampleHeader> description{
        kHeaderSize, headerLayout(), 0, kChecksumOffset, ImageBaseAddress, {}};
    return describeFixedImage(image, description);
}

ParGenForm settingsForm() {
    ParGenForm form = j1939CanForm();
    form.groups.push_back(
        {"GB_Example",
         UiText::literal(" Example "),
         0,
         {edit("E_Example_Word", kExampleWordElement, UiText::literal("Example word"), 0, "0")}});
    return form;
}

const VariantRecord& variant99() {
    using enum DocumentId;
    static const VariantRecord record{
        .variant = 99,
        .identity = {"SW49990", "J1939 / Example - Converter",
                     "Velnor - Configurator SW49990 - J1939 / Example "},
        .about = {"SW49990", "1.000", "MN49990"},
        .versionService = {"SW49990", "1.000"},
        .lastStepLabel = 4,
        .steps = {{StepButton::Receive_J1939, {80, 200}, WindowId::TFReceiveJ1939, {J1939Receive}}},
        .updateTop = 244,
        .settingsForm = &settingsForm,
        .documents = {ParGen, J1939Receive},
        .compileDocuments = {ParGen},
        .image = []() -> const VariantImageLayout& {
            static const VariantImageLayout layout{{{"bank.bin", kHeaderSize, true, describeImage}},
                                                   buildBank<buildImage>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Can,
                   .can = UpdaterTarget{"sim49990.sim", false, "CAN_49990_Update"}},
    };
    return record;
}

const VariantRegistration registration(&variant99);

// The field of its own lands where its layout says, and its describer reads it back.
TEST(TestOnlyVariant, WritesAndDescribesItsOwnHeaderField) {
    testing::TempDir project;
    testing::writeFile(project / "ParGen.xml",
                       "<Par_Gen><J1939_BAUDRATE>6</J1939_BAUDRATE>"
                       "<EXAMPLE_WORD>4660</EXAMPLE_WORD></Par_Gen>");
    ImageFiles files;
    BuildImage(variantRecord(99).image(), project.path(), files);
    ASSERT_EQ(files.size(), 1u);
    const auto bytes = files.front().bytes();
    // 500000 bit/s, 0x1234, zeros, then the sum of the twelve bytes before the checksum.
    const std::uint32_t sum = 0x20 + 0xA1 + 0x07 + 0x34 + 0x12;
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
              (std::vector<std::uint8_t>{0x20, 0xA1, 0x07, 0x00, 0x34, 0x12, 0, 0, 0, 0, 0, 0,
                                         static_cast<std::uint8_t>(sum & 0xFF),
                                         static_cast<std::uint8_t>(sum >> 8), 0, 0}));
    const std::string text = describeImage(bytes);
    EXPECT_NE(text.find("ExampleWord 4660"), std::string::npos) << text;
    EXPECT_NE(text.find("(correct)"), std::string::npos) << text;
}

}  // namespace
}  // namespace weaver
