#pragma once

#include <string>

#include "configurator/shell/workspace.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// The host of the maker's web pages and version service. In order: the environment variable
// WEAVER_MAKER_HOST; the text of <host> in "WeaverWeb.xml" beside "Weaver.xml"; the build's
// default. Nothing contacts it unless the user switches the internet options on.
std::string makerWebHost(const Workspace& workspace);

// The maker's e-mail address that the EDS file names as its author. In order: the environment
// variable WEAVER_MAKER_EMAIL; the text of <email> in "WeaverWeb.xml"; the build's default.
std::string makerEmailAddress(const Workspace& workspace);

// The product page of a variant: "http://" + host + "/HOME/default.asp?frompg=" + product code.
std::string productPageAddress(const std::string& host, const ProductIdentity& identity);

// The download page at `anchor`: "http://" + host + "/home/download/download.asp#" + anchor.
std::string downloadPageAddress(const std::string& host, const std::string& anchor);

}  // namespace weaver
