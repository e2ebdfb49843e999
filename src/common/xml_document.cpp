#include "common/xml_document.h"

#include <sstream>

#include "common/atomic_file.h"
#include "common/bounded_file.h"

namespace weaver {

std::string LoadedXml::failure() const {
    if (!readError.empty()) return "cannot be read: " + readError;
    if (!parseError.empty()) return "is not well-formed XML: " + parseError;
    return {};
}

LoadedXml loadXmlFile(const std::filesystem::path& path) {
    LoadedXml loaded;
    BoundedRead file = readBoundedFile(path, kMaxDocumentBytes);
    loaded.exists = file.exists;
    loaded.readError = std::move(file.error);
    if (!loaded.exists || !loaded.readError.empty()) return loaded;
    const pugi::xml_parse_result result =
        loaded.document.load_buffer(file.content.data(), file.content.size(),
                                    pugi::parse_default | pugi::parse_ws_pcdata_single);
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
