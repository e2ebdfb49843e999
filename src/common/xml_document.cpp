#include "common/xml_document.h"

#include <sstream>

#include "common/atomic_file.h"

namespace weaver {

LoadedXml loadXmlFile(const std::filesystem::path& path) {
    LoadedXml loaded;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return loaded;
    loaded.exists = true;
    const pugi::xml_parse_result result = loaded.document.load_file(
        path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        loaded.parseError =
            std::string(result.description()) + " at offset " + std::to_string(result.offset);
        loaded.parseOffset = result.offset;
        loaded.document.reset();
    }
    return loaded;
}

pugi::xml_node documentRoot(const pugi::xml_document& document) {
    return document.document_element();
}

std::vector<pugi::xml_node> documentRows(const pugi::xml_document& document) {
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node child : documentRoot(document).children()) {
        if (child.type() == pugi::node_element) rows.push_back(child);
    }
    return rows;
}

std::optional<std::string> rootChildText(const pugi::xml_document& document, const char* name) {
    const pugi::xml_node child = documentRoot(document).child(name);
    if (!child) return std::nullopt;
    return std::string(child.text().get());
}

pugi::xml_node startDocument(pugi::xml_document& document, const char* rootName,
                             const char* comment) {
    document.reset();
    pugi::xml_node root = document.append_child(rootName);
    document.append_child(pugi::node_comment).set_value(comment);
    return root;
}

std::string serializeXml(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

std::string saveXmlFile(const pugi::xml_document& document, const std::filesystem::path& path) {
    return writeFileAtomically(path, serializeXml(document));
}

}  // namespace weaver
