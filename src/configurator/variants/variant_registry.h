#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/variants/variant_record.h"

namespace weaver {

// Every variant of the product family and every registered one, in ascending order. Only the
// build's variant runs in a product build; all of them are here so that tests can reach each one.
const std::vector<const VariantRecord*>& allVariants();

// Adds a record that the family's list does not name, such as a variant compiled only into the
// tests: a namespace-scope object in the record's own file. Registering once allVariants() has
// been read, or a number that is taken, throws std::logic_error.
class VariantRegistration {
public:
    explicit VariantRegistration(const VariantRecord& (*record)());
};

// The record of `variant`; null for a value that names no product.
const VariantRecord* findVariant(int variant);
// The record of `variant`; throws std::invalid_argument for a value that names no product.
const VariantRecord& variantRecord(int variant);

// Whether the main window of a variant offers `button`.
bool offersStep(const VariantRecord& record, StepButton button);
// Whether the main window of a variant offers the "GSD File" button: the PROFIBUS slaves, whose
// module layout is checked before an update and before the GSD file is written.
bool offersGsdFile(const VariantRecord& record);
// Whether the main window of a variant offers the "EDS File" button: the J1939 / CANopen
// converter.
bool offersEdsFile(const VariantRecord& record);

// The window a step opens for the project's board type (0 for the variants without board types).
WindowId stepWindow(const StepRecord& step, int boardType);

// The window of a launcher kind; nothing for Launcher::None.
std::optional<WindowId> launcherWindow(Launcher launcher);

// Whether the configurator of `record` makes `window`: the windows every variant has, the ones
// its steps name for either board type, and its launchers'.
bool usesWindow(const VariantRecord& record, WindowId window);

// What a step answers whose window is not part of this build.
std::string windowNotAvailableText(const VariantRecord& record, std::string_view window);

}  // namespace weaver
