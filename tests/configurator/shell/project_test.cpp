/*
 * Checks the rules for project names, the paths of a project's documents and the table of product
 * variants. The name tests create folders below a temporary directory and compare both the verdict
 * and what is left on disk. The path and variant tests compare fixed values, so a changed layout
 * or product code has to be changed here as well.
 */
#include "configurator/shell/project.h"

#include <gtest/gtest.h>

#include "configurator/shell/maker_web.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;

TEST(NewProject, ChecksTheNameAsTyped) {
    TempDir appDir;
    const std::filesystem::path projects = appDir / "PROJECTS";
    std::filesystem::create_directories(projects / "Plant");
    // "PLANT" counts as existing although only "Plant" is on disk, so case is ignored whatever the
    // file system does. Separators, "..", and a dot or space at the end are refused.
    const std::pair<const char*, NewProjectVerdict> cases[] = {
        {"", NewProjectVerdict::Empty},        {"Plant", NewProjectVerdict::Exists},
        {"PLANT", NewProjectVerdict::Exists},  {"a?b", NewProjectVerdict::Invalid},
        {"../x", NewProjectVerdict::Invalid},  {"a/b", NewProjectVerdict::Invalid},
        {"a\\b", NewProjectVerdict::Invalid},  {"..", NewProjectVerdict::Invalid},
        {"name.", NewProjectVerdict::Invalid}, {"name ", NewProjectVerdict::Invalid},
        {"a:b", NewProjectVerdict::Invalid},
    };
    for (const auto& [name, verdict] : cases) {
        EXPECT_EQ(createProjectFolder(projects, name), verdict) << '"' << name << '"';
    }
    // "../x" would have landed here, outside the projects folder, had it been accepted.
    EXPECT_FALSE(std::filesystem::exists(appDir / "x"));
    // Only Plant may remain: a refused name must leave no folder behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(projects),
                            std::filesystem::directory_iterator()),
              1);

    // A leading space is allowed and kept, unlike one at the end. The new project gets its bin
    // folder at once.
    EXPECT_EQ(createProjectFolder(projects, " Line 2"), NewProjectVerdict::Created);
    EXPECT_TRUE(std::filesystem::is_directory(projects / " Line 2" / "bin"));
}

TEST(NewProject, WindowsDeviceNamesCountAsExisting) {
    TempDir appDir;
    const std::filesystem::path projects = appDir / "PROJECTS";
    std::filesystem::create_directories(projects);
    // What counts is the part before the first dot, without trailing spaces and in any case:
    // "nul.tar.gz" gives "nul" and "AUX .x" gives "AUX". COM and LPT need exactly one digit from 1
    // to 9, so COM0 and COM10 are ordinary names.
    const std::pair<const char*, bool> cases[] = {
        {"CON", true},   {"con", true},     {"Prn", true},        {"AUX", true},
        {"nul", true},   {"COM1", true},    {"com9", true},       {"LPT1", true},
        {"lpt9", true},  {"CON.txt", true}, {"nul.tar.gz", true}, {"AUX .x", true},
        {"COM0", false}, {"COM10", false},  {"LPT", false},       {"CONSOLE", false},
        {"XCON", false}, {"my.con", false}, {"COM1x", false},     {"Line CON", false},
    };
    for (const auto& [name, device] : cases) {
        EXPECT_EQ(isWindowsDeviceName(name), device) << name;
        EXPECT_EQ(createProjectFolder(projects, name),
                  device ? NewProjectVerdict::Exists : NewProjectVerdict::Created)
            << name;
        EXPECT_EQ(std::filesystem::exists(projects / name), !device) << name;
    }
}

TEST(ProjectFiles, NameEveryDocumentInTheProjectFolder) {
    // This folder does not have to exist; the paths are only put together.
    const ProjectFiles files = Set_Files("/p/Plant");
    EXPECT_EQ(files.bankBin, "/p/Plant/bin/bank.bin");
    EXPECT_EQ(files.document(DocumentId::ParGen), "/p/Plant/ParGen.xml");
    EXPECT_EQ(files.document(DocumentId::J1939Receive), "/p/Plant/J1939_Receive.xml");
    EXPECT_EQ(files.document(DocumentId::DefineJ1939Rec), "/p/Plant/Define_J1939_Rec.xml");
    EXPECT_EQ(files.document(DocumentId::J1939Transmit), "/p/Plant/J1939_Transmit.xml");
    EXPECT_EQ(files.document(DocumentId::DefineJ1939Tra), "/p/Plant/Define_J1939_Tra.xml");
}

TEST(ProductVariant, IdentityAndLayoutForEveryVariant) {
    // updateTop grows by 44 for each step: 200 at step 3, 288 at step 5, 420 at step 8. A new row
    // should fit that pattern.
    struct Row {
        int variant;
        const char* code;
        int lastStep;
        int updateTop;
        bool usb;
        std::size_t buttons;
    } rows[] = {
        {0, "DA40510", 5, 288, true, 4},   {1, "SW40520", 5, 288, false, 4},
        {2, "SW40530", 6, 332, false, 6},  {3, "SW40540", 4, 244, false, 1},
        {4, "SW40550", 8, 420, true, 9},   {5, "SW40560", 5, 288, true, 4},
        {6, "SW40570", 7, 376, true, 4},   {7, "SW40580", 5, 288, false, 4},
        {8, "SW40590", 6, 332, false, 3},  {9, "SW40600", 4, 244, false, 1},
        {10, "SW40610", 7, 376, false, 4}, {1006, "SWQRT001", 3, 200, false, 0},
    };
    for (const Row& row : rows) {
        const VariantRecord& record = variantRecord(row.variant);
        const ProductIdentity& identity = record.identity;
        EXPECT_EQ(identity.productCode, row.code);
        EXPECT_TRUE(identity.configuratorTitle.ends_with(" ")) << row.variant;
        const MainWindowLayout layout = record.layout();
        EXPECT_EQ(layout.lastStepLabel, row.lastStep) << row.variant;
        EXPECT_EQ(layout.updateTop, row.updateTop) << row.variant;
        EXPECT_EQ(layout.updateUsb.has_value(), row.usb) << row.variant;
        if (layout.updateUsb) {
            // Where a USB button exists, it sits level with the update button.
            EXPECT_EQ(layout.updateUsb->top, row.updateTop) << row.variant;
        }
        EXPECT_EQ(layout.stepButtons.size(), row.buttons) << row.variant;
        // The window ends 152 below updateTop, so variant 0 gives 288 + 152 = 440.
        EXPECT_EQ(layout.clientHeight(), row.updateTop + 152) << row.variant;
    }
    EXPECT_EQ(variantRecord(1006).identity.configuratorTitle,
              "Velnor - Configurator QRT001 - J1939 / CAN ");
    // The address uses the full product code, while the title above shows it without the leading
    // SW.
    EXPECT_EQ(productPageAddress("host", variantRecord(1006).identity),
              "http://host/HOME/default.asp?frompg=SWQRT001");
    // Variant numbers run from 0 to 10 and then jump to 1006; an unknown number throws instead of
    // falling back to a default.
    EXPECT_THROW(variantRecord(11), std::invalid_argument);
    const MainWindowLayout variant0 = variantRecord(0).layout();
    EXPECT_EQ(variant0.velnorTop(), 304);
    EXPECT_EQ(variant0.lineTop(), 339);
    EXPECT_EQ(variant0.clientHeight(), 440);
}

}  // namespace
}  // namespace weaver
