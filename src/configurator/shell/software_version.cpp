#include "configurator/shell/software_version.h"

#include <stdexcept>

namespace weaver {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The product number inside a software code ("DA40510" gives "40510").
std::string productNumber(int variant) {
    return versionIdentity(variant).code.substr(2);
}

}  // namespace

AboutIdentity aboutIdentity(int variant) {
    switch (variant) {
        case 0:
            return {"DA40510", "1.101", "MN40510"};
        case 1:
            return {"SW40520", "1.001", "MN40520"};
        case 2:
            return {"SW40530", "1.201", "MN40530"};
        case 3:
            return {"SW40540", "1.100", "MN40540"};
        case 4:
            return {"SW40550", "1.100", "MN40550"};
        case 5:
            return {"SW40560", "1.300", "MN40560"};
        case 6:
            return {"SW40570", "1.101", "MN40570"};
        case 7:
            return {"SW40580", "3.106", "MN40580"};
        case 8:
            return {"SW40590", "1.000", "MN40590"};
        case 9:
            return {"SW40600", "2.000", "MN40600"};
        case 10:
            return {"SW40610", "1.000", "MN40610"};
        case 1006:
            return {"SWQRT001", "1.100", ""};
    }
    throw std::invalid_argument("no product is built for variant " + std::to_string(variant));
}

VersionIdentity versionIdentity(int variant) {
    const AboutIdentity about = aboutIdentity(variant == 1006 ? 0 : variant);
    return {about.softwareCode, about.version};
}

int Conv_Version(std::string_view text) {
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
    return own != -1 && offered != -1 && offered > own;
}

std::string versionQueryTarget(int variant) {
    return "/home/download/GetversionSW.asp?nomesw=" + versionIdentity(variant).code;
}

std::string optionsDownloadAnchor(int variant) {
    return "HD" + productNumber(variant);
}

std::string mainWindowDownloadAnchor(int variant) {
    return variant == 1006 ? "QRT001" : optionsDownloadAnchor(variant);
}

}  // namespace weaver
