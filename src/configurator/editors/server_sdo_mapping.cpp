/*
 * Describes the two windows that map CANopen server SDO entries onto J1939 frames, one for reading
 * and one for writing. A common builder sets the fields, rules, attributes and layout, and the two
 * makers then add the window name, the documents and what else differs. Each description is built
 * once and kept for the run. The handling of definitions itself comes from FrameMapping,
 * instantiated here for TSDO.
 */
#include "configurator/editors/server_sdo_mapping.h"

#include "configurator/editors/frame_mapping_impl.h"

namespace weaver {

template class FrameMapping<TSDO>;

namespace {

// Manufacturer-specific entries only: the profile areas belong to the device.
constexpr std::int32_t kFirstIndex = 0x2000;
// Both ends belong to the range, so 5FFF hex is the last index accepted.
constexpr std::int32_t kLastIndex = 0x5FFF;
constexpr std::int32_t kLastSubIndex = 255;

// The slots of TSDO, as DefinitionLayout<TSDO> lists them.
constexpr std::size_t kIndexSlot = 0;
// Texts and numbers are counted separately: index and subindex are texts 0 and 1, while the
// dimension is number 0 and the four bytes are numbers 1 to 4.
constexpr std::size_t kSubIndexSlot = 1;
constexpr std::size_t kDimensionSlot = 0;
constexpr std::size_t kByteSlots[] = {1, 2, 3, 4};
constexpr std::size_t kSendSlot = 5;

// The green fields in window order: index, subindex, dimension, the four bytes, send-on-write.
constexpr std::size_t kDimensionField = 2;

// The rows of one window's LangStrings that the two windows do not share.
struct SdoRows {
    // Only the first row of each run is given and the rest are counted from it. For the read
    // window, 458 gives subindex 459, dimension 460 and bytes 461 to 464, and 472 gives 473 for
    // the subindex range and 474 for a key in use.
    std::size_t indexLabel;       // then subindex, dimension and the four bytes
    std::size_t indexOutOfRange;  // then subindex out of range and key in use
    std::size_t sendOnWriteLabel = 0;
};

// The result is not complete: the callers must still set the window name and both documents, and
// the read mapping also the attributes that tell the number of data bytes.
MappingDescription describe(const SdoRows& rows, const MappingTexts& texts, bool write) {
    using K = GreenFieldKind;
    using S = AttributeSource;
    MappingDescription mapping;
    mapping.texts = texts;
    mapping.texts.fixedByteTexts = true;
    mapping.firstFrameNumber = 1;
    mapping.frameBytes = write ? FrameBytes::AlwaysEight : FrameBytes::FromTransportProtocol;
    mapping.frameFields = {gateway_receive_frame::DataPage, gateway_receive_frame::Pgn,
                           gateway_receive_frame::SourceAddress};
    mapping.frameListTabStop = 42;

    mapping.attributes = {{server_sdo_map::FrameNumber, S::FrameNumber},
                          {server_sdo_map::Index, S::Text, kIndexSlot},
                          {server_sdo_map::SubIndex, S::Text, kSubIndexSlot},
                          {server_sdo_map::Dimension, S::Number, kDimensionSlot}};
    for (std::size_t b = 0; b < 4; ++b) {
        mapping.attributes.push_back({server_sdo_map::Bytes[b], S::Number, kByteSlots[b]});
    }

    const std::size_t label = rows.indexLabel;
    mapping.greenFields = {
        {K::Text, kIndexSlot, "E_Index_SDO", 108, {{"L_Index_SDO", label, 90}}},
        {K::Text, kSubIndexSlot, "E_Sub_SDO", 152, {{"L_Sub_SDO", label + 1, 134}}},
        {K::Choice,
         kDimensionSlot,
         "CB_Dim_SDO",
         196,
         {{"L_Dim_SDO", label + 2, 178}},
         {},
         {"4 Bytes", "2 Bytes", "1 Bytes"}}};
    const char* byteLists[] = {"CB_Byte1_SDO", "CB_Byte2_SDO", "CB_Byte3_SDO", "CB_Byte4_SDO"};
    const char* byteLabels[] = {"L_Byte1_SDO", "L_Byte2_SDO", "L_Byte3_SDO", "L_Byte4_SDO"};
    // The counts stand in the order of the dimension choices, so list position 1, "2 Bytes", goes
    // with 2. The two lists must be changed together.
    ByteEnabling enabling{kDimensionField, {}, {4, 2, 1}};
    for (std::size_t b = 0; b < 4; ++b) {
        // Continues the 44-step spacing of the fields above: the bytes lie at 240, 284, 328 and
        // 372, each label 18 higher, and send-on-write follows at 416.
        const int top = 240 + 44 * static_cast<int>(b);
        // Taken before the field is added, when the size equals the position it is about to get: 3
        // for the first byte and 6 for the last.
        enabling.byteFields.push_back(mapping.greenFields.size());
        mapping.greenFields.push_back({K::FrameByte,
                                       kByteSlots[b],
                                       byteLists[b],
                                       top,
                                       {{byteLabels[b], label + 3 + b, top - 18}}});
    }
    // Copies the struct, so it has to come after the loop has filled in the field positions.
    mapping.byteEnabling = enabling;
    // Send-on-write goes last, which leaves the positions of the other fields the same in both
    // windows.
    if (write) {
        mapping.attributes.push_back({server_sdo_map::SendOnWrite, S::Number, kSendSlot});
        mapping.greenFields.push_back({K::Choice,
                                       kSendSlot,
                                       "CB_SDO_Send_on_Write",
                                       416,
                                       {{"L_SDO_Send_on_Write", rows.sendOnWriteLabel, 398}},
                                       {},
                                       {"False", "True"}});
    }

    mapping.rangeRules = {{kIndexSlot, kFirstIndex, kLastIndex, rows.indexOutOfRange},
                          {kSubIndexSlot, 0, kLastSubIndex, rows.indexOutOfRange + 1}};
    // The pair is the key: one index may appear several times as long as the subindexes differ.
    mapping.keySlots = {kIndexSlot, kSubIndexSlot};
    mapping.keyInUse = rows.indexOutOfRange + 2;
    mapping.listItem = {{{"Index : ", K::Text, kIndexSlot}, {"; Sub : ", K::Text, kSubIndexSlot}}};
    mapping.layout = {572, 418, "LB_Server_SDOs", 452};
    mapping.definitionName = "SDO";
    mapping.definitionsName = "SDOs";
    return mapping;
}

// The send-on-write row is left at 0, as it is not read when `write` is false.
MappingDescription makeReadMapping() {
    MappingDescription mapping = describe(
        {458, 472}, {451, 452, 453, 454, 455, 456, 457, 465, 466, 467, 468, 469, 470, 471}, false);
    mapping.windowName = "TFDefine_Server_SDO_Read";
    mapping.frameDocument = DocumentId::J1939Receive;
    mapping.mappingDocument = DocumentId::CanopenServerSdoRead;
    mapping.transportProtocol = gateway_receive_frame::TransportProtocol;
    mapping.dataBytes = gateway_receive_frame::NumBytes;
    return mapping;
}

MappingDescription makeWriteMapping() {
    MappingDescription mapping =
        describe({482, 497, 489},
                 {475, 476, 477, 478, 479, 480, 481, 490, 491, 492, 493, 494, 495, 496}, true);
    mapping.windowName = "TFDefine_Server_SDO_Write";
    mapping.frameDocument = DocumentId::J1939Transmit;
    mapping.mappingDocument = DocumentId::CanopenServerSdoWrite;
    // Replaces the receive frame attributes that describe() sets for both directions.
    mapping.frameFields = {gateway_transmit_frame::DataPage, gateway_transmit_frame::Pgn,
                           gateway_transmit_frame::SourceAddress};
    return mapping;
}

}  // namespace

const MappingDescription& serverSdoReadMapping() {
    static const MappingDescription mapping = makeReadMapping();
    return mapping;
}

const MappingDescription& serverSdoWriteMapping() {
    static const MappingDescription mapping = makeWriteMapping();
    return mapping;
}

}  // namespace weaver
