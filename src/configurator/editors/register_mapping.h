#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "configurator/editors/definition_schema.h"
#include "configurator/editors/frame_mapping.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// One Modbus register fed from, or feeding, bytes of a J1939 frame.
struct TMod_Reg {
    std::string Ind_Mod;  // the register index as the user typed it
    int HiPart = 0;       // byte of the frame in the register's high half, 1-based; 0 = none
    int LoPart = 0;       // the same for the low half
    int Write = 0;        // transmit only: 1 = a Modbus write of the register sends the frame

    bool operator==(const TMod_Reg&) const = default;
};

// One row of the frame document with the registers mapped onto it.
struct TJ1939_Frame {
    std::vector<std::string> fields;  // the texts the frame list shows, as stored
    int Num_Byte = 8;                 // data bytes offered for selection
    std::vector<TMod_Reg> Lista_Mod_Reg;
};

template <>
struct DefinitionLayout<TMod_Reg> {
    using Frame = TJ1939_Frame;
    static constexpr auto definitions = &TJ1939_Frame::Lista_Mod_Reg;
    static constexpr std::array texts{&TMod_Reg::Ind_Mod};
    static constexpr std::array numbers{&TMod_Reg::HiPart, &TMod_Reg::LoPart, &TMod_Reg::Write};
};

// The Modbus register mapping windows of a product variant, shaped by its board types and its
// editor parts; alive for the run.
const MappingDescription& receiveMapping(const VariantRecord& record);
const MappingDescription& transmitMapping(const VariantRecord& record);

// The outcome of Create or Modify, as the register mappings name it.
enum class MappingVerdict {
    Stored,
    NoSelection,         // nothing happens
    IndexOutOfRange,     // not integer text from 0 to 65535
    IndexInUse,          // another register of this direction has the same value
    IndexInSettings,     // the communication settings use a register of that value
    HighByteNotInFrame,  // the high or low byte names no byte of the selected frame
    LowByteNotInFrame,
};

// A mapping of Modbus registers: one register index per definition, unique by value over the
// whole mapping and kept apart from the registers of the communication settings.
class RegisterMapping : public FrameMapping<TMod_Reg> {
public:
    using FrameMapping::FrameMapping;

    // True when a register other than the one at (skipFrame, skipRegister) has an index whose
    // value equals `value`; -1, -1 skips nothing.
    bool Check_Mod_Reg_in_Use(std::int32_t value, int skipFrame, int skipRegister) const {
        return keyInUse({value}, skipFrame, skipRegister);
    }

    // Add_Mod_Reg and Modify_Mod_Reg; a byte of -1 means the list shows no byte.
    MappingVerdict add(int frame, const TMod_Reg& definition);
    MappingVerdict modify(int frame, int reg, const TMod_Reg& definition);
};

// Register list item: "100; Byte 1; None;".
std::string registerItemText(const TMod_Reg& definition, const MappingTexts& texts,
                             const LangStrings& lang);

}  // namespace weaver
