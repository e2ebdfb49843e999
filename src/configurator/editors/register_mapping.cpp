/*
 * Builds the descriptions that shape the Modbus register windows for received and transmitted
 * J1939 frames, and puts the generic mapping's verdicts into register terms. receiveMapping and
 * transmitMapping choose a description by two flags of the variant record, build it on first
 * request and hand out the same object afterwards. Each description starts in the variant 0 form,
 * and the board types then replace its documents, attributes and frame fields. RegisterMapping
 * leaves the checking and storing to FrameMapping and only renames the outcome.
 */
#include "configurator/editors/register_mapping.h"

#include <map>

#include "configurator/editors/frame_mapping_impl.h"

namespace weaver {

// Emits the members of FrameMapping<TMod_Reg> here, so that code which sees only the template's
// header can link against them.
template class FrameMapping<TMod_Reg>;

namespace {

constexpr std::int32_t kMaxRegisterIndex = 65535;

// The slots of TMod_Reg, as DefinitionLayout<TMod_Reg> lists them.
constexpr std::size_t kIndexSlot = 0;
// Text slots and number slots are counted separately, which is why this 0 does not clash with
// kIndexSlot: one is the first entry of `texts`, the other the first of `numbers`. Reordering
// either array in DefinitionLayout means changing these constants too.
constexpr std::size_t kHighSlot = 0;
constexpr std::size_t kLowSlot = 1;
constexpr std::size_t kWriteSlot = 2;

// The green fields in window order: index, high byte, low byte; send-on-write after them.
constexpr std::size_t kHighField = 1;

// "100; Byte 1; None;"
const ListItemFormat kRegisterItem = {{{"", GreenFieldKind::Text, kIndexSlot},
                                       {"; ", GreenFieldKind::FrameByte, kHighSlot},
                                       {"; ", GreenFieldKind::FrameByte, kLowSlot}}};

std::vector<DefinitionAttribute> variant0Attributes(bool sendOnWrite) {
    using S = AttributeSource;
    std::vector<DefinitionAttribute> attributes = {
        {register_map::FrameNumber, S::FrameNumber},
        {register_map::RegisterIndex, S::Text, kIndexSlot},
        {register_map::HighByte, S::Number, kHighSlot},
        {register_map::LowByte, S::Number, kLowSlot}};
    // Only the transmit document carries the flag; a receive definition keeps Write at its default
    // of 0.
    if (sendOnWrite) attributes.push_back({register_map::SendOnWrite, S::Number, kWriteSlot});
    return attributes;
}

// Variant 7 counts its frames from 1 and packs both byte numbers into one: the receive mapping
// in 16-bit halves, the transmit mapping in nibbles; its transmit rows may lack the write flag.
std::vector<DefinitionAttribute> boardAttributes(std::int32_t factor, bool sendOnWrite) {
    using S = AttributeSource;
    // The factor sets how much room one byte number has beside the other: 65536 leaves 16 bits, 16
    // leaves four bits, which is enough for the values 0 to 8.
    std::vector<DefinitionAttribute> attributes = {
        {board_register_map::RegisterIndex, S::Text, kIndexSlot},
        {board_register_map::FrameNumber, S::FrameNumber},
        {board_register_map::Position, S::PackedNumbers, kHighSlot, kLowSlot, factor}};
    if (sendOnWrite) {
        // The two zeros stand in the places of the second slot and the factor, which a plain
        // number does not need, so that the last member can be given.
        attributes.push_back(
            {board_register_map::WriteJ1939, S::Number, kWriteSlot, 0, 0, /*mayBeMissing=*/true});
    }
    return attributes;
}

// The LangStrings rows of a register window's own fields, beyond those of MappingTexts.
struct RegisterFieldRows {
    std::size_t indexLabel, highLabel, highLabel2, lowLabel, lowLabel2;
    std::size_t indexOutOfRange, indexInUse;
    // Transmit only (0 where the window has no send-on-write list).
    std::size_t sendOnWriteLabel = 0, sendFalse = 0, sendTrue = 0;
};

// Fills in what both directions share. The order of the green fields is binding: registerVerdict
// compares a reported field position with kHighField, so a field put in front of the high byte
// would make the verdicts name the wrong byte.
void describeRegisterFields(MappingDescription& mapping, const RegisterFieldRows& rows) {
    using K = GreenFieldKind;
    mapping.greenFields = {
        {K::Text, kIndexSlot, "E_Index_Modbus", 108, {{"L_Index", rows.indexLabel, 90}}},
        {K::FrameByte,
         kHighSlot,
         "CB_Byte_High_Part",
         183,
         {{"L_High_1", rows.highLabel, 149}, {"L_High_2", rows.highLabel2, 165}}},
        {K::FrameByte,
         kLowSlot,
         "CB_Byte_Low_Part",
         258,
         {{"L_Low_1", rows.lowLabel, 224}, {"L_Low_2", rows.lowLabel2, 240}}}};
    // A label row of 0 means no send-on-write list. The receive window passes only seven rows, so
    // the last three keep their default of 0 and the window ends with the low byte.
    if (rows.sendOnWriteLabel != 0) {
        mapping.greenFields.push_back({K::Choice,
                                       kWriteSlot,
                                       "CB_SendJ1939_OnModWrite",
                                       314,
                                       {{"L_Send_on_Write", rows.sendOnWriteLabel, 295}},
                                       {rows.sendFalse, rows.sendTrue}});
    }
    mapping.rangeRules = {{kIndexSlot, 0, kMaxRegisterIndex, rows.indexOutOfRange}};
    // The index alone is the key: two definitions with the same bytes but different indexes can
    // stand side by side, while a second use of one index is reported through the keyInUse row.
    mapping.keySlots = {kIndexSlot};
    mapping.keyInUse = rows.indexInUse;
    mapping.keyAvoidsSettingRegisters = true;
    mapping.listItem = kRegisterItem;
    mapping.layout = {496, 342, "LB_Modbus_Regs", 351};
    mapping.definitionName = "register";
    mapping.definitionsName = "registers";
}

// Sets the variant 0 form first and overrides it for board types. What the last block does not
// assign, such as the texts, the green fields and the ticked rule, holds for both forms.
MappingDescription makeReceiveMapping(const EditorParts& parts, bool boardTypes) {
    MappingDescription mapping;
    mapping.windowName = "TFDefineRecJ1939";
    mapping.frameDocument = DocumentId::J1939Receive;
    mapping.mappingDocument = DocumentId::DefineJ1939Rec;
    mapping.attributes = variant0Attributes(false);
    mapping.frameFields = {receive_frame::DataPage, receive_frame::Pgn,
                           receive_frame::SourceAddress};
    mapping.frameBytes = FrameBytes::FromTransportProtocol;
    mapping.transportProtocol = receive_frame::TransportProtocol;
    mapping.dataBytes = receive_frame::NumBytes;
    mapping.texts = {114, 115, 116, 117, 118, 119, 120, 126,
                     127, 128, 129, 130, 131, 132, 135, 136};
    describeRegisterFields(mapping, {121, 122, 123, 124, 125, 133, 134});
    mapping.frameListTabStop = 42;
    // This is the only editor part read here, and therefore the only one in the key of
    // describedFor.
    if (parts.tickedInUpperCase) mapping.tickedRule = KeywordRule::UpperCase;
    if (boardTypes) {
        mapping.frameDocument = DocumentId::RCobDef;
        mapping.mappingDocument = DocumentId::RInfoCob;
        mapping.firstFrameNumber = 1;
        // Replaces the whole attribute list: separate high and low attributes become one packed
        // position, with 65536 as the factor.
        mapping.attributes = boardAttributes(65536, false);
        mapping.frameFields = {receive_frame::DataPage, receive_frame::Pgn,
                               board_frame::SourceAddress};
        mapping.transportProtocol = board_frame::MultiFrame;
        mapping.dataBytes = board_frame::DataBytes;
    }
    return mapping;
}

// The editor parts are not used, but the parameter must stay because describedFor takes both
// makers through one function pointer type.
MappingDescription makeTransmitMapping(const EditorParts&, bool boardTypes) {
    MappingDescription mapping;
    mapping.windowName = "TFDefineTransJ1939";
    mapping.frameDocument = DocumentId::J1939Transmit;
    mapping.mappingDocument = DocumentId::DefineJ1939Tra;
    mapping.attributes = variant0Attributes(true);
    mapping.frameFields = {transmit_frame::Priority, transmit_frame::DataPage, transmit_frame::Pgn,
                           transmit_frame::SourceAddress};
    // With a fixed count of eight there is no need to name transport protocol or data byte
    // attributes, as the receive mapping does.
    mapping.frameBytes = FrameBytes::AlwaysEight;
    mapping.texts = {137, 138, 139, 140, 141, 142, 143, 152,
                     153, 154, 155, 156, 157, 158, 161, 162};
    // The last three rows, 149 to 151, are the send-on-write label and its two choices; a label
    // row other than 0 is what adds that list.
    describeRegisterFields(mapping, {144, 145, 146, 147, 148, 159, 160, 149, 150, 151});
    mapping.frameListTabStop = 31;
    if (boardTypes) {
        mapping.frameDocument = DocumentId::TCobDef;
        mapping.mappingDocument = DocumentId::TInfoCob;
        mapping.firstFrameNumber = 1;
        mapping.attributes = boardAttributes(16, true);
        mapping.frameFields = {transmit_frame::Priority, board_frame::DataPage, transmit_frame::Pgn,
                               board_frame::SourceAddress};
    }
    return mapping;
}

// One description per form the records ask for, alive for the run: the windows keep a reference.
template <MappingDescription (*Make)(const EditorParts&, bool)>
const MappingDescription& describedFor(const VariantRecord& record) {
    // Each maker gets its own map, so receive and transmit descriptions never mix. Two flags allow
    // at most four entries per map, and std::map does not move its elements on insertion, so
    // references given out earlier stay valid.
    static std::map<std::pair<bool, bool>, MappingDescription> mappings;
    const bool boardTypes = record.hasBoardTypes();
    // The key must cover everything a maker reads from the record. If a maker came to depend on
    // another editor part that is not in the key, a later record would get the description built
    // for an earlier one.
    const std::pair key{record.editors.tickedInUpperCase, boardTypes};
    auto found = mappings.find(key);
    if (found == mappings.end()) {
        found = mappings.emplace(key, Make(record.editors, boardTypes)).first;
    }
    return found->second;
}

// `which` is a position among the green fields: 1 is the high byte, and another position is taken
// as the low byte.
MappingVerdict registerVerdict(DefinitionVerdict verdict) {
    switch (verdict.kind) {
        case DefinitionVerdict::Stored: return MappingVerdict::Stored;
        case DefinitionVerdict::NoSelection: return MappingVerdict::NoSelection;
        case DefinitionVerdict::OutOfRange: return MappingVerdict::IndexOutOfRange;
        case DefinitionVerdict::KeyInUse: return MappingVerdict::IndexInUse;
        case DefinitionVerdict::KeyInSettings: return MappingVerdict::IndexInSettings;
        case DefinitionVerdict::ByteNotInFrame:
            return verdict.which == kHighField ? MappingVerdict::HighByteNotInFrame
                                               : MappingVerdict::LowByteNotInFrame;
    }
    // Reached only for a kind outside the cases above; it then counts as the outcome where nothing
    // happens.
    return MappingVerdict::NoSelection;
}

}  // namespace

const MappingDescription& receiveMapping(const VariantRecord& record) {
    return describedFor<makeReceiveMapping>(record);
}

const MappingDescription& transmitMapping(const VariantRecord& record) {
    return describedFor<makeTransmitMapping>(record);
}

// The qualified call is needed because this method hides the base method of the same name.
MappingVerdict RegisterMapping::add(int frame, const TMod_Reg& definition) {
    return registerVerdict(FrameMapping::add(frame, definition));
}

MappingVerdict RegisterMapping::modify(int frame, int reg, const TMod_Reg& definition) {
    return registerVerdict(FrameMapping::modify(frame, reg, definition));
}

std::string registerItemText(const TMod_Reg& definition, const MappingTexts& texts,
                             const LangStrings& lang) {
    // Uses the same format as the window's list, so the text agrees with the rows shown there.
    return definitionItemText(FrameMapping<TMod_Reg>::valuesOf(definition), kRegisterItem, texts,
                              lang);
}

}  // namespace weaver
