#pragma once

#include <gtest/gtest.h>

#include "configurator/shell/configurator_state.h"
#include "configurator/update/program_launcher.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {

// A configurator workspace whose folders have blanks in their names, with the active project
// "Line 4", the firmware of variant 0 in MASTER, and a port list the test sets.
class LauncherFixture : public ::testing::Test {
protected:
    explicit LauncherFixture(int variant = 0) : state_(variantRecord(variant), temp_ / "my app") {
        state_.startUp();
        std::filesystem::create_directories(state_.workspace.projectsDir / "Line 4" / "bin");
        state_.setProject("Line 4");
        writeFile(firmware(), "firmware");
    }

    std::string firmware() const { return (state_.workspace.masterDir / "raz40510.ova").string(); }
    std::string image() const { return (state_.projectDir() / "bin" / "bank.bin").string(); }
    std::filesystem::path appDir() const { return state_.workspace.appDir; }
    std::filesystem::path master(const std::string& name) const {
        return state_.workspace.masterDir / name;
    }

    TempDir temp_;
    ConfiguratorState state_;
    RecordingPrompter prompter_;
    RecordingLauncher launcher_;
    std::vector<std::string> ports_{"ttyUSB0", "ttyUSB1"};
    std::function<std::vector<std::string>()> enumPorts_ = [this] { return ports_; };
};

}  // namespace weaver::testing
