#include "configurator/variants/variant_registry.h"

#include <stdexcept>
#include <string>

#include "configurator/variants/variants.h"

namespace weaver {

MainWindowLayout VariantRecord::layout() const {
    std::vector<StepButtonPlacement> buttons;
    for (const StepRecord& step : steps) buttons.push_back({step.button, step.at});
    return {lastStepLabel, std::move(buttons), updateTop, updateUsb};
}

const VariantImageLayout& VariantRecord::image() const {
    const VariantImageLayout* layout = variantImageLayout(variant);
    if (!layout) {
        throw std::logic_error("product variant " + std::to_string(variant) +
                               " has no image layout");
    }
    return *layout;
}

const std::vector<const VariantRecord*>& allVariants() {
    static const std::vector<const VariantRecord*> records = {
        &variant0(), &variant1(), &variant2(), &variant3(), &variant4(),  &variant5(),
        &variant6(), &variant7(), &variant8(), &variant9(), &variant10(), &variant1006(),
    };
    return records;
}

const VariantRecord* findVariant(int variant) {
    for (const VariantRecord* record : allVariants()) {
        if (record->variant == variant) return record;
    }
    return nullptr;
}

namespace {

bool offersStep(int variant, StepButton button) {
    const VariantRecord* record = findVariant(variant);
    if (!record) return false;
    for (const StepRecord& step : record->steps) {
        if (step.button == button) return true;
    }
    return false;
}

}  // namespace

bool offersGsdFile(int variant) {
    return offersStep(variant, StepButton::GSD_File);
}

bool offersEdsFile(int variant) {
    return offersStep(variant, StepButton::CANopen_EDSFile);
}

const std::string& stepWindow(const StepRecord& step, int boardType) {
    return boardType == 1 && !step.windowForBoardType1.empty() ? step.windowForBoardType1
                                                               : step.window;
}

const VariantRecord& variantRecord(int variant) {
    if (const VariantRecord* record = findVariant(variant)) return *record;
    throw std::invalid_argument("no product is built for variant " + std::to_string(variant));
}

std::optional<ParGenForm> parGenForm(int variant) {
    const VariantRecord* record = findVariant(variant);
    if (!record || !record->settingsForm) return std::nullopt;
    return record->settingsForm();
}

std::string windowNotAvailableText(int variant, const std::string& window) {
    return "The window " + window + " of product variant " + std::to_string(variant) +
           " is not available in this build.";
}

}  // namespace weaver
