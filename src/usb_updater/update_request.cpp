/*
 * Turns the command line into an update request and chooses the start mode from it. Arguments are
 * read by fixed position, so a missing word has to be filled by some other text for the later ones
 * to be found.
 */
#include "usb_updater/update_request.h"

#include <algorithm>
#include <cctype>

namespace weaver::usb {

namespace {

// Positions count from 1, so position 2 reads arguments[1]. The unsigned char parameter matters:
// toupper is undefined for negative values.
bool wordIs(const std::vector<std::string>& arguments, std::size_t position,
            std::string_view word) {
    if (arguments.size() < position) return false;
    std::string text = arguments[position - 1];
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text == word;
}

std::string argumentAt(const std::vector<std::string>& arguments, std::size_t position) {
    return arguments.size() >= position ? arguments[position - 1] : std::string();
}

}  // namespace

UpdateRequest parseUpdateArguments(const std::vector<std::string>& arguments) {
    UpdateRequest request;
    request.PCount = static_cast<int>(arguments.size());
    request.Com_Port = portFromArgument(argumentAt(arguments, 1));
    request.PFirm = wordIs(arguments, 2, "FW");
    request.PRFirm = request.PFirm && wordIs(arguments, 3, "FR");
    request.PProj = wordIs(arguments, 4, "PW");
    request.PRProj = request.PProj && wordIs(arguments, 5, "PR");
    request.Firm_File = argumentAt(arguments, 6);
    request.Proj_File = argumentAt(arguments, 7);
    return request;
}

StartMode startModeOf(const UpdateRequest& request) {
    // Without arguments both flags are false as well, so this test must come before the
    // fall-through to NothingToDo.
    if (request.PCount == 0) return StartMode::Maintenance;
    if (request.PFirm || request.PProj) return StartMode::Automatic;
    return StartMode::NothingToDo;
}

std::string portFromArgument(std::string_view argument) {
    constexpr std::string_view kWindowsDevicePrefix = "\\\\.\\";
    // Only a leading prefix is dropped, and only once; the view moves forward and the text is
    // copied on return.
    if (argument.starts_with(kWindowsDevicePrefix))
        argument.remove_prefix(kWindowsDevicePrefix.size());
    return std::string(argument);
}

}  // namespace weaver::usb
