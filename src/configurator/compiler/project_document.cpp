#include "configurator/compiler/project_document.h"

#include <algorithm>
#include <fstream>

#include "common/integer_text.h"
#include "common/quoted_text.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/documents/document_lookup.h"

namespace weaver {

namespace {

// "line L, column C" of a byte offset, both 1-based, for a person looking at the file.
std::string lineAndColumn(const std::filesystem::path& file, std::ptrdiff_t offset) {
    std::ifstream in(file, std::ios::binary);
    std::string content(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    const std::size_t end = static_cast<std::size_t>(in.gcount());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (content[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

}  // namespace

std::int32_t TableRow::integer(const char* attribute) const {
    const pugi::xml_attribute value = node_.attribute(attribute);
    const std::optional<std::int32_t> number =
        value ? IntegerText(value.value()) : std::optional<std::int32_t>();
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
        std::string reason = loaded_.parseError;
        if (const auto at = reason.rfind(" at offset "); at != std::string::npos) reason.resize(at);
        throw CompileError(name_ + " is not well-formed XML: " + reason + " (" +
                               lineAndColumn(folder / name_, loaded_.parseOffset) + ").",
                           name_);
    }
}

std::optional<std::string> ProjectDocument::settingText(const char* element) const {
    return rootChildText(loaded_.document, element);
}

std::vector<TableRow> ProjectDocument::rows() const {
    std::vector<TableRow> rows;
    int rowNumber = 0;
    for (pugi::xml_node node : documentRows(loaded_.document)) {
        rows.emplace_back(name_, ++rowNumber, node);
    }
    return rows;
}

std::optional<TableRow> ProjectDocument::child(std::size_t position) const {
    std::size_t at = 0;
    for (pugi::xml_node node : documentRoot(loaded_.document).children()) {
        if (at++ != position) continue;
        if (node.type() != pugi::node_element) return std::nullopt;
        return TableRow(name_, static_cast<int>(position) + 1, node);
    }
    return std::nullopt;
}

}  // namespace weaver
