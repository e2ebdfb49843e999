#pragma once

#include <string>
#include <string_view>

#include "configurator/variants/variant_record.h"

namespace weaver {

// The version text as a number: the text after the first blank (all of it without one),
// trimmed; its first, third, fourth and fifth characters read as a decimal number ("1.101" is
// 1101). -1 when the text is shorter than five characters or those are not digits.
int Conv_Version(std::string_view text);

// The decision of Check_Version on the service's answer (empty when the query failed): true
// exactly when the answer names a version newer than `ownVersion`.
bool isNewerVersion(std::string_view answer, std::string_view ownVersion);

// Path and query of the version request, e.g. "/home/download/GetversionSW.asp?nomesw=DA40510".
std::string versionQueryTarget(const VersionIdentity& identity);

// Anchors of the maker's download page: the options window's, and the main window's, which a
// record may name differently.
std::string optionsDownloadAnchor(const VersionIdentity& identity);
std::string mainWindowDownloadAnchor(const VariantRecord& record);

}  // namespace weaver
