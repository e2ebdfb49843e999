#pragma once

#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "configurator/documents/communication_registers.h"
#include "configurator/documents/keyword_rule.h"
#include "configurator/shell/lang_strings.h"
#include "configurator/shell/project.h"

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

// How a frame's byte count follows from its row.
enum class FrameBytes {
    FromTransportProtocol,  // 8, or "NumBytes" when "TransportProtocol" is "Y"
    AlwaysEight,
};

// The LangStrings rows of a mapping window.
struct MappingTexts {
    std::size_t caption, description;
    std::size_t frameListLabel, frameListHeader, registerListLabel, registerListLabel2;
    std::size_t greenTitle, indexLabel, highLabel, highLabel2, lowLabel, lowLabel2;
    std::size_t create, modify, remove, copy, paste, ok, cancel;
    std::size_t indexOutOfRange, indexInUse, none, byte;
    // Transmit only (0 where the window has no send-on-write list).
    std::size_t sendOnWriteLabel = 0, sendFalse = 0, sendTrue = 0;
};

// How a mapping document spells its rows, in the order they are written.
struct MappingRowNames {
    const char* registerIndex;
    const char* frameNumber;
    std::int32_t firstFrameNumber;  // what the document calls the first frame
    // The byte numbers in two attributes, or in one number `high` × `positionFactor` + low.
    const char* highByte;
    const char* lowByte;  // nullptr for one number
    std::int32_t positionFactor = 0;
    const char* sendOnWrite = nullptr;  // transmit mappings only
    // A row without `sendOnWrite` reads as 0 rather than being unreadable.
    bool sendOnWriteMayBeMissing = false;
};

// Everything that tells the receive mapping from the transmit mapping, and one product's
// documents from another's.
struct MappingDescription {
    std::string windowName;
    DocumentId frameDocument;
    DocumentId mappingDocument;  // its root comes from the document schema
    // The comment written after the root; the schema's where not given.
    const char* comment = nullptr;
    MappingRowNames rowNames;
    std::vector<std::string> frameFields;  // attributes shown in the frame list, in order
    FrameBytes frameBytes;
    // FromTransportProtocol: the frame attributes and how a ticked box is compared.
    const char* transportProtocol = nullptr;
    const char* dataBytes = nullptr;
    KeywordRule tickedRule = KeywordRule::TrimmedUpperCase;
    bool hasSendOnWrite;
    MappingTexts texts;
    int frameListTabStop;  // in quarters of the average character width, as list boxes count
};

// The mapping windows of a product variant: variant 0's for the variants without their own.
const MappingDescription& receiveMapping(int variant = 0);
const MappingDescription& transmitMapping(int variant = 0);

// The outcome of Create or Modify.
enum class MappingVerdict {
    Stored,
    NoSelection,         // nothing happens
    IndexOutOfRange,     // not integer text from 0 to 65535
    IndexInUse,          // another register of this direction has the same value
    IndexInSettings,     // the communication settings use a register of that value
    HighByteNotInFrame,  // the high or low byte names no byte of the selected frame
    LowByteNotInFrame,
};

// The logic of a mapping window: its frames and register definitions, rebuilt from the two
// documents at each showing, and the clipboard, which lasts for the whole run.
class RegisterMapping {
public:
    explicit RegisterMapping(const MappingDescription& description) : description_(description) {}

    // Showing: reads the frames, then (only when there is a frame) the definitions. Returns the
    // error to report (a malformed document or a row without an attribute) or an empty text;
    // the frames and definitions read before the error stay.
    std::string load(const ProjectFiles& files);

    const std::vector<TJ1939_Frame>& frames() const { return Lista_J1939_Frame_; }
    // Saving would erase stored definitions that this showing could not read: the question to
    // ask before writing; empty when nothing stored would be lost that way.
    const std::string& lossQuestion() const { return lossQuestion_; }
    // Stored definitions that name a byte their frame does not have (its byte count changed
    // after they were made), to point out at showing; empty when there are none.
    const std::string& notice() const { return notice_; }
    // The definitions that name a byte their frame does not have, as "100 (frame 2), ...";
    // empty when there are none.
    std::string registersNotInFrame() const;
    void removeRegistersNotInFrame();

    // True when a definition other than the one at (skipFrame, skipRegister) has an index whose
    // value equals `value`; -1, -1 skips nothing.
    bool Check_Mod_Reg_in_Use(std::int32_t value, int skipFrame, int skipRegister) const;

    // The setting whose register has the value of `indexText`, as read at the showing.
    std::optional<CommunicationRegister> settingUsing(const std::string& indexText) const;

    // Add_Mod_Reg and Modify_Mod_Reg; a byte of -1 means the list shows no byte.
    MappingVerdict add(int frame, const TMod_Reg& definition);
    MappingVerdict modify(int frame, int reg, const TMod_Reg& definition);
    void remove(int frame, int reg);
    void copy(int frame, int reg);
    const TMod_Reg& clipboard() const { return clipboard_; }

    // The mapping document, rows frame by frame.
    void buildDocument(pugi::xml_document& document) const;

private:
    MappingVerdict check(int frame, int frameToSkip, int regToSkip,
                         const TMod_Reg& definition) const;
    bool valid(int frame, int reg) const;

    const MappingDescription& description_;
    std::vector<TJ1939_Frame> Lista_J1939_Frame_;
    std::vector<CommunicationRegister> settingRegisters_;
    std::string bytesNotInFrameNotice(const std::string& mappingName) const;

    std::string lossQuestion_;
    std::string notice_;
    TMod_Reg clipboard_;
};

// Register list item: "100; Byte 1; None;".
std::string registerItemText(const TMod_Reg& definition, const MappingTexts& texts,
                             const LangStrings& lang);
// Byte list items: "None", then "Byte 1" to "Byte " + byteCount.
std::vector<std::string> byteListItems(int byteCount, const MappingTexts& texts,
                                       const LangStrings& lang);

}  // namespace weaver
