#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "configurator/documents/communication_registers.h"
#include "configurator/editors/definition_schema.h"
#include "configurator/shell/project.h"

namespace weaver {

// What a mapping window asks of its mapping, whatever definitions it holds: the frames read at
// the showing, the definitions of each as green values, and the editing operations.
class DefinitionEditing {
public:
    virtual ~DefinitionEditing() = default;

    // Showing: reads the frames, then (only when there is a frame) the definitions. Returns the
    // error to report (a malformed document or a row without an attribute) or an empty text;
    // the frames and definitions read before the error stay.
    virtual std::string load(const ProjectFiles& files) = 0;
    virtual std::size_t frameCount() const = 0;
    virtual const std::vector<std::string>& frameTexts(std::size_t frame) const = 0;
    virtual int byteCount(std::size_t frame) const = 0;
    virtual std::size_t definitionCount(std::size_t frame) const = 0;
    virtual GreenValues definitionValues(std::size_t frame, std::size_t definition) const = 0;

    virtual DefinitionVerdict addValues(int frame, const GreenValues& values) = 0;
    virtual DefinitionVerdict modifyValues(int frame, int definition,
                                           const GreenValues& values) = 0;
    virtual void removeDefinition(int frame, int definition) = 0;
    virtual void copyDefinition(int frame, int definition) = 0;
    virtual GreenValues clipboardValues() const = 0;

    // Saving would erase stored definitions that this showing could not read: the question to
    // ask before writing; empty when nothing stored would be lost that way.
    virtual const std::string& lossQuestion() const = 0;
    // Stored definitions that name a byte their frame does not have (its byte count changed
    // after they were made), to point out at showing; empty when there are none.
    virtual const std::string& notice() const = 0;
    // The definitions that name a byte their frame does not have, as "100 (frame 2), ...";
    // empty when there are none.
    virtual std::string definitionsNotInFrame() const = 0;
    virtual void removeDefinitionsNotInFrame() = 0;
    // The setting whose register has the value of `keyText`, as read at the showing.
    virtual std::optional<CommunicationRegister> settingUsing(const std::string& keyText) const = 0;
    // The mapping document, rows frame by frame.
    // The mapping document with the variant's `comment` after its root.
    virtual void buildDocument(pugi::xml_document& document, const std::string& comment) const = 0;
};

// A definition as stored that Create or Modify would refuse as it stands.
struct StoredDefinitionFault {
    std::size_t row;  // of the mapping document, 0-based
    std::string keyText;
    DefinitionVerdict verdict;
};

// Each definition record names its frame record, the list that frame keeps it in, and which of
// its members are the text and number slots of the definition schema.
template <typename Definition>
struct DefinitionLayout;

// The logic of a mapping window over definitions of one record type, as its description says:
// the frames and definitions, rebuilt from the two documents at each showing, and the clipboard,
// which lasts for the whole run.
template <typename Definition>
class FrameMapping : public DefinitionEditing {
public:
    using Layout = DefinitionLayout<Definition>;
    using Frame = typename Layout::Frame;

    explicit FrameMapping(const MappingDescription& description) : description_(description) {}

    const std::vector<Frame>& frames() const { return frames_; }

    // True when a definition other than the one at (skipFrame, skipDefinition) has a key whose
    // values equal `key`; -1, -1 skips nothing.
    bool keyInUse(const std::vector<std::int32_t>& key, int skipFrame, int skipDefinition) const;

    // Create and Modify; a byte of -1 means the list shows no byte.
    DefinitionVerdict add(int frame, const Definition& definition);
    DefinitionVerdict modify(int frame, int definition, const Definition& changed);
    void copy(int frame, int definition);
    const Definition& clipboard() const { return clipboard_; }

    std::string load(const ProjectFiles& files) override;
    std::size_t frameCount() const override { return frames_.size(); }
    const std::vector<std::string>& frameTexts(std::size_t frame) const override {
        return frames_.at(frame).fields;
    }
    int byteCount(std::size_t frame) const override { return frames_.at(frame).Num_Byte; }
    std::size_t definitionCount(std::size_t frame) const override {
        return definitionsOf(frames_.at(frame)).size();
    }
    GreenValues definitionValues(std::size_t frame, std::size_t definition) const override {
        return valuesOf(definitionsOf(frames_.at(frame)).at(definition));
    }
    DefinitionVerdict addValues(int frame, const GreenValues& values) override {
        return add(frame, definitionOf(values));
    }
    DefinitionVerdict modifyValues(int frame, int definition, const GreenValues& values) override {
        return modify(frame, definition, definitionOf(values));
    }
    void removeDefinition(int frame, int definition) override;
    void copyDefinition(int frame, int definition) override { copy(frame, definition); }
    GreenValues clipboardValues() const override { return valuesOf(clipboard_); }
    const std::string& lossQuestion() const override { return lossQuestion_; }
    const std::string& notice() const override { return notice_; }
    std::string definitionsNotInFrame() const override;
    void removeDefinitionsNotInFrame() override;
    std::optional<CommunicationRegister> settingUsing(const std::string& keyText) const override;
    void buildDocument(pugi::xml_document& document, const std::string& comment) const override;

    // The definitions read at the showing that Create or Modify would refuse, in document order.
    const std::vector<StoredDefinitionFault>& storedFaults() const { return storedFaults_; }

    static GreenValues valuesOf(const Definition& definition);
    static Definition definitionOf(const GreenValues& values);

private:
    static std::vector<Definition>& definitionsOf(Frame& frame) {
        return frame.*Layout::definitions;
    }
    static const std::vector<Definition>& definitionsOf(const Frame& frame) {
        return frame.*Layout::definitions;
    }
    DefinitionVerdict check(int frame, int frameToSkip, int definitionToSkip,
                            const Definition& definition) const;
    bool valid(int frame, int definition) const;
    bool namesByteNotInFrame(const Definition& definition, const Frame& frame) const;
    std::optional<std::vector<std::int32_t>> keyOf(const Definition& definition) const;
    std::string keyText(const Definition& definition) const;
    std::string bytesNotInFrameNotice(const std::string& mappingName) const;
    void findStoredFaults(const std::vector<std::vector<std::size_t>>& rows);

    const MappingDescription& description_;
    std::vector<Frame> frames_;
    std::vector<CommunicationRegister> settingRegisters_;
    std::string lossQuestion_;
    std::string notice_;
    std::vector<StoredDefinitionFault> storedFaults_;
    Definition clipboard_{};
};

}  // namespace weaver
