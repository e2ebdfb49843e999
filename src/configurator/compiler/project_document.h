#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/xml_document.h"
#include "configurator/documents/document_schema.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

// One row of a table document: the row element's attributes, read by the three conversions of
// the compiler. Failures name the document, the row and the attribute.
class TableRow {
public:
    TableRow(const std::string& document, int rowNumber, pugi::xml_node node)
        : document_(document), rowNumber_(rowNumber), node_(node) {}

    // IntegerText of the attribute; throws CompileError when it is missing or not an integer.
    std::int32_t integer(const char* attribute) const;
    // True when the attribute's text reads as `keyword` by `rule`; a missing attribute reads as
    // empty text.
    bool reads(const char* attribute, KeywordRule rule, std::string_view keyword) const;
    // IntegerText of the attribute, `fallback` when it is missing or not an integer.
    std::int32_t integerOr(const char* attribute, std::int32_t fallback) const;
    // IntegerText of the attribute; nothing when it is missing or not an integer.
    std::optional<std::int32_t> integerIfValid(const char* attribute) const;
    // The attribute's text as stored; empty when it is missing.
    std::string text(const char* attribute) const;
    // IntegerText of the attribute, -1 when it is missing or not an integer.
    std::int32_t index(const char* attribute) const { return integerOr(attribute, -1); }
    const std::string& document() const { return document_; }
    int rowNumber() const { return rowNumber_; }

private:
    const std::string& document_;
    int rowNumber_;  // 1-based
    pugi::xml_node node_;
};

// A project document as the compiler reads it: missing is never an error, malformed always is.
class ProjectDocument {
public:
    // Loads the document `id` of the project in `folder`. Throws CompileError naming the
    // document, the parser's message and the line and column where it stopped when the file
    // exists but is not well-formed XML.
    ProjectDocument(const std::filesystem::path& folder, DocumentId id);
    ProjectDocument(const ProjectDocument&) = delete;
    ProjectDocument& operator=(const ProjectDocument&) = delete;

    bool exists() const { return loaded_.exists; }
    const std::string& name() const { return name_; }

    // Settings documents: the text of the root's first child element `element`.
    std::optional<std::string> settingText(const char* element) const;
    // Table documents: the root's element children in document order.
    std::vector<TableRow> rows() const;
    // The root's child node at `position` (from 0, counting nodes of every kind) as row
    // position + 1; nothing when there is no such child or it is not an element.
    std::optional<TableRow> child(std::size_t position) const;

private:
    std::string name_;
    LoadedXml loaded_;
};

}  // namespace weaver
