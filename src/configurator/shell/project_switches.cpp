/*
 * Reads one switch from a project's ParGen document; an empty project path answers false before a
 * file is touched.
 */
#include "configurator/shell/project_switches.h"

#include "common/xml_document.h"
#include "configurator/documents/document_schema.h"

namespace weaver {

bool sendsDm1(const std::filesystem::path& projectDir) {
    if (projectDir.empty()) return false;
    const LoadedXml parGen = loadXmlFile(documentPath(projectDir, DocumentId::ParGen));
    return parGen.ok() && rootChildText(parGen.document, "J1939_Send_DM1") == "1";
}

}  // namespace weaver
