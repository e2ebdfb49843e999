#include "configurator/shell/project_switches.h"

#include "common/integer_text.h"
#include "common/xml_document.h"
#include "configurator/documents/document_schema.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

namespace {

std::optional<std::string> parGenValue(const std::filesystem::path& projectDir,
                                       const char* element) {
    if (projectDir.empty()) return std::nullopt;
    const LoadedXml parGen = loadXmlFile(documentPath(projectDir, DocumentId::ParGen));
    if (!parGen.ok()) return std::nullopt;
    return rootChildText(parGen.document, element);
}

}  // namespace

int Select_Type_580(int variant, const std::filesystem::path& projectDir) {
    if (!choosesByBoardType(variant)) return 0;
    return IntegerTextOr(parGenValue(projectDir, "Device_Type").value_or(""), 0);
}

bool sendsDm1(const std::filesystem::path& projectDir) {
    return parGenValue(projectDir, "J1939_Send_DM1") == "1";
}

}  // namespace weaver
