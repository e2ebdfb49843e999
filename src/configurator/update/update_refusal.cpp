/*
 * Decides, before an update compiles, whether the project must be refused; the address check comes
 * first, so a project failing both gets that message.
 */
#include "configurator/update/update_refusal.h"

#include "configurator/compiler/profibus_module_check.h"
#include "configurator/documents/document_schema.h"
#include "configurator/update/update_command_line.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

std::optional<UpdateRefusal> refusalBeforeCompile(const VariantRecord& record,
                                                  const std::filesystem::path& projectDir) {
    // With this argument is_regular_file reports a path it cannot examine as false instead of
    // throwing, so it counts as missing settings.
    std::error_code error;
    if (imageCarriesNetworkAddress(record) &&
        !std::filesystem::is_regular_file(documentPath(projectDir, DocumentId::ParGen), error)) {
        return UpdateRefusal{0, kSetCommunicationFirstText};
    }
    if (offersGsdFile(record)) {
        if (const std::optional<int> failure =
                checkModulesCreation(readProfibusProject(projectDir))) {
            return UpdateRefusal{*failure, {}};
        }
    }
    return std::nullopt;
}

}  // namespace weaver
