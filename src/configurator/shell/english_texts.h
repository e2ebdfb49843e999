/*
 * Declares the built-in texts that LangStrings::buildDefaults copies into its rows.
 */
#pragma once

#include <array>
#include <cstddef>

namespace weaver {

inline constexpr std::size_t kLangStringCount = 822;

extern const std::array<const char*, kLangStringCount> kEnglishTexts;

}  // namespace weaver
