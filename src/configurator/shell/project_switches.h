#pragma once

#include <filesystem>

namespace weaver {

// What the active project's "ParGen.xml" decides about the main window. Each answer reads the
// file afresh, so it follows the last save of the settings window; a missing or unreadable file
// answers as a fresh project would, without a message.

// Select_Type_580: the board type of the variants that have two (the integer text of the root's
// "Device_Type"); 0 for the other variants, and when the file, the element or a number is
// missing.
int Select_Type_580(int variant, const std::filesystem::path& projectDir);

// Whether the DM1 steps act: the root's "J1939_Send_DM1" reads exactly "1", as the settings
// window writes a ticked "Enable Send DM1".
bool sendsDm1(const std::filesystem::path& projectDir);

}  // namespace weaver
