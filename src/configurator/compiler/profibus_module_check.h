#pragma once

#include <optional>

#include "configurator/compiler/profibus_project.h"

namespace weaver {

// The LangStrings rows of the module check's failures.
inline constexpr int kModuleOver64Bytes = 717;
inline constexpr int kMoreThan61Modules = 718;
inline constexpr int kConfigurationOver244Bytes = 719;

// Whether the PROFIBUS interface can carry the project's module layout, checked before an
// update and before the GSD file is written: the LangStrings row of the first rule that fails,
// nothing when all pass.
std::optional<int> checkModulesCreation(const ProfibusProject& project);

}  // namespace weaver
