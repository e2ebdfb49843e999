#include "configurator/shell/maker_web.h"

#include <cstdlib>

#include "common/build_settings.h"
#include "common/xml_document.h"
#include "configurator/shell/product_variant.h"

namespace weaver {

std::string makerWebHost(const Workspace& workspace) {
    if (const char* host = std::getenv("WEAVER_MAKER_HOST"); host && *host) return host;
    const LoadedXml loaded = loadXmlFile(workspace.home / "WeaverWeb.xml");
    if (loaded.ok()) {
        if (auto host = rootChildText(loaded.document, "host"); host && !host->empty())
            return *host;
    }
    return build::kMakerWebHost;
}

std::string productPageAddress(const std::string& host, int variant) {
    return "http://" + host + "/HOME/default.asp?" + productPageQuery(variant);
}

std::string downloadPageAddress(const std::string& host, const std::string& anchor) {
    return "http://" + host + "/home/download/download.asp#" + anchor;
}

}  // namespace weaver
