#pragma once

#include <optional>
#include <string>

#include "configurator/documents/communication_registers.h"
#include "configurator/editors/definition_schema.h"
#include "configurator/shell/lang_strings.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// How the communication settings window of the product of `record` names the field that holds
// `setting`: the label beside it, or the element name where the form has no such field; empty for
// no setting.
std::string settingLabel(const VariantRecord& record,
                         const std::optional<CommunicationRegister>& setting,
                         const LangStrings& lang);

// What Create or Modify of a mapping says when it refuses a definition; `setting` is the
// communication setting the key's register belongs to (for KeyInSettings). Empty for a stored
// definition or no selection.
std::string refusalMessage(const MappingDescription& description, const DefinitionVerdict& verdict,
                           const VariantRecord& record,
                           const std::optional<CommunicationRegister>& setting,
                           const LangStrings& lang);

}  // namespace weaver
