#pragma once

#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// Every field at its default.
ParGenValues parGenDefaults(const ParGenForm& form);

// Reads the fields leniently, each by element name among the root's children: a missing
// element gives the field's default; a list takes the text as an item index (not integer text:
// the default index; outside the list: "-1", no item); a check box is ticked only by "1"; an
// edit takes the text as it is; a locked field keeps its default.
ParGenValues readParGen(const ParGenForm& form, const pugi::xml_document& document);

struct LoadedParGen {
    ParGenValues values;     // the defaults when the file does not exist
    std::string parseError;  // the file exists but cannot be read or is not well-formed XML;
                             // values are empty
};

LoadedParGen loadParGen(const ParGenForm& form, const std::filesystem::path& file);

// The whole document: the root "Par_Gen", the form's comment after it, then one element per
// field in the form's order holding its value.
pugi::xml_document buildParGen(const ParGenForm& form, const ParGenValues& values);

// Replaces `file` with the document; on failure the previous file stays intact. Empty text on
// success, otherwise the reason.
std::string saveParGen(const ParGenForm& form, const ParGenValues& values,
                       const std::filesystem::path& file);

}  // namespace weaver
