#include "configurator/shell/maker_web.h"

#include <cstdlib>

#include "common/build_settings.h"
#include "common/xml_document.h"

namespace weaver {

namespace {

// A maker setting: the environment variable, else the element of "WeaverWeb.xml" beside
// "Weaver.xml", else the build's value; an empty text counts as unset.
std::string makerSetting(const Workspace& workspace, const char* variable, const char* element,
                         const char* ofBuild) {
    if (const char* value = std::getenv(variable); value && *value) return value;
    const LoadedXml loaded = loadXmlFile(workspace.home / "WeaverWeb.xml");
    if (loaded.ok()) {
        if (auto value = rootChildText(loaded.document, element); value && !value->empty())
            return *value;
    }
    return ofBuild;
}

}  // namespace

std::string makerWebHost(const Workspace& workspace) {
    return makerSetting(workspace, "WEAVER_MAKER_HOST", "host", build::kMakerWebHost);
}

std::string makerEmailAddress(const Workspace& workspace) {
    return makerSetting(workspace, "WEAVER_MAKER_EMAIL", "email", build::kMakerEmail);
}

std::string productPageAddress(const std::string& host, const ProductIdentity& identity) {
    return "http://" + host + "/HOME/default.asp?frompg=" + identity.productCode;
}

std::string downloadPageAddress(const std::string& host, const std::string& anchor) {
    return "http://" + host + "/home/download/download.asp#" + anchor;
}

}  // namespace weaver
