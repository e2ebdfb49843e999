/*
 * Keeps the program and the arguments of each launch in two vectors, where entries with the same
 * index belong together, and starts nothing.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "configurator/update/program_launcher.h"

namespace weaver::testing {

// Stands in for Start_Program: records what would have been started.
class RecordingLauncher final : public ProgramLauncher {
public:
    StartProgramResult launch(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments) override {
        programs.push_back(program);
        argumentLists.push_back(arguments);
        // Every launch reports Ended at once, whatever the program path is.
        return {ProgramEnd::Ended, {}};
    }
    std::vector<std::filesystem::path> programs;
    std::vector<std::vector<std::string>> argumentLists;
};

}  // namespace weaver::testing
