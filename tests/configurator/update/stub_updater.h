#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace weaver::testing {

// An updater program of another product: a script that writes each argument it was started with
// on a line of its own into `record`.
inline void writeStubUpdater(const std::filesystem::path& program,
                             const std::filesystem::path& record) {
    writeFile(program,
              "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > '" +
                  record.string() + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

// The arguments a stub updater recorded.
inline std::vector<std::string> recordedArguments(const std::filesystem::path& record) {
    std::istringstream lines(readFile(record));
    std::vector<std::string> arguments;
    for (std::string line; std::getline(lines, line);) arguments.push_back(line);
    return arguments;
}

}  // namespace weaver::testing
