#include "common/xml_wellformedness.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>

#include "common/quoted_text.h"

namespace weaver {

namespace {

// The parser quotes names from the document in its messages; a name may be up to 50,000
// characters long.
constexpr std::size_t kMessageLength = 300;

struct CheckState {
    xmlParserCtxtPtr context = nullptr;
    std::optional<XmlFault> fault;
};

// The first line of the parser's message: further lines quote raw bytes of the document.
std::string messageText(const char* message) {
    std::string text = message ? message : "not well-formed";
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (text.size() > kMessageLength) text = text.substr(0, kMessageLength) + "...";
    return printableText(text);
}

void keepFirst(CheckState& state, XmlFault fault) {
    if (!state.fault) state.fault = std::move(fault);
}

// Errors, fatal or not (an unbound prefix is not fatal), count; warnings do not.
void recordError(void* userData, xmlErrorPtr error) {
    if (!error || error->level < XML_ERR_ERROR) return;
    auto& state = *static_cast<CheckState*>(userData);
    keepFirst(state, {messageText(error->message), error->line, error->int2});
}

XmlFault faultHere(const CheckState& state, const std::string& message) {
    const xmlParserInputPtr input = state.context->input;
    return {message, input ? input->line : 0, input ? input->col : 0};
}

void refuseDocumentType(void* userData, const xmlChar* /*name*/, const xmlChar* /*publicId*/,
                        const xmlChar* /*systemId*/) {
    auto& state = *static_cast<CheckState*>(userData);
    keepFirst(state, faultHere(state, "a document type declaration is not accepted"));
    xmlStopParser(state.context);
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The encodings that the DOM reader detects by itself from the byte-order mark or the
// declaration, and so reads with the same characters as the check did.
bool readsAlike(const xmlChar* declared) {
    if (!declared) return true;
    const std::string name = lowerCase(reinterpret_cast<const char*>(declared));
    for (const char* known :
         {"utf-8", "utf8", "us-ascii", "ascii", "utf-16", "utf16", "iso-8859-1", "latin1"}) {
        if (name == known) return true;
    }
    return false;
}

struct ContextFree {
    void operator()(xmlParserCtxtPtr context) const {
        context->sax = nullptr;  // ours lives on the stack
        xmlFreeParserCtxt(context);
    }
};

}  // namespace

std::optional<XmlFault> wellFormednessFault(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        return XmlFault{"the document is too large", 1, 1};
    }
    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, ContextFree> context(
        xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size())));
    if (!context) return XmlFault{"the parser could not start", 1, 1};

    // No content callbacks: the parser only tokenises, checks and reports.
    xmlSAXHandler checks{};
    checks.initialized = XML_SAX2_MAGIC;
    checks.serror = &recordError;
    checks.internalSubset = &refuseDocumentType;
    xmlFree(context->sax);
    context->sax = &checks;
    CheckState state{context.get(), std::nullopt};
    context->userData = &state;
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseDocument(context.get());

    if (state.fault) return state.fault;
    if (!context->wellFormed || !context->nsWellFormed) {
        return faultHere(state, "not well-formed");
    }
    // A declared encoding the parser converts from is the input's; UTF-8 and UTF-16, which it
    // reads natively, are the context's.
    const xmlChar* declared =
        context->input && context->input->encoding ? context->input->encoding : context->encoding;
    if (!readsAlike(declared)) {
        return XmlFault{"the encoding " + quotedShort(reinterpret_cast<const char*>(declared)) +
                            " is not read; save the document as UTF-8",
                        1, 1};
    }
    return std::nullopt;
}

}  // namespace weaver
