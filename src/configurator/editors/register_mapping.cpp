#include "configurator/editors/register_mapping.h"

#include <algorithm>
#include <map>
#include <optional>

#include "common/integer_text.h"
#include "common/xml_document.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

namespace {

// No frame carries more data bytes than a transport-protocol message holds.
constexpr int kMaxFrameBytes = 1785;
constexpr std::int32_t kMaxRegisterIndex = 65535;

constexpr MappingRowNames kReceiveRowNames{register_map::RegisterIndex, register_map::FrameNumber,
                                           0, register_map::HighByte, register_map::LowByte};
constexpr MappingRowNames kTransmitRowNames{
    register_map::RegisterIndex, register_map::FrameNumber, 0,
    register_map::HighByte,      register_map::LowByte,     0,
    register_map::SendOnWrite};

// Variant 7 counts its frames from 1 and packs both byte numbers into one: the receive mapping
// in 16-bit halves, the transmit mapping in nibbles.
constexpr MappingRowNames kBoardReceiveRowNames{board_register_map::RegisterIndex,
                                                board_register_map::FrameNumber,
                                                1,
                                                board_register_map::Position,
                                                nullptr,
                                                65536};
constexpr MappingRowNames kBoardTransmitRowNames{board_register_map::RegisterIndex,
                                                 board_register_map::FrameNumber,
                                                 1,
                                                 board_register_map::Position,
                                                 nullptr,
                                                 16,
                                                 board_register_map::WriteJ1939,
                                                 true};

MappingDescription makeReceiveMapping(int variant) {
    MappingDescription mapping;
    mapping.windowName = "TFDefineRecJ1939";
    mapping.frameDocument = DocumentId::J1939Receive;
    mapping.mappingDocument = DocumentId::DefineJ1939Rec;
    mapping.rowNames = kReceiveRowNames;
    mapping.frameFields = {receive_frame::DataPage, receive_frame::Pgn,
                           receive_frame::SourceAddress};
    mapping.frameBytes = FrameBytes::FromTransportProtocol;
    mapping.transportProtocol = receive_frame::TransportProtocol;
    mapping.dataBytes = receive_frame::NumBytes;
    mapping.hasSendOnWrite = false;
    mapping.texts = {114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125,
                     126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136};
    mapping.frameListTabStop = 42;
    // The Modbus TCP slaves read a ticked box in upper case with its blanks kept, as their
    // compiler does.
    if (variant == 1) {
        mapping.comment = "SW_VERSION = 1.001";
        mapping.tickedRule = KeywordRule::UpperCase;
    } else if (variant == 7) {
        mapping.frameDocument = DocumentId::RCobDef;
        mapping.mappingDocument = DocumentId::RInfoCob;
        mapping.rowNames = kBoardReceiveRowNames;
        mapping.frameFields = {receive_frame::DataPage, receive_frame::Pgn,
                               board_frame::SourceAddress};
        mapping.transportProtocol = board_frame::MultiFrame;
        mapping.dataBytes = board_frame::DataBytes;
        mapping.tickedRule = KeywordRule::UpperCase;
    }
    return mapping;
}

MappingDescription makeTransmitMapping(int variant) {
    MappingDescription mapping;
    mapping.windowName = "TFDefineTransJ1939";
    mapping.frameDocument = DocumentId::J1939Transmit;
    mapping.mappingDocument = DocumentId::DefineJ1939Tra;
    mapping.rowNames = kTransmitRowNames;
    mapping.frameFields = {transmit_frame::Priority, transmit_frame::DataPage, transmit_frame::Pgn,
                           transmit_frame::SourceAddress};
    mapping.frameBytes = FrameBytes::AlwaysEight;
    mapping.hasSendOnWrite = true;
    mapping.texts = {137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 152,
                     153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 149, 150, 151};
    mapping.frameListTabStop = 31;
    if (variant == 1) {
        mapping.comment = "SW_VERSION = 1.001";
    } else if (variant == 7) {
        mapping.frameDocument = DocumentId::TCobDef;
        mapping.mappingDocument = DocumentId::TInfoCob;
        mapping.rowNames = kBoardTransmitRowNames;
        mapping.frameFields = {transmit_frame::Priority, board_frame::DataPage, transmit_frame::Pgn,
                               board_frame::SourceAddress};
    }
    return mapping;
}

// The descriptions of variant 0 and of the variants that have their own, alive for the run.
template <MappingDescription (*Make)(int)>
const MappingDescription& describedFor(int variant) {
    static const std::map<int, MappingDescription> mappings = [] {
        std::map<int, MappingDescription> byVariant;
        for (int v : {0, 1, 7}) byVariant.emplace(v, Make(v));
        return byVariant;
    }();
    const auto mapping = mappings.find(variant);
    return mapping == mappings.end() ? mappings.at(0) : mapping->second;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The attribute's text, or nullptr after recording the error for a row that lacks it.
const char* requiredAttribute(pugi::xml_node row, const char* name, std::size_t rowIndex,
                              const std::filesystem::path& path, std::string& error) {
    const pugi::xml_attribute attribute = row.attribute(name);
    if (attribute) return attribute.value();
    error = quoted(path.filename().string()) + ": row " + std::to_string(rowIndex + 1) +
            " has no attribute " + quoted(name) + "; it and the rows after it are not read.";
    return nullptr;
}

int frameByteCount(pugi::xml_node row, const MappingDescription& description, std::size_t rowIndex,
                   const std::filesystem::path& path, std::string& error) {
    if (description.frameBytes == FrameBytes::AlwaysEight) return 8;
    const char* transport =
        requiredAttribute(row, description.transportProtocol, rowIndex, path, error);
    if (!transport) return -1;
    const char* count = requiredAttribute(row, description.dataBytes, rowIndex, path, error);
    if (!count) return -1;
    return readsAs(description.tickedRule, transport, kTicked) ? IntegerTextOr(count, 0) : 8;
}

// The definition a mapping row holds and the frame it names: its position in the frame list,
// negative when the row names none.
struct MappingRow {
    std::int32_t frame = -1;
    TMod_Reg definition;
};

// Nothing, with `error` set, for a row without a required attribute.
std::optional<MappingRow> readMappingRow(pugi::xml_node row, const MappingDescription& description,
                                         std::size_t rowIndex, const std::filesystem::path& path,
                                         std::string& error) {
    const MappingRowNames& names = description.rowNames;
    const char* frame = requiredAttribute(row, names.frameNumber, rowIndex, path, error);
    if (!frame) return std::nullopt;
    const char* index = requiredAttribute(row, names.registerIndex, rowIndex, path, error);
    if (!index) return std::nullopt;
    const char* high = requiredAttribute(row, names.highByte, rowIndex, path, error);
    if (!high) return std::nullopt;
    MappingRow read;
    read.frame = IntegerTextOr(frame, -1);
    if (read.frame >= 0) read.frame -= names.firstFrameNumber;
    read.definition.Ind_Mod = index;
    if (names.lowByte) {
        const char* low = requiredAttribute(row, names.lowByte, rowIndex, path, error);
        if (!low) return std::nullopt;
        read.definition.HiPart = IntegerTextOr(high, 0);
        read.definition.LoPart = IntegerTextOr(low, 0);
    } else {
        const std::int32_t position = std::max(IntegerTextOr(high, 0), 0);
        read.definition.HiPart = position / names.positionFactor % names.positionFactor;
        read.definition.LoPart = position % names.positionFactor;
    }
    if (description.hasSendOnWrite) {
        const pugi::xml_attribute write = row.attribute(names.sendOnWrite);
        if (!write && !names.sendOnWriteMayBeMissing) {
            requiredAttribute(row, names.sendOnWrite, rowIndex, path, error);
            return std::nullopt;
        }
        read.definition.Write = IntegerTextOr(write.value(), 0);
    }
    return read;
}

}  // namespace

const MappingDescription& receiveMapping(int variant) {
    return describedFor<makeReceiveMapping>(variant);
}

const MappingDescription& transmitMapping(int variant) {
    return describedFor<makeTransmitMapping>(variant);
}

std::string RegisterMapping::load(const ProjectFiles& files) {
    Lista_J1939_Frame_.clear();
    lossQuestion_.clear();
    notice_.clear();
    std::string error;
    // A settings document that cannot be read occupies no register here; its own window
    // reports it.
    const LoadedXml settings = loadXmlFile(files.document(DocumentId::ParGen));
    settingRegisters_ = communicationRegisters(
        [&settings](const char* element) { return rootChildText(settings.document, element); });

    const std::filesystem::path framePath = files.document(description_.frameDocument);
    const LoadedXml frameXml = loadXmlFile(framePath);
    if (!frameXml.failure().empty()) {
        error = quoted(framePath.filename().string()) + " " + frameXml.failure();
    }
    const std::vector<pugi::xml_node> frameRows = documentRows(frameXml.document);
    bool framesComplete = true;
    for (std::size_t r = 0; r < frameRows.size() && framesComplete; ++r) {
        TJ1939_Frame frame;
        for (const std::string& name : description_.frameFields) {
            const char* value = requiredAttribute(frameRows[r], name.c_str(), r, framePath, error);
            if (!value) break;
            frame.fields.emplace_back(value);
        }
        if (frame.fields.size() == description_.frameFields.size()) {
            frame.Num_Byte = frameByteCount(frameRows[r], description_, r, framePath, error);
        }
        framesComplete = error.empty();
        if (framesComplete) Lista_J1939_Frame_.push_back(std::move(frame));
    }

    const std::filesystem::path mappingPath = files.document(description_.mappingDocument);
    const std::string mappingName = quoted(mappingPath.filename().string());
    const LoadedXml mappingXml = loadXmlFile(mappingPath);
    if (!mappingXml.failure().empty()) {
        if (!Lista_J1939_Frame_.empty() && error.empty()) {
            error = mappingName + " " + mappingXml.failure();
        }
        lossQuestion_ = mappingName +
                        " could not be read. Saving replaces it with the definitions shown. "
                        "Save anyway?";
        return error;
    }
    const std::vector<pugi::xml_node> mappingRows = documentRows(mappingXml.document);
    if (Lista_J1939_Frame_.empty()) {
        if (!mappingRows.empty()) {
            lossQuestion_ = "There are no frames in " + quoted(framePath.filename().string()) +
                            ": saving erases the " + std::to_string(mappingRows.size()) +
                            " register definitions stored in " + mappingName + ". Save anyway?";
        }
        return error;
    }

    // Definitions whose frame exists on disk but was not read are lost by saving, unlike those
    // whose frame was deleted from the frame table.
    std::size_t unread = 0;
    for (std::size_t r = 0; r < mappingRows.size(); ++r) {
        std::string rowError;
        const std::optional<MappingRow> row =
            readMappingRow(mappingRows[r], description_, r, mappingPath, rowError);
        if (!row) {
            if (error.empty()) error = rowError;
            unread += mappingRows.size() - r;
            break;
        }
        if (row->frame >= 0 && static_cast<std::size_t>(row->frame) < Lista_J1939_Frame_.size()) {
            Lista_J1939_Frame_[static_cast<std::size_t>(row->frame)].Lista_Mod_Reg.push_back(
                row->definition);
        } else if (!framesComplete && row->frame >= 0) {
            ++unread;
        }
    }
    if (unread > 0) {
        lossQuestion_ = std::to_string(unread) + " register definitions stored in " + mappingName +
                        " could not be read; saving erases them. Save anyway?";
    }
    notice_ = bytesNotInFrameNotice(mappingName);
    return error;
}

namespace {
bool namesByteNotInFrame(const TMod_Reg& reg, const TJ1939_Frame& frame) {
    const int bytes = std::clamp(frame.Num_Byte, 0, kMaxFrameBytes);
    return reg.HiPart < 0 || reg.HiPart > bytes || reg.LoPart < 0 || reg.LoPart > bytes;
}
}  // namespace

std::string RegisterMapping::registersNotInFrame() const {
    std::string registers;
    for (std::size_t f = 0; f < Lista_J1939_Frame_.size(); ++f) {
        for (const TMod_Reg& reg : Lista_J1939_Frame_[f].Lista_Mod_Reg) {
            if (namesByteNotInFrame(reg, Lista_J1939_Frame_[f])) {
                registers += (registers.empty() ? "" : ", ") + reg.Ind_Mod + " (frame " +
                             std::to_string(f + 1) + ")";
            }
        }
    }
    return registers;
}

void RegisterMapping::removeRegistersNotInFrame() {
    for (TJ1939_Frame& frame : Lista_J1939_Frame_) {
        std::erase_if(frame.Lista_Mod_Reg,
                      [&frame](const TMod_Reg& reg) { return namesByteNotInFrame(reg, frame); });
    }
}

std::string RegisterMapping::bytesNotInFrameNotice(const std::string& mappingName) const {
    const std::string registers = registersNotInFrame();
    if (registers.empty()) return {};
    return mappingName +
           ": these registers name bytes that their frame does not have: " + registers +
           ". Select each one and choose its bytes again.";
}

bool RegisterMapping::Check_Mod_Reg_in_Use(std::int32_t value, int skipFrame,
                                           int skipRegister) const {
    for (std::size_t f = 0; f < Lista_J1939_Frame_.size(); ++f) {
        const std::vector<TMod_Reg>& registers = Lista_J1939_Frame_[f].Lista_Mod_Reg;
        for (std::size_t r = 0; r < registers.size(); ++r) {
            if (static_cast<int>(f) == skipFrame && static_cast<int>(r) == skipRegister) continue;
            if (IntegerText(registers[r].Ind_Mod) == value) return true;
        }
    }
    return false;
}

std::optional<CommunicationRegister> RegisterMapping::settingUsing(
    const std::string& indexText) const {
    const std::optional<std::int32_t> index = IntegerText(indexText);
    if (!index) return std::nullopt;
    return registerUsing(settingRegisters_, *index);
}

bool RegisterMapping::valid(int frame, int reg) const {
    if (frame < 0 || static_cast<std::size_t>(frame) >= Lista_J1939_Frame_.size()) return false;
    return reg < 0 || static_cast<std::size_t>(reg) <
                          Lista_J1939_Frame_[static_cast<std::size_t>(frame)].Lista_Mod_Reg.size();
}

MappingVerdict RegisterMapping::check(int frame, int frameToSkip, int regToSkip,
                                      const TMod_Reg& definition) const {
    const std::optional<std::int32_t> index = IntegerText(definition.Ind_Mod);
    if (!index || *index < 0 || *index > kMaxRegisterIndex) return MappingVerdict::IndexOutOfRange;
    if (Check_Mod_Reg_in_Use(*index, frameToSkip, regToSkip)) return MappingVerdict::IndexInUse;
    if (registerUsing(settingRegisters_, *index)) return MappingVerdict::IndexInSettings;
    const int bytes =
        std::clamp(Lista_J1939_Frame_[static_cast<std::size_t>(frame)].Num_Byte, 0, kMaxFrameBytes);
    if (definition.HiPart < 0 || definition.HiPart > bytes)
        return MappingVerdict::HighByteNotInFrame;
    if (definition.LoPart < 0 || definition.LoPart > bytes)
        return MappingVerdict::LowByteNotInFrame;
    return MappingVerdict::Stored;
}

MappingVerdict RegisterMapping::add(int frame, const TMod_Reg& definition) {
    if (!valid(frame, -1)) return MappingVerdict::NoSelection;
    const MappingVerdict verdict = check(frame, -1, -1, definition);
    if (verdict == MappingVerdict::Stored) {
        Lista_J1939_Frame_[static_cast<std::size_t>(frame)].Lista_Mod_Reg.push_back(definition);
    }
    return verdict;
}

MappingVerdict RegisterMapping::modify(int frame, int reg, const TMod_Reg& definition) {
    if (!valid(frame, reg) || reg < 0) return MappingVerdict::NoSelection;
    const MappingVerdict verdict = check(frame, frame, reg, definition);
    if (verdict == MappingVerdict::Stored) {
        Lista_J1939_Frame_[static_cast<std::size_t>(frame)]
            .Lista_Mod_Reg[static_cast<std::size_t>(reg)] = definition;
    }
    return verdict;
}

void RegisterMapping::remove(int frame, int reg) {
    if (!valid(frame, reg) || reg < 0) return;
    std::vector<TMod_Reg>& registers =
        Lista_J1939_Frame_[static_cast<std::size_t>(frame)].Lista_Mod_Reg;
    registers.erase(registers.begin() + reg);
}

void RegisterMapping::copy(int frame, int reg) {
    if (!valid(frame, reg) || reg < 0) return;
    clipboard_ = Lista_J1939_Frame_[static_cast<std::size_t>(frame)]
                     .Lista_Mod_Reg[static_cast<std::size_t>(reg)];
}

void RegisterMapping::buildDocument(pugi::xml_document& document) const {
    const DocumentSchema& schema = documentSchema(description_.mappingDocument);
    const MappingRowNames& names = description_.rowNames;
    pugi::xml_node root = startDocument(
        document, schema.rootElement, description_.comment ? description_.comment : schema.comment);
    const auto number = [](std::int64_t value) { return std::to_string(value); };
    for (std::size_t f = 0; f < Lista_J1939_Frame_.size(); ++f) {
        for (const TMod_Reg& definition : Lista_J1939_Frame_[f].Lista_Mod_Reg) {
            pugi::xml_node row = root.append_child(kTableRowElement);
            const auto add = [&row](const char* name, const std::string& value) {
                row.append_attribute(name).set_value(value.c_str());
            };
            const std::string frame = number(static_cast<std::int64_t>(f) + names.firstFrameNumber);
            // The variant-0 form writes the frame first, the packed form the register first.
            if (names.lowByte) {
                add(names.frameNumber, frame);
                add(names.registerIndex, definition.Ind_Mod);
                add(names.highByte, number(definition.HiPart));
                add(names.lowByte, number(definition.LoPart));
            } else {
                add(names.registerIndex, definition.Ind_Mod);
                add(names.frameNumber, frame);
                add(names.highByte,
                    number(static_cast<std::int64_t>(definition.HiPart) * names.positionFactor +
                           definition.LoPart));
            }
            if (description_.hasSendOnWrite) add(names.sendOnWrite, number(definition.Write));
        }
    }
}

std::string registerItemText(const TMod_Reg& definition, const MappingTexts& texts,
                             const LangStrings& lang) {
    const auto half = [&](int byte) {
        return byte == 0 ? lang.get(texts.none) : lang.get(texts.byte) + std::to_string(byte);
    };
    return definition.Ind_Mod + "; " + half(definition.HiPart) + "; " + half(definition.LoPart) +
           ";";
}

std::vector<std::string> byteListItems(int byteCount, const MappingTexts& texts,
                                       const LangStrings& lang) {
    std::vector<std::string> items{lang.get(texts.none)};
    for (int byte = 1; byte <= std::min(byteCount, kMaxFrameBytes); ++byte) {
        items.push_back(lang.get(texts.byte) + std::to_string(byte));
    }
    return items;
}

}  // namespace weaver
