/*
 * Checks the rules that every variant's record must keep. The registry's own list feeds the
 * parameterised suite, so a newly registered variant goes through all of it without a change here.
 * The tests hold the parts of a record against each other: steps against documents, relations
 * against document schemas, buttons against launchers and their updaters, and the declared image
 * files against what a compile really writes. Small helpers turn records into comparable names and
 * find the updater that belongs to a launcher.
 */
#include "configurator/variants/variant_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/documents/document_schema.h"
#include "configurator/update/update_command_line.h"
#include "configurator/variants/variant_settings_form.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

// Keeps the order of the layout, because the compile test compares whole lists.
std::vector<std::string> imageFileNames(const VariantRecord& record) {
    std::vector<std::string> names;
    for (const ImageFileLayout& file : record.image().files) names.emplace_back(file.name);
    return names;
}

std::string fileOf(DocumentId id) {
    return documentSchema(id).fileName;
}

// Returns a reference into `routes`, which must outlive it. The static empty value gives the
// launchers without a route something to refer to.
const std::optional<UpdaterTarget>& targetOf(const UpdateRoutes& routes, Launcher launcher) {
    static const std::optional<UpdaterTarget> none;
    switch (launcher) {
        case Launcher::Can: return routes.can;
        case Launcher::Usb: return routes.usb;
        case Launcher::Serial: return routes.serial;
        case Launcher::Tcp: return routes.tcp;
        case Launcher::Ethernet: return routes.ethernet;
        case Launcher::None: break;
    }
    return none;
}

// Gives names such as "Variant1006". GoogleTest needs them unique within the suite, which holds
// because no variant number occurs twice.
std::string nameOf(const ::testing::TestParamInfo<const VariantRecord*>& info) {
    return "Variant" + std::to_string(info.param->variant);
}

TEST(VariantRegistry, HoldsTheWholeFamilyOnceInAscendingOrder) {
    std::vector<int> numbers;
    for (const VariantRecord* record : allVariants()) numbers.push_back(record->variant);
    // is_sorted accepts equal neighbours, so the next check is needed to find duplicates; in a
    // sorted list these stand side by side.
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
    // Requires these numbers to be present but does not forbid others, so further registered
    // variants pass.
    for (int variant : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1006}) {
        ASSERT_NE(findVariant(variant), nullptr) << variant;
        EXPECT_EQ(findVariant(variant)->variant, variant);
    }
    // For an unknown number one lookup answers with null and the other throws.
    EXPECT_EQ(findVariant(11), nullptr);
    EXPECT_THROW(variantRecord(11), std::invalid_argument);
    // A copy, so that the shared record keeps its form. A record without a form function must give
    // an empty result instead of a call through a null pointer.
    VariantRecord undescribed = variantRecord(0);
    undescribed.settingsForm = nullptr;
    EXPECT_FALSE(parGenForm(undescribed));
}

// What every record must give; a new variant passes these before anything binds it.
class EveryVariant : public ::testing::TestWithParam<const VariantRecord*> {
protected:
    const VariantRecord& record = *GetParam();
};

// insert().second is false for a value already in the set, which catches a repeated button or two
// buttons at the same place. Each step's top must lie from 200 up to, but not including,
// updateTop.
TEST_P(EveryVariant, HasItsTextsAndEachStepButtonOnceAboveTheUpdateButtons) {
    EXPECT_FALSE(record.identity.productCode.empty());
    EXPECT_TRUE(record.identity.configuratorTitle.ends_with(" "));
    EXPECT_FALSE(record.about.version.empty());
    EXPECT_FALSE(record.versionService.code.empty());
    std::set<StepButton> buttons;
    std::set<std::pair<int, int>> places;
    for (const StepRecord& step : record.steps) {
        EXPECT_TRUE(buttons.insert(step.button).second) << static_cast<int>(step.button);
        EXPECT_TRUE(places.insert({step.at.left, step.at.top}).second) << step.window;
        EXPECT_LT(step.at.top, record.updateTop) << step.window;
        EXPECT_GE(step.at.top, 200) << step.window;
    }
    // The USB button is optional; where it exists it shares the row of the other update button.
    if (record.updateUsb) {
        EXPECT_EQ(record.updateUsb->top, record.updateTop);
    }
}

TEST_P(EveryVariant, DeclaresEveryDocumentItsStepsAndItsCompileUse) {
    std::set<DocumentId> declared;
    for (const DocumentSchema& schema : documentSchemas()) {
        // A schema with an empty file name has no document behind it and does not count as
        // declared.
        if (*schema.fileName) declared.insert(schema.id);
    }
    const std::set<DocumentId> own(record.documents.begin(), record.documents.end());
    // The set drops repeats, so a smaller size than the list means a document was listed twice.
    EXPECT_EQ(own.size(), record.documents.size()) << "a document is listed twice";
    EXPECT_TRUE(own.contains(DocumentId::ParGen));
    for (DocumentId document : own) EXPECT_TRUE(declared.contains(document)) << fileOf(document);
    for (const StepRecord& step : record.steps) {
        EXPECT_FALSE(step.documents.empty()) << step.window;
        for (DocumentId document : step.documents) {
            EXPECT_TRUE(own.contains(document)) << step.window << " uses " << fileOf(document);
        }
    }
    for (DocumentId document : record.compileDocuments) {
        EXPECT_TRUE(own.contains(document)) << "the compile reads " << fileOf(document);
    }
}

// A later renumbering follows these when rows move: a relation to a document the variant lacks,
// or through an attribute no editor writes, would renumber nothing.
TEST_P(EveryVariant, EachRelationJoinsTwoOfItsDocumentsByADeclaredAttribute) {
    const std::set<DocumentId> own(record.documents.begin(), record.documents.end());
    std::set<std::pair<DocumentId, std::string>> referring;
    for (const DocumentRelation& relation : record.relations) {
        const std::string from = fileOf(relation.from) + " " + relation.attribute;
        EXPECT_TRUE(own.contains(relation.from)) << from;
        EXPECT_TRUE(own.contains(relation.to)) << from << " -> " << fileOf(relation.to);
        EXPECT_NE(relation.from, relation.to) << from;
        const std::vector<const char*>& names = documentSchema(relation.from).names;
        // Turning the name into a std::string makes this compare the text and not the pointers.
        EXPECT_TRUE(std::ranges::any_of(
            names, [&](const char* name) { return std::string(name) == relation.attribute; }))
            << from << " is not declared";
        // One attribute of a document may point to one other document only; a second relation for
        // the same pair fails the insert.
        EXPECT_TRUE(referring.insert({relation.from, relation.attribute}).second)
            << from << " refers twice";
    }
}

TEST_P(EveryVariant, EveryLauncherItsButtonsReachHasItsUpdater) {
    // Collects just the launchers that this record can reach: the USB one counts only when its
    // button exists, and the board type one only when it is set.
    std::vector<Launcher> reached{record.update.updateDevice};
    if (record.updateUsb) reached.push_back(record.update.updateDeviceUsb);
    if (record.update.boardType1 != Launcher::None) reached.push_back(record.update.boardType1);
    for (const Launcher launcher : reached) {
        ASSERT_NE(launcher, Launcher::None);
        const std::optional<UpdaterTarget>& target = targetOf(record.update, launcher);
        ASSERT_TRUE(target) << launcherWindowName(launcher) << " has no updater";
        EXPECT_STRNE(target->program, "");
        EXPECT_STRNE(target->firmwareFile, "");
        if (launcher == Launcher::Tcp) {
            EXPECT_FALSE(record.update.tcpDeviceName.empty()) << "TFBootTCP names no device";
        }
        // An updater that takes the folder needs no file name. Otherwise the file it receives must
        // be one that the compile writes.
        if (!target->imageIsFolder) {
            const std::vector<std::string> images = imageFileNames(record);
            EXPECT_TRUE(std::ranges::find(images, target->imageFile) != images.end())
                << target->program << " gets " << target->imageFile;
        }
    }
    // With the board type left out, the launcher for board type 1 must not take effect.
    EXPECT_EQ(launcherFor(record, 0), record.update.updateDevice);
}

// An empty project compiles with every document missing: either the variant's builder writes
// exactly its image files, or the compile says that the image is not part of this build.
TEST_P(EveryVariant, ItsImageIsBuiltOrAnswersThatItIsNotAvailable) {
    ASSERT_NE(record.image, nullptr) << "every record declares its image files";
    testing::TempDir project;
    // Without a builder the compile has to throw; returning normally is recorded as a failure.
    if (!record.image().build) {
        try {
            CompileProject(record.image(), project.path());
            ADD_FAILURE() << "compiled without a builder";
        } catch (const CompileError& error) {
            EXPECT_STREQ(error.what(),
                         "The image of this product variant is not available in this build.");
        }
        // The refusal must come before anything is created in the project.
        EXPECT_FALSE(std::filesystem::exists(project / "bin"));
        return;
    }
    const std::vector<std::filesystem::path> written =
        CompileProject(record.image(), project.path());
    std::vector<std::string> names;
    names.reserve(written.size());
    // Only the file names are compared, in the order in which they were written.
    for (const std::filesystem::path& path : written) names.push_back(path.filename());
    EXPECT_EQ(names, imageFileNames(record));
    EXPECT_FALSE(record.compileDocuments.empty()) << "the documents its compile reads";
}

// GoogleTest evaluates the list when it registers the tests, after static initialisation, so
// variants registered by static objects are included.
INSTANTIATE_TEST_SUITE_P(Family, EveryVariant, ::testing::ValuesIn(allVariants()), nameOf);

}  // namespace
}  // namespace weaver
