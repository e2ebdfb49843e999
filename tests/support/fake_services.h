#pragma once

#include <string>
#include <vector>

#include "configurator/app/configurator_services.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_launcher.h"

namespace weaver::testing {

// The configurator's services for tests: nothing starts a program, sends a ping or opens a
// dialog. The test keeps its own prompter to read what the windows said.
class FakeServices {
public:
    // A pinger that sends nothing onto the network: its requests cannot be sent, or, with
    // `answers`, every device answers at once.
    class NoPinger final : public Pinger {
    public:
        std::string send(const std::string&) override {
            return answers ? "" : "no network in tests";
        }
        bool answered() override { return answers; }
        bool answers = false;
    };

    // Answers every save dialog with `answer` (cancel while it is empty) and keeps what each
    // dialog would have offered.
    class ScriptedFileChooser final : public FileChooser {
    public:
        struct Dialog {
            std::filesystem::path folder;
            QString fileType;
        };
        std::optional<std::filesystem::path> chooseSaveFile(QWidget*,
                                                            const std::filesystem::path& folder,
                                                            const QString& fileType) override {
            dialogs.push_back({folder, fileType});
            return answer;
        }
        std::optional<std::filesystem::path> answer;
        std::vector<Dialog> dialogs;
    };

    ConfiguratorServices services(Prompter& prompter) { return services(prompter, launcher); }
    // The same with another launcher, such as one that starts stub updaters.
    ConfiguratorServices services(Prompter& prompter, ProgramLauncher& programLauncher) {
        return {prompter, programLauncher, pinger, clock, [this] { return ports; }, fileChooser};
    }

    RecordingLauncher launcher;
    NoPinger pinger;
    FakeClock clock;
    std::vector<std::string> ports{"ttyUSB0"};
    ScriptedFileChooser fileChooser;
};

}  // namespace weaver::testing
