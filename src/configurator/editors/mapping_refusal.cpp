/*
 * Turns the verdict on a refused definition into the text the user reads. Range and key clashes
 * take their text from language rows named by the mapping description. Two other texts are put
 * together here: a clash with a communication setting, which asks settingLabel for the field's
 * name, and a byte outside the frame, which lists the field's labels.
 */
#include "configurator/editors/mapping_refusal.h"

#include "configurator/documents/keyword_rule.h"
#include "configurator/variants/variant_registry.h"
#include "configurator/variants/variant_settings_form.h"

namespace weaver {

std::string settingLabel(const VariantRecord& record,
                         const std::optional<CommunicationRegister>& setting,
                         const LangStrings& lang) {
    if (!setting) return {};
    if (const std::optional<ParGenForm> form = parGenForm(record)) {
        for (const ParGenField* field : form->fields()) {
            // The row is tested for a negative value before the cast below, which would turn it
            // into a huge index.
            if (field->node == setting->element && field->label.row >= 0) {
                return trimmed(lang.get(static_cast<std::size_t>(field->label.row)));
            }
        }
    }
    // Reached both when the record has no form and when no labelled field matches.
    return setting->element;
}

std::string refusalMessage(const MappingDescription& description, const DefinitionVerdict& verdict,
                           const VariantRecord& record,
                           const std::optional<CommunicationRegister>& setting,
                           const LangStrings& lang) {
    switch (verdict.kind) {
        case DefinitionVerdict::Stored:
        case DefinitionVerdict::NoSelection: return {};
        case DefinitionVerdict::OutOfRange:
            // The verdict's index points into rangeRules here but into greenFields for
            // ByteNotInFrame.
            return lang.get(description.rangeRules.at(verdict.which).message);
        case DefinitionVerdict::KeyInUse: return lang.get(description.keyInUse);
        case DefinitionVerdict::KeyInSettings:
            return "Error!! Index of Modbus Register is already used by the communication "
                   "settings as \"" +
                   settingLabel(record, setting, lang) + "\".";
        case DefinitionVerdict::ByteNotInFrame: {
            std::string text = "Error!!";
            // Two labels reading A and B give "Error!! A B".
            for (const GreenLabel& label : description.greenFields.at(verdict.which).labels) {
                text += " " + lang.get(label.row);
            }
            return text;
        }
    }
    return {};
}

}  // namespace weaver
