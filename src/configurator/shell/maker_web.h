#pragma once

#include <string>

#include "workspace.h"

namespace weaver {

// The host of the maker's web pages and version service. In order: the environment variable
// WEAVER_MAKER_HOST; the text of <host> in "WeaverWeb.xml" beside "Weaver.xml"; the build's
// default. Nothing contacts it unless the user switches the internet options on.
std::string makerWebHost(const Workspace& workspace);

// The product page of a variant: "http://" + host + "/HOME/default.asp?frompg=" + product code.
std::string productPageAddress(const std::string& host, int variant);

}  // namespace weaver
