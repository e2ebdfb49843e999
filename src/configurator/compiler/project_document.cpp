/*
 * Loads one project document and hands out its rows for reading by attribute name. The constructor
 * throws CompileError for an ambiguous, unreadable or malformed file but accepts a missing one, so
 * callers ask exists() where absence matters. On a row, integer() insists on a valid number, while
 * the other readers leave it to the caller to deal with a missing or odd value.
 */
#include "configurator/compiler/project_document.h"

#include "common/integer_text.h"
#include "common/quoted_text.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/documents/document_lookup.h"

namespace weaver {

std::int32_t TableRow::integer(const char* attribute) const {
    const pugi::xml_attribute value = node_.attribute(attribute);
    const std::optional<std::int32_t> number =
        value ? IntegerText(value.value()) : std::optional<std::int32_t>();
    // A missing attribute and one that is not an integer both end up without a number; the text
    // below tells them apart.
    if (number) return *number;
    const std::string where = "Error in " + document_ + ", row " + std::to_string(rowNumber_) +
                              ": the attribute \"" + attribute + "\"";
    throw CompileError(value ? where + " is not an integer (" + quotedShort(value.value()) + ")."
                             : where + " is missing.",
                       document_, rowNumber_, attribute);
}

bool TableRow::reads(const char* attribute, KeywordRule rule, std::string_view keyword) const {
    return readsAs(rule, node_.attribute(attribute).value(), keyword);
}

std::string TableRow::text(const char* attribute) const {
    // pugixml gives an empty string for an absent attribute, so missing and empty look alike here.
    return node_.attribute(attribute).value();
}

std::int32_t TableRow::integerOr(const char* attribute, std::int32_t fallback) const {
    return IntegerTextOr(node_.attribute(attribute).value(), fallback);
}

std::optional<std::int32_t> TableRow::integerIfValid(const char* attribute) const {
    return IntegerText(node_.attribute(attribute).value());
}

ProjectDocument::ProjectDocument(const std::filesystem::path& folder, DocumentId id)
    : name_(documentSchema(id).fileName), loaded_(loadXmlFile(documentPath(folder, id))) {
    // This comes before the load result is looked at, because with two candidates it is unclear
    // which file that result belongs to.
    if (const auto files = filesNamedButForCase(folder, name_); files.size() > 1) {
        std::string names;
        for (const auto& file : files) names += (names.empty() ? "" : " and ") + file.string();
        throw CompileError("Which file is " + name_ + " cannot be told: " + names +
                               " differ only in letter case. Keep one of them.",
                           name_);
    }
    if (!loaded_.readError.empty()) {
        throw CompileError(name_ + " cannot be read: " + loaded_.readError + ".", name_);
    }
    if (loaded_.exists && !loaded_.parseError.empty()) {
        throw CompileError(name_ + " is not well-formed XML: " + loaded_.parseError + ".", name_);
    }
}

std::optional<std::string> ProjectDocument::settingText(const char* element) const {
    return rootChildText(loaded_.document, element);
}

std::vector<TableRow> ProjectDocument::rows() const {
    std::vector<TableRow> rows;
    int rowNumber = 0;
    for (pugi::xml_node node : documentRows(loaded_.document)) {
        // Counting starts at 1 to match the rows in messages. The rows refer into the loaded XML
        // tree, so they must not outlive this ProjectDocument.
        rows.emplace_back(name_, ++rowNumber, node);
    }
    return rows;
}

std::optional<TableRow> ProjectDocument::child(std::size_t position) const {
    std::size_t at = 0;
    for (pugi::xml_node node : documentRoot(loaded_.document).children()) {
        // The position counts child nodes of any type, not just elements, from 0: position 2
        // becomes row 3. A node that is no element gives nothing, as does a position past the end.
        if (at++ != position) continue;
        if (node.type() != pugi::node_element) return std::nullopt;
        return TableRow(name_, static_cast<int>(position) + 1, node);
    }
    return std::nullopt;
}

}  // namespace weaver
