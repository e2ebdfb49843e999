#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace weaver {

// Far above any real project (the largest the editors allow is well under 1 MiB), so that only a
// file that is no document at all is refused.
inline constexpr std::uintmax_t kMaxDocumentBytes = 16 * 1024 * 1024;

// A project or settings document as the editors and the compiler read it.
struct LoadedXml {
    pugi::xml_document document;
    bool exists = false;    // false: nothing at that path (never an error for our readers)
    std::string readError;  // non-empty when something is there but cannot be read: not a
                            // regular file, larger than kMaxDocumentBytes, no access
    // Non-empty when the file was read but is not well-formed XML: the parser's message and
    // where it stopped, "Extra content at the end of the document (line 3, column 1)".
    std::string parseError;
    int parseLine = 0;    // 1-based, with parseError
    int parseColumn = 0;  // 1-based, with parseError

    bool ok() const { return exists && readError.empty() && parseError.empty(); }
    // Why a document that exists cannot be used, to follow its quoted name in a message
    // ("cannot be read: not a regular file (a folder)", "is not well-formed XML: ..."); empty
    // when it is usable or missing.
    std::string failure() const;
};

// Loads `path`. Only a document that passes wellFormednessFault (common/xml_wellformedness.h) is
// read; any other fills `parseError`, so that no reader ever works on a part of a document.
LoadedXml loadXmlFile(const std::filesystem::path& path);

// The document's root: its first top-level element, whatever its name. Null when there is none.
pugi::xml_node documentRoot(const pugi::xml_document& document);

// The root's element children by position: row 0 is the first child.
std::vector<pugi::xml_node> documentRows(const pugi::xml_document& document);

// Text of the root's first child element named `name`; nullopt when the root or child is missing.
std::optional<std::string> rootChildText(const pugi::xml_document& document, const char* name);

// Starts a document the way every editor writes one: the root element, then a comment beside it
// at the top level. Returns the root, to which the caller adds the rows.
pugi::xml_node startDocument(pugi::xml_document& document, const char* rootName,
                             const char* comment);

// The exact bytes our writers produce: no XML declaration, no indentation, UTF-8. Control
// characters that XML cannot carry (all but tab, line feed and carriage return) are left out.
std::string serializeXml(const pugi::xml_document& document);

// Writes the document atomically (see writeFileAtomically). Empty text on success, otherwise
// the reason.
std::string saveXmlFile(const pugi::xml_document& document, const std::filesystem::path& path);

}  // namespace weaver
