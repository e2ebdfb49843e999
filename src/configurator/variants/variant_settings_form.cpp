/*
 * Gets a form from the record's function and sets its comment, "SW_VERSION = 3.106" for variant 7.
 */
#include "configurator/variants/variant_settings_form.h"

namespace weaver {

std::optional<ParGenForm> parGenForm(const VariantRecord& record) {
    if (!record.settingsForm) return std::nullopt;
    ParGenForm form = record.settingsForm();
    form.comment = record.versionComment();
    return form;
}

}  // namespace weaver
