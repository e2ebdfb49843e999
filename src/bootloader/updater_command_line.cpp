/*
 * Converts an updater's choices to its positional argument list and back. The builder puts out the
 * port, an optional bit-rate index, four operation words and two files in a fixed order, and the
 * parser finds each by position alone. An operation that is not chosen therefore still fills its
 * place with NO. The parser reports no errors: what is missing reads as empty, so its flag stays
 * false or its index -1.
 */
#include "bootloader/updater_command_line.h"

#include <cctype>
#include <charconv>

namespace weaver::boot {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks alone ends here, since substr would throw on a start of npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string upper(std::string word) {
    for (char& character : word)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    return word;
}

int indexOrMinusOne(const std::string& text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: 3 gives 3, while 3x, an empty text or a value too big for
    // int gives -1. The range is not checked, so -5 comes back as -5.
    if (error != std::errc() || end != text.data() + text.size()) return -1;
    return value;
}

const char* word(bool chosen, const char* yes) {
    return chosen ? yes : "NO";
}

}  // namespace

std::vector<std::string> operationWords(const UpdateOperations& operations) {
    return {word(operations.writeFirmware, "FW"), word(operations.readFirmware, "FR"),
            word(operations.writeProject, "PW"), word(operations.readProject, "PR")};
}

std::vector<std::string> updaterArguments(UpdaterLink link, const std::string& port,
                                          int bitRateIndex, const UpdateOperations& operations,
                                          const std::string& firmware, const std::string& image) {
    std::vector<std::string> arguments{port};
    if (link == UpdaterLink::Can) arguments.push_back(std::to_string(bitRateIndex));
    for (std::string& operation : operationWords(operations))
        arguments.push_back(std::move(operation));
    arguments.push_back(firmware);
    arguments.push_back(image);
    return arguments;
}

UpdateRequest parseUpdaterArguments(UpdaterLink link, const std::vector<std::string>& arguments) {
    // Positions after the port move by one on the CAN line.
    const std::size_t shift = link == UpdaterLink::Can ? 1 : 0;
    // Positions count from 1, so 0 must not be passed.
    auto argument = [&](std::size_t position) {
        return position <= arguments.size() ? trimmed(arguments[position - 1]) : std::string();
    };
    UpdateRequest request;
    request.PCount = static_cast<int>(arguments.size());
    request.Com_Port = portFromArgument(argument(1));
    if (link == UpdaterLink::Can) request.CAN_Baud = indexOrMinusOne(argument(2));
    request.PFirm = upper(argument(2 + shift)) == "FW";
    request.PRFirm = request.PFirm && upper(argument(3 + shift)) == "FR";
    request.PProj = upper(argument(4 + shift)) == "PW";
    request.PRProj = request.PProj && upper(argument(5 + shift)) == "PR";
    // The files are arguments 6 and 7 on a USB line, 7 and 8 on a CAN line.
    request.Firm_File = argument(6 + shift);
    request.Proj_File = argument(7 + shift);
    return request;
}

std::string portFromArgument(std::string_view argument) {
    constexpr std::string_view kWindowsDevicePrefix = "\\\\.\\";
    if (argument.starts_with(kWindowsDevicePrefix))
        argument.remove_prefix(kWindowsDevicePrefix.size());
    return std::string(argument);
}

}  // namespace weaver::boot
