#pragma once

#include <filesystem>

namespace weaver {

// Whether the Modbus TCP master's DM1 steps act: the root's "J1939_Send_DM1" in the project's
// "ParGen.xml" reads exactly "1", as the settings window writes a ticked "Enable Send DM1". Read
// afresh at each call; a missing or unreadable file answers false, without a message.
bool sendsDm1(const std::filesystem::path& projectDir);

}  // namespace weaver
