/*
 * Turns the stored rows of a panel document into texts and back, and checks those texts for range.
 * Loading starts from numbered defaults and replaces a row when its stored counterpart can be read
 * in full, so the caller has a complete panel even next to an error. PGN and source address stay
 * text as typed and are parsed just for the check. Neither loading nor building runs the checks,
 * so a caller that wants them must call framePanelFault before it writes the document.
 */
#include "configurator/editors/j1939_frame_panel.h"

#include <vector>

#include "common/integer_text.h"
#include "common/xml_document.h"
#include "configurator/documents/canopen_documents.h"
#include "configurator/documents/document_schema.h"

namespace weaver {

namespace {

constexpr std::int32_t kMaxPgn = 0xFFFF;
// 254 is the J1939 null address and 255 the global one: neither can be a frame's source.
constexpr std::int32_t kMaxSourceAddress = 253;

// The list position a stored text names, in the form the list shows it ("0x6" is "6").
std::optional<std::string> listPosition(const char* text, int items) {
    const std::optional<std::int32_t> position = IntegerText(text);
    // The bound is exclusive: with 8 items "7" is accepted and "8" gives nothing, as does text
    // that is no integer.
    if (!position || *position < 0 || *position >= items) return std::nullopt;
    return std::to_string(*position);
}

// The stored row, or nothing when it cannot be read.
std::optional<J1939FrameRow> readFrameRow(pugi::xml_node row) {
    namespace attribute = canopen_j1939_frame;
    const pugi::xml_attribute values[] = {
        row.attribute(attribute::Priority), row.attribute(attribute::DataPage),
        row.attribute(attribute::Pgn), row.attribute(attribute::SourceAddress),
        row.attribute(attribute::Mnemonic)};
    // This refuses absent attributes, not empty ones: an empty mnemonic is a normal value, and an
    // empty PGN is left for the range check to report.
    for (const pugi::xml_attribute& value : values) {
        if (!value) return std::nullopt;
    }
    const std::optional<std::string> priority = listPosition(values[0].value(), kPriorityItems);
    // A data page up to 7 is kept, so that OK can refuse it rather than let it pass unseen.
    const std::optional<std::string> dataPage = listPosition(values[1].value(), kPriorityItems);
    if (!priority || !dataPage) return std::nullopt;
    return J1939FrameRow{*priority, *dataPage, values[2].value(), values[3].value(),
                         values[4].value()};
}

bool outside(const std::string& text, std::int32_t low, std::int32_t high) {
    // Text without a number counts as -1, which lies below the lower bound 0 that the callers
    // pass, so it is reported like a number out of range.
    const std::int32_t value = IntegerTextOr(text, -1);
    return value < low || value > high;
}

}  // namespace

J1939FrameRow defaultFrameRow(std::size_t frame) {
    const std::string number = std::to_string(frame + 1);
    // Frame 0 becomes "0x0001" and "0x01", frame 4 "0x0005" and "0x05". The zeros are fixed text,
    // so the width is right for one-digit numbers, which five frames never exceed.
    return {"0", "0", "0x000" + number, "0x0" + number, ""};
}

FramePanelLoad loadFramePanel(const std::filesystem::path& path) {
    FramePanelLoad load;
    // The defaults go in first because each return below hands out the whole panel, and rows that
    // cannot be read simply keep them.
    for (std::size_t k = 0; k < kPanelFrames; ++k) load.frames[k] = defaultFrameRow(k);
    const LoadedXml loaded = loadXmlFile(path);
    // A missing file is no error: the panel opens with the defaults and an empty error text.
    if (!loaded.exists) return load;
    if (!loaded.failure().empty()) {
        load.error = "\"" + path.filename().string() + "\" " + loaded.failure();
        return load;
    }
    const std::vector<pugi::xml_node> rows = documentRows(loaded.document);
    // Rows past the fifth are ignored, and a shorter document leaves the remaining frames at their
    // defaults.
    for (std::size_t k = 0; k < kPanelFrames && k < rows.size(); ++k) {
        if (std::optional<J1939FrameRow> row = readFrameRow(rows[k])) load.frames[k] = *row;
    }
    return load;
}

void buildFramePanelDocument(const J1939FramePanel& frames, const char* root,
                             const std::string& comment, pugi::xml_document& document) {
    namespace attribute = canopen_j1939_frame;
    pugi::xml_node rows = startDocument(document, root, comment.c_str());
    // The order of the rows is what identifies a frame, since loading matches them by position and
    // no number is stored.
    for (const J1939FrameRow& frame : frames) {
        pugi::xml_node row = rows.append_child(kTableRowElement);
        row.append_attribute(attribute::Priority).set_value(frame.priority.c_str());
        row.append_attribute(attribute::DataPage).set_value(frame.dataPage.c_str());
        row.append_attribute(attribute::Pgn).set_value(frame.pgn.c_str());
        row.append_attribute(attribute::SourceAddress).set_value(frame.sourceAddress.c_str());
        row.append_attribute(attribute::Mnemonic).set_value(frame.mnemonic.c_str());
    }
}

std::optional<FramePanelFault> frameFault(const J1939FramePanel& frames, std::size_t frame,
                                          std::size_t firstMessageRow, const LangStrings& lang) {
    const J1939FrameRow& row = frames.at(frame);
    // Each frame owns two consecutive messages: with a first row of 393, frame 2 uses 397 for its
    // PGN and 398 for its source address.
    const std::size_t pgnMessage = firstMessageRow + 2 * frame;
    if (outside(row.pgn, 0, kMaxPgn)) {
        return FramePanelFault{lang.get(pgnMessage), frame, FrameField::Pgn};
    }
    if (outside(row.sourceAddress, 0, kMaxSourceAddress)) {
        return FramePanelFault{lang.get(pgnMessage + 1), frame, FrameField::SourceAddress};
    }
    // Loading lets a stored data page of 5 through; this check is what stops it.
    if (outside(row.dataPage, 0, kDataPageItems - 1)) {
        return FramePanelFault{
            "Error in Frame J1939 " + std::to_string(frame + 1) + ". Data Page must be 0 or 1",
            frame, FrameField::DataPage};
    }
    return std::nullopt;
}

std::optional<FramePanelFault> framePanelFault(const J1939FramePanel& frames,
                                               std::size_t firstMessageRow,
                                               const LangStrings& lang) {
    for (std::size_t k = 0; k < kPanelFrames; ++k) {
        // The first fault ends the search, so the user is shown one problem at a time, in frame
        // order.
        if (auto fault = frameFault(frames, k, firstMessageRow, lang)) return fault;
    }
    return std::nullopt;
}

const char* frameFieldAttribute(FrameField field) {
    switch (field) {
        case FrameField::DataPage: return canopen_j1939_frame::DataPage;
        case FrameField::Pgn: return canopen_j1939_frame::Pgn;
        case FrameField::SourceAddress: return canopen_j1939_frame::SourceAddress;
    }
    return "";
}

}  // namespace weaver
