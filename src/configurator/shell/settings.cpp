/*
 * Keeps the settings in a small XML file with one element for each group of values. Reading starts
 * from the defaults of Settings and replaces what the file supplies. Group and element names must
 * agree in both functions, or a saved value is not found again.
 */
#include "configurator/shell/settings.h"

#include "common/xml_document.h"

namespace weaver {

namespace {

// Tells a missing element (no value) from an empty one (empty text). A missing group needs no
// check, since pugixml answers child on a null node with another null node.
std::optional<std::string> textAt(const pugi::xml_document& document, const char* group,
                                  const char* name) {
    const pugi::xml_node element = documentRoot(document).child(group).child(name);
    if (!element) return std::nullopt;
    return std::string(element.text().get());
}

}  // namespace

Settings readSettings(const std::filesystem::path& file) {
    Settings settings;
    const LoadedXml loaded = loadXmlFile(file);
    if (!loaded.ok()) return settings;
    const pugi::xml_document& document = loaded.document;
    settings.projectName = textAt(document, "lastproj", "projectname").value_or("");
    settings.ipaddress = textAt(document, "lastipadd", "ipaddress").value_or(settings.ipaddress);
    settings.language = textAt(document, "lastlang", "language").value_or(settings.language);
    // A missing element compares unequal to "1" and gives false, as does other text such as
    // "true".
    settings.enableInternet = textAt(document, "lastinternet", "enable_internet") == "1";
    settings.enableUpdate = textAt(document, "lastinternet", "enable_update") == "1";
    return settings;
}

std::string saveSettings(const Settings& settings, const std::filesystem::path& file) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Conf_Settings");
    root.append_child("lastproj")
        .append_child("projectname")
        .text()
        .set(settings.projectName.c_str());
    root.append_child("lastipadd").append_child("ipaddress").text().set(settings.ipaddress.c_str());
    root.append_child("lastlang").append_child("language").text().set(settings.language.c_str());
    pugi::xml_node internet = root.append_child("lastinternet");
    internet.append_child("enable_internet").text().set(settings.enableInternet ? "1" : "0");
    internet.append_child("enable_update").text().set(settings.enableUpdate ? "1" : "0");
    return saveXmlFile(document, file);
}

}  // namespace weaver
