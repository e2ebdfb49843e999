#pragma once

#include <array>
#include <string>
#include <vector>

#include "configurator/editors/definition_schema.h"
#include "configurator/editors/frame_mapping.h"

namespace weaver {

// One object-dictionary entry of the CANopen SDO server, read from or written into up to four
// bytes of a J1939 frame.
struct TSDO {
    std::string Index;     // as typed
    std::string SubIndex;  // as typed
    int Dimension = 0;     // list position: 0 = "4 Bytes", 1 = "2 Bytes", 2 = "1 Bytes"
    int Byte1 = 0;         // the frame's byte, 1-based; 0 = none. Byte1 is the most significant.
    int Byte2 = 0;
    int Byte3 = 0;
    int Byte4 = 0;
    int Send_on_Write = 0;  // write mapping only: 1 = a write of the entry sends the frame

    bool operator==(const TSDO&) const = default;
};

// One row of the frame document with the entries mapped onto it.
struct TSDO_Frame {
    std::vector<std::string> fields;  // the texts the frame list shows, as stored
    int Num_Byte = 8;                 // data bytes offered for selection
    std::vector<TSDO> Lista_SDOs;
};

template <>
struct DefinitionLayout<TSDO> {
    using Frame = TSDO_Frame;
    static constexpr auto definitions = &TSDO_Frame::Lista_SDOs;
    static constexpr std::array texts{&TSDO::Index, &TSDO::SubIndex};
    static constexpr std::array numbers{&TSDO::Dimension, &TSDO::Byte1, &TSDO::Byte2,
                                        &TSDO::Byte3,     &TSDO::Byte4, &TSDO::Send_on_Write};
};

// The entries a CANopen master reads from received frames and writes into transmitted ones;
// unique by index and subindex within each mapping.
using ServerSdoMapping = FrameMapping<TSDO>;

const MappingDescription& serverSdoReadMapping();
const MappingDescription& serverSdoWriteMapping();

}  // namespace weaver
