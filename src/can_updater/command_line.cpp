/*
 * Turns the positional arguments into one request, without rejecting anything: bad or missing
 * input becomes an empty text, false or -1. Words are trimmed first, then compared in upper case
 * or read as a number.
 */
#include "can_updater/command_line.h"

#include <cctype>
#include <charconv>

namespace weaver::can {

namespace {

// Words may arrive with the blank the launcher writes after each.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string upper(std::string word) {
    // toupper is undefined for negative values, so bytes above 127 pass through unsigned char
    // first.
    for (char& character : word)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    return word;
}

// The whole text must be a decimal number: "12" gives 12, while "12k", "+3", an empty text or an
// overflow gives -1.
int indexOrMinusOne(const std::string& text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return -1;
    return value;
}

}  // namespace

UpdaterRequest parseCommandLine(const std::vector<std::string>& arguments) {
    // Positions count from 1.
    auto argument = [&](std::size_t position) {
        return position <= arguments.size() ? trimmed(arguments[position - 1]) : std::string();
    };
    UpdaterRequest request;
    request.PCount = static_cast<int>(arguments.size());
    request.Com_Port = argument(1);
    request.CAN_Baud = indexOrMinusOne(argument(2));
    request.PFirm = upper(argument(3)) == "FW";
    // "FR" without "FW" leaves this false.
    request.PRFirm = request.PFirm && upper(argument(4)) == "FR";
    request.PProj = upper(argument(5)) == "PW";
    request.PRProj = request.PProj && upper(argument(6)) == "PR";
    request.Firm_File = argument(7);
    request.Proj_File = argument(8);
    return request;
}

}  // namespace weaver::can
