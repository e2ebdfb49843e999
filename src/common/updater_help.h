#pragma once

#include <string>

#include "common/program_help.h"

namespace weaver {

// What only one updater says: its name, the arguments before the four words (port, bit rate),
// what it does, and the environment variables it reads beyond the shared ones.
struct UpdaterHelpParts {
    std::string name;
    std::string leadingSynopsis;  // "PORT" or "PORT BITRATE"
    std::string leadingArguments;
    std::string purpose;
    std::string environment;
    std::string failedMeaning;  // when exit status 1 is given
    // Further forms of the command line, one a line ("--service PORT"), and what their options
    // mean, as argument lines.
    std::string otherForms = {};
    std::string options = {};
};

// The --help of an updater: its own parts, then the four words, the two files, the shared
// environment variables and exit statuses.
ProgramHelp updaterHelp(const UpdaterHelpParts& parts);

}  // namespace weaver
