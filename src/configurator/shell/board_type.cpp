/*
 * Reads the setting from the project's document again at each call and keeps no copy; the caller
 * cannot tell a stored 0 from a failed read.
 */
#include "configurator/shell/board_type.h"

#include "common/integer_text.h"
#include "common/xml_document.h"
#include "configurator/documents/document_schema.h"

namespace weaver {

int Select_Type_580(const VariantRecord& record, const std::filesystem::path& projectDir) {
    if (!record.hasBoardTypes()) return 0;
    const LoadedXml settings = loadXmlFile(documentPath(projectDir, DocumentId::ParGen));
    if (!settings.ok()) return 0;
    const std::optional<std::string> type = rootChildText(settings.document, "Device_Type");
    return type ? IntegerTextOr(*type, 0) : 0;
}

}  // namespace weaver
