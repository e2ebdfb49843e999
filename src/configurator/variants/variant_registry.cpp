/*
 * Collects the variant records into one sorted list and answers questions about them.
 * Registrations made through VariantRegistration gather in a shared list until allVariants() first
 * runs, which merges them with the built-in records and closes registration. Lookups by number go
 * through that merged list, while the step and window queries work on a record the caller already
 * holds.
 */
#include "configurator/variants/variant_registry.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>
#include <string>

#include "configurator/variants/variants.h"

namespace weaver {

// Copies only the button and position of each step; windows and documents stay in the record.
MainWindowLayout VariantRecord::layout() const {
    std::vector<StepButtonPlacement> buttons;
    for (const StepRecord& step : steps) buttons.push_back({step.button, step.at});
    return {lastStepLabel, std::move(buttons), updateTop, updateUsb};
}

namespace {

// Holds functions rather than records, so registering one does not yet build its record.
struct Registered {
    std::vector<const VariantRecord& (*)()> records;
    bool read = false;
};

// A function-local static exists from its first use, so a namespace-scope registration in another
// source file can add to it whatever order the files are initialized in.
Registered& registered() {
    static Registered list;
    return list;
}

}  // namespace

const std::vector<const VariantRecord*>& allVariants() {
    // Runs once, on the first call. If it throws, the list is not set up and the next call runs it
    // again. The list keeps addresses, so each record function must return an object that lives
    // on, as a local static does.
    static const std::vector<const VariantRecord*> records = [] {
        std::vector<const VariantRecord*> all = {
            &variant0(), &variant1(), &variant2(), &variant3(), &variant4(),  &variant5(),
            &variant6(), &variant7(), &variant8(), &variant9(), &variant10(), &variant1006(),
        };
        // Set before the loop, so a registration made while a record is being built throws instead
        // of growing the vector under iteration.
        registered().read = true;
        for (const auto record : registered().records) {
            const VariantRecord& added = record();
            // Compares with registered records already added as well as the built-in ones, so two
            // registrations of the same number also collide.
            if (std::ranges::any_of(all, [&added](const VariantRecord* known) {
                    return known->variant == added.variant;
                })) {
                throw std::logic_error("product variant " + std::to_string(added.variant) +
                                       " is registered twice");
            }
            all.push_back(&added);
        }
        // Registered records were appended at the end; sorting by number puts them in their place,
        // for example 1006 after 10.
        std::ranges::sort(all, {}, &VariantRecord::variant);
        return all;
    }();
    return records;
}

VariantRegistration::VariantRegistration(const VariantRecord& (*record)()) {
    if (registered().read) {
        throw std::logic_error("a product variant was registered after the family was read");
    }
    registered().records.push_back(record);
}

const VariantRecord* findVariant(int variant) {
    for (const VariantRecord* record : allVariants()) {
        if (record->variant == variant) return record;
    }
    return nullptr;
}

bool offersStep(const VariantRecord& record, StepButton button) {
    return std::ranges::any_of(record.steps,
                               [button](const StepRecord& step) { return step.button == button; });
}

bool offersGsdFile(const VariantRecord& record) {
    return offersStep(record, StepButton::GSD_File);
}

bool offersEdsFile(const VariantRecord& record) {
    return offersStep(record, StepButton::CANopen_EDSFile);
}

// Only board type 1 with an alternative window switches; any other value, or a step without an
// alternative, gives the normal window.
WindowId stepWindow(const StepRecord& step, int boardType) {
    return boardType == 1 && step.windowForBoardType1 ? *step.windowForBoardType1 : step.window;
}

std::optional<WindowId> launcherWindow(Launcher launcher) {
    switch (launcher) {
        case Launcher::Can: return WindowId::TFBootCAN;
        case Launcher::Usb:
        case Launcher::Ethernet: return WindowId::TFBoot;
        case Launcher::Serial: return WindowId::TFBootSer;
        case Launcher::Tcp: return WindowId::TFBootTCP;
        case Launcher::None: break;
    }
    return std::nullopt;
}

// Checks the common windows first, then both windows of each step, then the launchers. An empty
// optional never equals a window, so a step without an alternative and a Launcher::None route
// match nothing.
bool usesWindow(const VariantRecord& record, WindowId window) {
    // Every variant has these, whatever its steps: the launchers of "Update Device" among them,
    // which the update step reaches without a step record.
    using enum WindowId;
    constexpr WindowId kEveryVariantsWindows[] = {
        TFWeaverFirmWare, TFNew_Project, TFOpenConf, TFAbout,   TFSoftOptions,
        TFParGen,         TFBootCAN,     TFBootTCP,  TFBootSer, TFBoot,
    };
    if (std::ranges::find(kEveryVariantsWindows, window) != std::end(kEveryVariantsWindows)) {
        return true;
    }
    for (const StepRecord& step : record.steps) {
        if (step.window == window || step.windowForBoardType1 == window) return true;
    }
    const UpdateRoutes& routes = record.update;
    return std::ranges::any_of(
        std::array{routes.updateDevice, routes.updateDeviceUsb, routes.boardType1},
        [window](Launcher launcher) { return launcherWindow(launcher) == window; });
}

const VariantRecord& variantRecord(int variant) {
    if (const VariantRecord* record = findVariant(variant)) return *record;
    throw std::invalid_argument("no product is built for variant " + std::to_string(variant));
}

std::string windowNotAvailableText(const VariantRecord& record, std::string_view window) {
    return "The window " + std::string(window) + " of product variant " +
           std::to_string(record.variant) + " is not available in this build.";
}

}  // namespace weaver
