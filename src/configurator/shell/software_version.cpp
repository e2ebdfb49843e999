/*
 * Turns version texts into comparable numbers and builds the query target and download anchors
 * from a product's software code. isNewerVersion depends on Conv_Version giving -1 for a text it
 * cannot read.
 */
#include "configurator/shell/software_version.h"

namespace weaver {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The product number inside a software code ("DA40510" gives "40510").
std::string productNumber(const VersionIdentity& identity) {
    return identity.code.substr(2);
}

}  // namespace

int Conv_Version(std::string_view text) {
    // "Ver. 1.234" is cut after its first blank to "1.234", whose digits give 1234. The character
    // at index 1 is skipped unchecked, and whatever follows the fifth is ignored.
    if (const std::size_t blank = text.find(' '); blank != std::string_view::npos) {
        text = text.substr(blank + 1);
    }
    text = trimmed(text);
    if (text.size() < 5) return -1;
    int number = 0;
    for (const char c : {text[0], text[2], text[3], text[4]}) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

bool isNewerVersion(std::string_view answer, std::string_view ownVersion) {
    answer = trimmed(answer);
    std::string upper(answer);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (upper.empty() || upper == "VER. 0.000") return false;
    const int own = Conv_Version(ownVersion);
    const int offered = Conv_Version(answer);
    // An unreadable version on either side counts as not newer, and so does an equal one: 2.110
    // against 2.105 compares 2110 with 2105.
    return own != -1 && offered != -1 && offered > own;
}

std::string versionQueryTarget(const VersionIdentity& identity) {
    return "/home/download/GetversionSW.asp?nomesw=" + identity.code;
}

std::string optionsDownloadAnchor(const VersionIdentity& identity) {
    return "HD" + productNumber(identity);
}

std::string mainWindowDownloadAnchor(const VariantRecord& record) {
    const std::string& own = record.mainWindowDownloadAnchor;
    // The record's own anchor wins; an empty one falls back to the common form, "HD40510" for the
    // code "DA40510".
    return own.empty() ? optionsDownloadAnchor(record.versionService) : own;
}

}  // namespace weaver
