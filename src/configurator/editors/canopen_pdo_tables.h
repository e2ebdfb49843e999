#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/editors/table_description.h"

namespace weaver {

// The PDO tables of the J1939 / CANopen converter (variant 4): the PDOs it sends, each filled
// from a received J1939 frame, and the PDOs it receives, each feeding a transmitted one. A PDO
// names its frame by position in the frame document, whose frames the "J1939 Frame" list offers
// as they are at each showing.
const TableDescription& transmitPdoTable();
const TableDescription& receivePdoTable();

// The items of the "J1939 Frame" list: "n;PGN;SA;" for the n-th row of the frame document at
// `frameDocument`, n from 1; none when the document is missing or cannot be read.
std::vector<std::string> j1939FrameItems(const std::filesystem::path& frameDocument);

// The frame a "J1939 Frame" cell names: the number before its first ";", 0 when there is none.
std::int32_t chosenFrame(std::string_view cell);

// Data columns of the two tables (the number column is not counted).
namespace tpdo_column {
enum : std::size_t {
    CobId,
    Dimension,
    StartByte,
    Frame,
    DataChange,
    OnCan,
    OnTimer,
    SendTimer,
    Mnemonic
};
}
namespace rpdo_column {
enum : std::size_t { CobId, Dimension, StartByte, Frame, Mnemonic };
}

}  // namespace weaver
