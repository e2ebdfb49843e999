#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace weaver {

// Where and why a text is not a document our readers take.
struct XmlFault {
    std::string message;  // the parser's own words, printable (common/quoted_text.h)
    int line = 0;         // 1-based
    int column = 0;       // 1-based
};

// Checks that `text` is a well-formed XML 1.0 document with well-formed namespaces, as a
// conformant parser sees it, before the DOM reader (which is lenient by design) reads it. Two more
// things are refused, since the DOM would read them otherwise than a conformant reader:
// - a document type declaration: its entities and default attributes would be ignored, and
//   external ones are never fetched;
// - an encoding other than UTF-8 (US-ASCII), UTF-16 and ISO-8859-1.
// Nothing when the document is accepted.
std::optional<XmlFault> wellFormednessFault(std::string_view text);

}  // namespace weaver
