/*
 * Reads the frame and mapping documents into frames that each hold their definitions, checks
 * definitions on Create and Modify, and writes them back as rows. A definition's values pass
 * through GreenValues, where the description's attributes, range rules and keys find them by slot
 * number. Loading comes first, because the checks compare against the frames, definitions and
 * setting registers it gathered. The same check serves Create, Modify and the search for stored
 * faults, so a stored definition is judged by the rules that apply to an edited one.
 */
#pragma once

// The members of FrameMapping, for the files that instantiate it for their definition record.

#include <algorithm>
#include <filesystem>

#include "common/integer_text.h"
#include "common/xml_document.h"
#include "configurator/editors/frame_mapping.h"

namespace weaver {

namespace frame_mapping_detail {

inline std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The attribute's text, or nullptr after recording the error for a row that lacks it.
inline const char* requiredAttribute(pugi::xml_node row, const char* name, std::size_t rowIndex,
                                     const std::filesystem::path& path, std::string& error) {
    const pugi::xml_attribute attribute = row.attribute(name);
    // An attribute that is present but empty passes: only its absence is an error. The returned
    // text belongs to the XML document and must not outlive it.
    if (attribute) return attribute.value();
    // Rows are counted from 0 in the code and from 1 in messages, so rowIndex 4 is reported as row
    // 5.
    error = quoted(path.filename().string()) + ": row " + std::to_string(rowIndex + 1) +
            " has no attribute " + quoted(name) + "; it and the rows after it are not read.";
    return nullptr;
}

// Gives the frame's byte count, or -1 with `error` set when an attribute is missing. The count is
// not limited here; the checks that use it clamp it to 0 to kMaxFrameBytes.
inline int frameByteCount(pugi::xml_node row, const MappingDescription& description,
                          std::size_t rowIndex, const std::filesystem::path& path,
                          std::string& error) {
    if (description.frameBytes == FrameBytes::AlwaysEight) return 8;
    const char* transport =
        requiredAttribute(row, description.transportProtocol, rowIndex, path, error);
    if (!transport) return -1;
    // Required even when the box is not ticked and the count would go unused.
    const char* count = requiredAttribute(row, description.dataBytes, rowIndex, path, error);
    if (!count) return -1;
    // With the box ticked, "20" gives 20 and a text that is no integer gives 0; unticked, either
    // gives 8.
    return readsAs(description.tickedRule, transport, kTicked) ? IntegerTextOr(count, 0) : 8;
}

// The values a mapping row holds and the frame it names: its position in the frame list,
// negative when the row names none. Nothing, with `error` set, for a row without a required
// attribute.
inline std::optional<std::pair<std::int32_t, GreenValues>> readMappingRow(
    pugi::xml_node row, const MappingDescription& description, GreenValues values,
    std::size_t rowIndex, const std::filesystem::path& path, std::string& error) {
    // Stays -1, naming no frame, unless a frame number attribute sets it.
    std::int32_t frame = -1;
    // The frame number is read first whatever its place in the row, so a row that lacks several
    // attributes is reported by that one.
    std::vector<DefinitionAttribute> readOrder(description.attributes);
    // Only this copy is reordered, since the description's own order is the order of writing. The
    // partition is stable, so the remaining attributes are still read in that order.
    std::stable_partition(readOrder.begin(), readOrder.end(), [](const DefinitionAttribute& a) {
        return a.source == AttributeSource::FrameNumber;
    });
    for (const DefinitionAttribute& attribute : readOrder) {
        const char* text = attribute.mayBeMissing
                               ? row.attribute(attribute.name).value()
                               : requiredAttribute(row, attribute.name, rowIndex, path, error);
        // pugixml gives an empty text, not null, for an absent attribute, so an attribute that may
        // be missing never ends the row here.
        if (!text) return std::nullopt;
        switch (attribute.source) {
            case AttributeSource::FrameNumber:
                frame = IntegerTextOr(text, -1);
                // A negative number already means no frame and is left alone. With a first frame
                // number of 1, "3" becomes position 2 and "0" becomes -1, which names none.
                if (frame >= 0) frame -= description.firstFrameNumber;
                break;
            // The caller passes `values` already sized to the record's slots; at() throws for a
            // slot beyond them.
            case AttributeSource::Text: values.texts.at(attribute.slot) = text; break;
            case AttributeSource::Number:
                values.numbers.at(attribute.slot) = IntegerTextOr(text, 0);
                break;
            case AttributeSource::PackedNumbers: {
                // A negative or invalid number counts as 0, so both parts become 0 and neither can
                // be negative.
                const std::int32_t position = std::max(IntegerTextOr(text, 0), 0);
                // The factor must not be 0. With a factor of 10, 37 splits into 3 and 7. The
                // second modulo keeps the high part below the factor too, so 100 gives 0 and 0.
                values.numbers.at(attribute.slot) = position / attribute.factor % attribute.factor;
                values.numbers.at(attribute.lowSlot) = position % attribute.factor;
                break;
            }
        }
    }
    return std::pair{frame, std::move(values)};
}

}  // namespace frame_mapping_detail

// The order of the members in the layout defines the slot numbers: the first text member is text
// slot 0, and the numbers count separately from 0.
template <typename Definition>
GreenValues FrameMapping<Definition>::valuesOf(const Definition& definition) {
    GreenValues values;
    for (auto member : Layout::texts) values.texts.push_back(definition.*member);
    for (auto member : Layout::numbers) values.numbers.push_back(definition.*member);
    return values;
}

// The inverse of valuesOf. Slots that `values` lacks keep the record's initial value, and surplus
// ones are ignored.
template <typename Definition>
Definition FrameMapping<Definition>::definitionOf(const GreenValues& values) {
    Definition definition{};
    for (std::size_t i = 0; i < Layout::texts.size() && i < values.texts.size(); ++i) {
        definition.*Layout::texts[i] = values.texts[i];
    }
    for (std::size_t i = 0; i < Layout::numbers.size() && i < values.numbers.size(); ++i) {
        definition.*Layout::numbers[i] = values.numbers[i];
    }
    return definition;
}

// Rebuilds everything but the clipboard. The first error found is the one returned; later ones do
// not replace it, though they can still set the loss question.
template <typename Definition>
std::string FrameMapping<Definition>::load(const ProjectFiles& files) {
    using namespace frame_mapping_detail;
    frames_.clear();
    lossQuestion_.clear();
    notice_.clear();
    storedFaults_.clear();
    std::string error;
    settingRegisters_.clear();
    if (description_.keyAvoidsSettingRegisters) {
        // A settings document that cannot be read occupies no register here; its own window
        // reports it.
        const LoadedXml settings = loadXmlFile(files.document(DocumentId::ParGen));
        // Without keyAvoidsSettingRegisters this list stays empty.
        settingRegisters_ = communicationRegisters(
            [&settings](const char* element) { return rootChildText(settings.document, element); });
    }

    const std::filesystem::path framePath = files.document(description_.frameDocument);
    const LoadedXml frameXml = loadXmlFile(framePath);
    if (!frameXml.failure().empty()) {
        error = quoted(framePath.filename().string()) + " " + frameXml.failure();
    }
    const std::vector<pugi::xml_node> frameRows = documentRows(frameXml.document);
    bool framesComplete = true;
    for (std::size_t r = 0; r < frameRows.size() && framesComplete; ++r) {
        Frame frame;
        for (const std::string& name : description_.frameFields) {
            const char* value = requiredAttribute(frameRows[r], name.c_str(), r, framePath, error);
            if (!value) break;
            frame.fields.emplace_back(value);
        }
        // A frame with too few fields has already recorded its error. Reading its byte count as
        // well could replace that error with a later one.
        if (frame.fields.size() == description_.frameFields.size()) {
            frame.Num_Byte = frameByteCount(frameRows[r], description_, r, framePath, error);
        }
        // Reading stops at the first bad row instead of skipping it: mapping rows name frames by
        // position, so a skipped frame would shift the definitions of those after it. An error in
        // loading the document itself also lets no frame in.
        framesComplete = error.empty();
        if (framesComplete) frames_.push_back(std::move(frame));
    }

    const std::filesystem::path mappingPath = files.document(description_.mappingDocument);
    const std::string mappingName = quoted(mappingPath.filename().string());
    const std::string definitions = description_.definitionName + std::string(" definitions");
    const LoadedXml mappingXml = loadXmlFile(mappingPath);
    if (!mappingXml.failure().empty()) {
        // The failure is reported only when there are frames to map and nothing went wrong
        // earlier. The loss question is set either way, since saving would replace the document
        // regardless.
        if (!frames_.empty() && error.empty()) {
            error = mappingName + " " + mappingXml.failure();
        }
        lossQuestion_ = mappingName +
                        " could not be read. Saving replaces it with the definitions shown. "
                        "Save anyway?";
        return error;
    }
    const std::vector<pugi::xml_node> mappingRows = documentRows(mappingXml.document);
    // Without frames the mapping rows are only counted, so the notice and the stored faults stay
    // empty.
    if (frames_.empty()) {
        if (!mappingRows.empty()) {
            lossQuestion_ = "There are no frames in " + quoted(framePath.filename().string()) +
                            ": saving erases the " + std::to_string(mappingRows.size()) + " " +
                            definitions + " stored in " + mappingName + ". Save anyway?";
        }
        return error;
    }

    // Definitions whose frame exists on disk but was not read are lost by saving, unlike those
    // whose frame was deleted from the frame table.
    const GreenValues empty = valuesOf(Definition{});
    std::size_t unread = 0;
    // Parallel to the frames' definitions: rows[f][d] is the mapping row that definition d of
    // frame f came from. It holds only until the definitions are edited, so it is used within this
    // load and not kept.
    std::vector<std::vector<std::size_t>> rows(frames_.size());
    for (std::size_t r = 0; r < mappingRows.size(); ++r) {
        // Kept apart from `error` so that a bad row does not hide an error already found in the
        // frames.
        std::string rowError;
        const auto row =
            readMappingRow(mappingRows[r], description_, empty, r, mappingPath, rowError);
        if (!row) {
            if (error.empty()) error = rowError;
            // This row and all after it count as unread: a failure at index 6 of 10 rows adds 4.
            unread += mappingRows.size() - r;
            break;
        }
        const auto& [frame, values] = *row;
        if (frame >= 0 && static_cast<std::size_t>(frame) < frames_.size()) {
            definitionsOf(frames_[static_cast<std::size_t>(frame)]).push_back(definitionOf(values));
            rows[static_cast<std::size_t>(frame)].push_back(r);
        } else if (!framesComplete && frame >= 0) {
            // With 3 of 5 frames read, a row for position 4 may belong to a frame that is still
            // stored, so it counts as a loss.
            ++unread;
        }
    }
    if (unread > 0) {
        lossQuestion_ = std::to_string(unread) + " " + definitions + " stored in " + mappingName +
                        " could not be read; saving erases them. Save anyway?";
    }
    // Both searches wait until the mapping rows have been taken in, because a key can clash with a
    // definition that comes later in the document.
    notice_ = bytesNotInFrameNotice(mappingName);
    findStoredFaults(rows);
    return error;
}

// Judges each definition as Modify would if nothing were changed, leaving the definition itself
// out of the key comparison. Two definitions that share a key are therefore both recorded. A
// definition gets at most one entry, for the first check it fails.
template <typename Definition>
void FrameMapping<Definition>::findStoredFaults(const std::vector<std::vector<std::size_t>>& rows) {
    for (std::size_t f = 0; f < frames_.size(); ++f) {
        const std::vector<Definition>& definitions = definitionsOf(frames_[f]);
        for (std::size_t d = 0; d < definitions.size(); ++d) {
            const DefinitionVerdict verdict = check(static_cast<int>(f), static_cast<int>(f),
                                                    static_cast<int>(d), definitions[d]);
            if (verdict.kind != DefinitionVerdict::Stored) {
                storedFaults_.push_back({rows[f][d], keyText(definitions[d]), verdict});
            }
        }
    }
    // The faults were gathered frame by frame, but rows of different frames may be mixed in the
    // document. If row 0 belongs to the second frame and row 1 to the first, they arrive as 1, 0.
    std::ranges::sort(storedFaults_, {}, &StoredDefinitionFault::row);
}

template <typename Definition>
bool FrameMapping<Definition>::namesByteNotInFrame(const Definition& definition,
                                                   const Frame& frame) const {
    // A count of 3000 is treated as 1785 and a negative one as 0, which leaves "None" as the only
    // valid choice.
    const int bytes = std::clamp(frame.Num_Byte, 0, kMaxFrameBytes);
    const GreenValues values = valuesOf(definition);
    return std::ranges::any_of(description_.greenFields, [&](const GreenField& field) {
        if (field.kind != GreenFieldKind::FrameByte) return false;
        const int byte = values.numbers.at(field.slot);
        // Byte 0 is "None" and passes. In a frame of 8 bytes, 8 is the last valid number and 9 is
        // not; -1 means the list showed no byte.
        return byte < 0 || byte > bytes;
    });
}

// Joins the key texts as stored, without reading them as numbers, so a key that is no integer can
// still be named in a message. Slots "100" and "2" give "100/2".
template <typename Definition>
std::string FrameMapping<Definition>::keyText(const Definition& definition) const {
    const GreenValues values = valuesOf(definition);
    std::string text;
    for (std::size_t slot : description_.keySlots) {
        text += (text.empty() ? "" : "/") + values.texts.at(slot);
    }
    return text;
}

template <typename Definition>
std::string FrameMapping<Definition>::definitionsNotInFrame() const {
    std::string found;
    for (std::size_t f = 0; f < frames_.size(); ++f) {
        for (const Definition& definition : definitionsOf(frames_[f])) {
            if (namesByteNotInFrame(definition, frames_[f])) {
                // The frame is given by its place in the list counted from 1, whatever first frame
                // number the mapping document uses.
                found += (found.empty() ? "" : ", ") + keyText(definition) + " (frame " +
                         std::to_string(f + 1) + ")";
            }
        }
    }
    return found;
}

// Uses the same test as definitionsNotInFrame, so what is removed is what that text lists at this
// moment. The notice and the stored faults are not recomputed and still describe the last load.
template <typename Definition>
void FrameMapping<Definition>::removeDefinitionsNotInFrame() {
    for (Frame& frame : frames_) {
        std::erase_if(definitionsOf(frame), [this, &frame](const Definition& definition) {
            return namesByteNotInFrame(definition, frame);
        });
    }
}

template <typename Definition>
std::string FrameMapping<Definition>::bytesNotInFrameNotice(const std::string& mappingName) const {
    const std::string found = definitionsNotInFrame();
    // An empty result tells the window that there is nothing to point out.
    if (found.empty()) return {};
    return mappingName + ": these " + description_.definitionsName +
           " name bytes that their frame does not have: " + found +
           ". Select each one and choose its bytes again.";
}

// Reads the key slots as integers, so different texts with the same value make the same key. If
// one of them is no integer, the definition has no key at all.
template <typename Definition>
std::optional<std::vector<std::int32_t>> FrameMapping<Definition>::keyOf(
    const Definition& definition) const {
    const GreenValues values = valuesOf(definition);
    std::vector<std::int32_t> key;
    for (std::size_t slot : description_.keySlots) {
        const std::optional<std::int32_t> value = IntegerText(values.texts.at(slot));
        if (!value) return std::nullopt;
        key.push_back(*value);
    }
    return key;
}

// Searches the definitions of all frames, since a key must be unique in the whole mapping and not
// just within its frame.
template <typename Definition>
bool FrameMapping<Definition>::keyInUse(const std::vector<std::int32_t>& key, int skipFrame,
                                        int skipDefinition) const {
    for (std::size_t f = 0; f < frames_.size(); ++f) {
        const std::vector<Definition>& definitions = definitionsOf(frames_[f]);
        for (std::size_t d = 0; d < definitions.size(); ++d) {
            if (static_cast<int>(f) == skipFrame && static_cast<int>(d) == skipDefinition) {
                continue;
            }
            // A stored definition without a key compares unequal to any key, so it never causes a
            // clash.
            if (keyOf(definitions[d]) == key) return true;
        }
    }
    return false;
}

template <typename Definition>
std::optional<CommunicationRegister> FrameMapping<Definition>::settingUsing(
    const std::string& keyText) const {
    const std::optional<std::int32_t> index = IntegerText(keyText);
    // A text that is no integer cannot name a register.
    if (!index) return std::nullopt;
    return registerUsing(settingRegisters_, *index);
}

// A negative definition passes when the frame exists, which lets add test the frame alone. Callers
// that need a definition must refuse negative ones themselves.
template <typename Definition>
bool FrameMapping<Definition>::valid(int frame, int definition) const {
    if (frame < 0 || static_cast<std::size_t>(frame) >= frames_.size()) return false;
    return definition < 0 || static_cast<std::size_t>(definition) <
                                 definitionsOf(frames_[static_cast<std::size_t>(frame)]).size();
}

// The order of the checks decides which message the user gets: ranges, then the key, then the
// setting registers, then the bytes. The caller must have validated `frame`, which is used as an
// index without a test. Create skips nothing by passing -1, -1.
template <typename Definition>
DefinitionVerdict FrameMapping<Definition>::check(int frame, int frameToSkip, int definitionToSkip,
                                                  const Definition& definition) const {
    const GreenValues values = valuesOf(definition);
    for (std::size_t r = 0; r < description_.rangeRules.size(); ++r) {
        const RangeRule& rule = description_.rangeRules[r];
        const std::optional<std::int32_t> value = IntegerText(values.texts.at(rule.textSlot));
        // Text that is no integer is refused like a number outside the limits, and the verdict
        // carries the rule's index so that its message can be found.
        if (!value || *value < rule.min || *value > rule.max) {
            return {DefinitionVerdict::OutOfRange, r};
        }
    }
    const std::optional<std::vector<std::int32_t>> key = keyOf(definition);
    // A definition without a key skips both key checks, so a key text that must be a number needs
    // a range rule to refuse it.
    if (key && keyInUse(*key, frameToSkip, definitionToSkip)) return {DefinitionVerdict::KeyInUse};
    // Only the first key slot is compared with the registers. The test for an empty key must
    // precede front(), which needs an element.
    if (key && description_.keyAvoidsSettingRegisters && !key->empty() &&
        registerUsing(settingRegisters_, key->front())) {
        return {DefinitionVerdict::KeyInSettings};
    }
    const int bytes =
        std::clamp(frames_[static_cast<std::size_t>(frame)].Num_Byte, 0, kMaxFrameBytes);
    for (std::size_t g = 0; g < description_.greenFields.size(); ++g) {
        const GreenField& field = description_.greenFields[g];
        if (field.kind != GreenFieldKind::FrameByte) continue;
        const int byte = values.numbers.at(field.slot);
        // The verdict carries the index in greenFields, not the slot, so that the caller can find
        // the control.
        if (byte < 0 || byte > bytes) return {DefinitionVerdict::ByteNotInFrame, g};
    }
    return {DefinitionVerdict::Stored};
}

// Appends the definition only when the check passes. It goes to the end, so the positions of the
// frame's existing definitions do not change.
template <typename Definition>
DefinitionVerdict FrameMapping<Definition>::add(int frame, const Definition& definition) {
    if (!valid(frame, -1)) return {DefinitionVerdict::NoSelection};
    const DefinitionVerdict verdict = check(frame, -1, -1, definition);
    if (verdict.kind == DefinitionVerdict::Stored) {
        definitionsOf(frames_[static_cast<std::size_t>(frame)]).push_back(definition);
    }
    return verdict;
}

template <typename Definition>
DefinitionVerdict FrameMapping<Definition>::modify(int frame, int definition,
                                                   const Definition& changed) {
    if (!valid(frame, definition) || definition < 0) return {DefinitionVerdict::NoSelection};
    // The definition being changed is left out of the key comparison; otherwise keeping its key
    // while changing another value would be refused.
    const DefinitionVerdict verdict = check(frame, frame, definition, changed);
    if (verdict.kind == DefinitionVerdict::Stored) {
        definitionsOf(
            frames_[static_cast<std::size_t>(frame)])[static_cast<std::size_t>(definition)] =
            changed;
    }
    return verdict;
}

template <typename Definition>
void FrameMapping<Definition>::removeDefinition(int frame, int definition) {
    if (!valid(frame, definition) || definition < 0) return;
    std::vector<Definition>& definitions = definitionsOf(frames_[static_cast<std::size_t>(frame)]);
    // Later definitions of the frame move up by one, so positions held from before the removal no
    // longer match.
    definitions.erase(definitions.begin() + definition);
}

// Takes a copy, so later edits or removals do not alter the clipboard. With no valid selection the
// previous content stays.
template <typename Definition>
void FrameMapping<Definition>::copy(int frame, int definition) {
    if (!valid(frame, definition) || definition < 0) return;
    clipboard_ = definitionsOf(
        frames_[static_cast<std::size_t>(frame)])[static_cast<std::size_t>(definition)];
}

// Writes one row per definition, grouped by frame, so rows that were mixed in the loaded document
// come out in frame order. A frame without definitions leaves no row.
template <typename Definition>
void FrameMapping<Definition>::buildDocument(pugi::xml_document& document,
                                             const std::string& comment) const {
    const DocumentSchema& schema = documentSchema(description_.mappingDocument);
    pugi::xml_node root = startDocument(document, schema.rootElement, comment.c_str());
    const auto number = [](std::int64_t value) { return std::to_string(value); };
    for (std::size_t f = 0; f < frames_.size(); ++f) {
        for (const Definition& definition : definitionsOf(frames_[f])) {
            const GreenValues values = valuesOf(definition);
            pugi::xml_node row = root.append_child(kTableRowElement);
            for (const DefinitionAttribute& attribute : description_.attributes) {
                std::string value;
                switch (attribute.source) {
                    case AttributeSource::FrameNumber:
                        // The inverse of reading: position 2 with a first frame number of 1 is
                        // written as 3. The sum is made in 64 bits so that it cannot overflow.
                        value =
                            number(static_cast<std::int64_t>(f) + description_.firstFrameNumber);
                        break;
                    case AttributeSource::Text: value = values.texts.at(attribute.slot); break;
                    case AttributeSource::Number:
                        value = number(values.numbers.at(attribute.slot));
                        break;
                    case AttributeSource::PackedNumbers:
                        // With a factor of 10, 3 and 7 are written as 37. The pair reads back
                        // unchanged only while both numbers lie from 0 to factor - 1.
                        value =
                            number(static_cast<std::int64_t>(values.numbers.at(attribute.slot)) *
                                       attribute.factor +
                                   values.numbers.at(attribute.lowSlot));
                        break;
                }
                // Attributes that may be missing when read are written as well, so a saved row has
                // the full set.
                row.append_attribute(attribute.name).set_value(value.c_str());
            }
        }
    }
}

}  // namespace weaver
