/*
 * Reads XML in two passes and writes it back from the DOM. loadXmlFile takes a size-limited read,
 * has wellFormednessFault judge the bytes, and only then lets pugixml build the tree; a refusal by
 * either ends in refuse, which leaves an empty document. The row and child helpers all start from
 * documentRoot. Saving goes through serializeXml, whose clean-up of the text comes before the
 * atomic write.
 */
#include "common/xml_document.h"

#include <algorithm>
#include <sstream>

#include "common/atomic_file.h"
#include "common/bounded_file.h"
#include "common/xml_wellformedness.h"

namespace weaver {

std::string LoadedXml::failure() const {
    if (!readError.empty()) return "cannot be read: " + readError;
    if (!parseError.empty()) return "is not well-formed XML: " + parseError;
    return {};
}

namespace {

// pugixml keeps the nodes it built before an error, so the reset is what prevents a caller from
// seeing half a tree.
void refuse(LoadedXml& loaded, const XmlFault& fault) {
    loaded.parseError = fault.message + " (line " + std::to_string(fault.line) + ", column " +
                        std::to_string(fault.column) + ")";
    loaded.parseLine = fault.line;
    loaded.parseColumn = fault.column;
    loaded.document.reset();
}

// Line and column, both 1-based, of a byte offset into `text`; the column counts bytes.
XmlFault faultAtOffset(const std::string& text, std::ptrdiff_t offset, std::string message) {
    // A negative offset becomes 0 and one past the end becomes the text's size, so the loop stays
    // inside the text.
    const std::size_t end =
        std::min(text.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)));
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {std::move(message), line, static_cast<int>(end - lineStart + 1)};
}

}  // namespace

LoadedXml loadXmlFile(const std::filesystem::path& path) {
    LoadedXml loaded;
    BoundedRead file = readBoundedFile(path, kMaxDocumentBytes);
    loaded.exists = file.exists;
    loaded.readError = std::move(file.error);
    if (!loaded.exists || !loaded.readError.empty()) return loaded;
    // pugixml alone is too lenient: it accepts, for one, several top-level elements. The strict
    // check therefore has to come first.
    if (const std::optional<XmlFault> fault = wellFormednessFault(file.content)) {
        refuse(loaded, *fault);
        return loaded;
    }
    // parse_ws_pcdata_single keeps white space that is an element's only content, so "<v> </v>"
    // reads as a space, while indentation between elements is dropped. parse_default also drops
    // comments.
    const pugi::xml_parse_result result =
        loaded.document.load_buffer(file.content.data(), file.content.size(),
                                    pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) refuse(loaded, faultAtOffset(file.content, result.offset, result.description()));
    return loaded;
}

pugi::xml_node documentRoot(const pugi::xml_document& document) {
    return document.document_element();
}

std::vector<pugi::xml_node> documentRows(const pugi::xml_document& document) {
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node child : documentRoot(document).children()) {
        // Text directly under the root gets no row, so it does not shift the row numbers.
        if (child.type() == pugi::node_element) rows.push_back(child);
    }
    return rows;
}

std::optional<std::string> rootChildText(const pugi::xml_document& document, const char* name) {
    const pugi::xml_node child = documentRoot(document).child(name);
    // child() on a null root gives a null node, so this one test covers a missing root as well. An
    // element that is present but empty gives "" instead of nullopt.
    if (!child) return std::nullopt;
    return std::string(child.text().get());
}

pugi::xml_node startDocument(pugi::xml_document& document, const char* rootName,
                             const char* comment) {
    document.reset();
    pugi::xml_node root = document.append_child(rootName);
    // Appended to the document and not to `root`, so it follows the root's closing tag however
    // many rows the caller adds later.
    document.append_child(pugi::node_comment).set_value(comment);
    return root;
}

namespace {

// The DOM writes a control character as a reference ("&#27;", always two digits), which XML 1.0
// does not allow for any but tab, line feed and carriage return: a value pasted with one would
// make a document that no reader takes back. Every '&' of a value is written as "&amp;", so each
// "&#" found is such a reference.
std::string withoutForbiddenReferences(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // The bound makes sure that all five characters of a reference are there before the digits
        // are read.
        if (text.compare(at, 2, "&#") == 0 && at + 4 < text.size() && text[at + 4] == ';') {
            const int code = (text[at + 2] - '0') * 10 + (text[at + 3] - '0');
            // "&#27;" gives 2 * 10 + 7 = 27 and is skipped whole; "&#10;" gives 10, a line feed,
            // and is copied through.
            if (code < 32 && code != '\t' && code != '\n' && code != '\r') {
                at += 5;
                continue;
            }
        }
        out += text[at++];
    }
    return out;
}

}  // namespace

std::string serializeXml(const pugi::xml_document& document) {
    std::ostringstream out;
    // pugixml adds a declaration by default, so it has to be switched off explicitly.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return withoutForbiddenReferences(out.str());
}

std::string saveXmlFile(const pugi::xml_document& document, const std::filesystem::path& path) {
    return writeFileAtomically(path, serializeXml(document));
}

}  // namespace weaver
