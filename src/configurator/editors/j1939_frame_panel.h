#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "configurator/documents/canopen_documents.h"
#include "configurator/documents/document_id.h"
#include "configurator/shell/lang_strings.h"

namespace weaver {

// Five fixed J1939 frames with a special role in the J1939 / CANopen converter: those of its SDO
// client and those that carry the node guarding state. Each keeps its values as the texts its
// document holds: priority and data page as list positions, the others as typed.
struct J1939FrameRow {
    std::string priority;
    std::string dataPage;
    std::string pgn;
    std::string sourceAddress;
    std::string mnemonic;
    bool operator==(const J1939FrameRow&) const = default;
};
inline constexpr std::size_t kPanelFrames = 5;
using J1939FramePanel = std::array<J1939FrameRow, kPanelFrames>;

// Priorities are offered from 0 to 7, data pages 0 and 1 only: a higher data page would spill
// into the priority bits of the frame's identifier.
inline constexpr int kPriorityItems = 8;
inline constexpr int kDataPageItems = 2;

// The frame that row `frame` (0-based) holds when nothing stored can be read: PGN and source
// address numbered after the row, priority and data page 0, no mnemonic.
J1939FrameRow defaultFrameRow(std::size_t frame);

struct FramePanelLoad {
    J1939FramePanel frames;
    // Why the document could not be read at all; empty when it was read or is missing.
    std::string error;
};

// A window that edits a panel: its document and the LangStrings row of its first frame's PGN
// message (the checks below say how the others follow).
struct FramePanelDocument {
    const char* window;
    DocumentId document;
    const char* root;
    std::size_t firstFrameMessage;
};
inline constexpr FramePanelDocument kClientSdoFrames{
    "TFDefine_Client_SDO", DocumentId::CanopenClientSdo, canopen_j1939_frame::ClientSdoRoot, 393};
inline constexpr FramePanelDocument kNodeGuardFrames{"TFDefine_NodeGuard",
                                                     DocumentId::CanopenNodeGuardFrames,
                                                     canopen_j1939_frame::NodeGuardRoot, 423};

// Reads the panel's document: its rows by position. A row that is missing, lacks one of the
// attributes or holds a priority or data page outside 0 to 7 gets its defaults.
FramePanelLoad loadFramePanel(const std::filesystem::path& path);

// The document OK writes: `root`, the converter's comment, one "row" per frame.
void buildFramePanelDocument(const J1939FramePanel& frames, const char* root,
                             const std::string& comment, pugi::xml_document& document);

// Which value of a frame a check refers to.
enum class FrameField { DataPage, Pgn, SourceAddress };

struct FramePanelFault {
    std::string message;
    std::size_t frame;
    FrameField field;
};

// The frames checked in order, each PGN (0 to 65535) before its source address (0 to 253), and
// then its data page (0 or 1). The PGN of frame k (0-based) fails with LangStrings row
// `firstMessageRow` + 2k, its source address with the row after; a data page outside the list
// with a fixed English message.
// The first failing check of frame `frame` (0-based).
std::optional<FramePanelFault> frameFault(const J1939FramePanel& frames, std::size_t frame,
                                          std::size_t firstMessageRow, const LangStrings& lang);
std::optional<FramePanelFault> framePanelFault(const J1939FramePanel& frames,
                                               std::size_t firstMessageRow,
                                               const LangStrings& lang);

// The document attribute that holds `field`.
const char* frameFieldAttribute(FrameField field);

}  // namespace weaver
