/*
 * Converts between a form's values and its XML file. Loading turns each field's element text into
 * a value for that kind of field, and building writes the fields back in form order. The form's
 * field list drives both directions, so elements it does not name are ignored on reading and
 * missing after the next save.
 */
#include "configurator/editors/par_gen_document.h"

#include "common/integer_text.h"
#include "common/xml_document.h"
#include "configurator/documents/document_schema.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

namespace {

std::string readValue(const ParGenField& field, const std::string& text) {
    switch (field.kind) {
        case FieldKind::List: {
            const std::optional<std::int32_t> index = IntegerText(text);
            if (!index) return field.defaultValue;
            // With three items, "2" stays 2 and "3" becomes -1; text that is no integer has
            // already given the default.
            const bool inList = *index >= 0 && *index < static_cast<int>(field.items.size());
            return inList ? std::to_string(*index) : "-1";
        }
        case FieldKind::Check: return readsAs(KeywordRule::Exact, text, kFlagOn) ? "1" : "0";
        case FieldKind::Edit: return text;
        case FieldKind::Constant: break;  // never read back
    }
    return field.defaultValue;
}

}  // namespace

ParGenValues parGenDefaults(const ParGenForm& form) {
    ParGenValues values;
    for (const ParGenField* field : form.fields()) values[field->node] = field->defaultValue;
    return values;
}

ParGenValues readParGen(const ParGenForm& form, const pugi::xml_document& document) {
    ParGenValues values;
    for (const ParGenField* field : form.fields()) {
        const std::optional<std::string> text = rootChildText(document, field->node.c_str());
        values[field->node] = text ? readValue(*field, *text) : field->defaultValue;
    }
    return values;
}

LoadedParGen loadParGen(const ParGenForm& form, const std::filesystem::path& file) {
    const LoadedXml loaded = loadXmlFile(file);
    // Errors are returned before exists is looked at, so an unreadable file is not mistaken for a
    // new one and filled with defaults.
    if (!loaded.readError.empty()) return {{}, loaded.readError};
    if (!loaded.parseError.empty()) return {{}, loaded.parseError};
    if (!loaded.exists) return {parGenDefaults(form), {}};
    return {readParGen(form, loaded.document), {}};
}

pugi::xml_document buildParGen(const ParGenForm& form, const ParGenValues& values) {
    pugi::xml_document document;
    pugi::xml_node root = startDocument(document, documentSchema(DocumentId::ParGen).rootElement,
                                        form.comment.c_str());
    // Fields hidden on the current board type are written too, and a field absent from values gets
    // its default.
    for (const ParGenField* field : form.fields()) {
        const auto value = values.find(field->node);
        root.append_child(field->node.c_str())
            .text()
            .set(value != values.end() ? value->second.c_str() : field->defaultValue.c_str());
    }
    return document;
}

// Checks nothing itself; a caller that wants the form's rules applied runs checkParGen first.
std::string saveParGen(const ParGenForm& form, const ParGenValues& values,
                       const std::filesystem::path& file) {
    return saveXmlFile(buildParGen(form, values), file);
}

}  // namespace weaver
