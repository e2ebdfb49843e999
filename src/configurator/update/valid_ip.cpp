#include "configurator/update/valid_ip.h"

#include "common/integer_text.h"

namespace weaver {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && blankOrControl(text.back())) text.remove_suffix(1);
    return text;
}

// Takes the part before the first "." of `rest` into `part` and leaves what follows in `rest`;
// false when `rest` holds no ".".
bool splitFirst(std::string_view& rest, std::string& part) {
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return false;
    part = trimmed(rest.substr(0, dot));
    rest = trimmed(rest.substr(dot + 1));
    return true;
}

bool isByte(const std::string& part) {
    const std::int32_t value = IntegerTextOr(part, 1000);
    return value >= 0 && value <= 255;
}

}  // namespace

bool Valid_IP(std::string_view IP, std::string& ip1, std::string& ip2, std::string& ip3,
              std::string& ip4) {
    std::string_view rest = trimmed(IP);
    if (!splitFirst(rest, ip1) || !splitFirst(rest, ip2) || !splitFirst(rest, ip3)) return false;
    ip4 = rest;
    return isByte(ip1) && isByte(ip2) && isByte(ip3) && isByte(ip4);
}

}  // namespace weaver
