/*
 * Runs an updater from the user-interface thread and turns a failed launch into an error box.
 * launch() blocks its caller but processes events between polls, with input filtered out, so
 * windows still repaint. A program that outlives the time-out stays in outstanding_, which makes
 * the next launch answer Busy until the program has ended. launchEthernetUpdater writes its
 * document first and then goes through launchUpdater, which asks the ProgramLauncher and reports
 * what it answers.
 */
#include "configurator/update/program_launcher.h"

#include <QApplication>
#include <QEvent>

#include "common/app_dir.h"
#include "common/atomic_file.h"
#include "configurator/shell/lang_text.h"

namespace weaver {

namespace {

// Drops every user input event of the application while it exists.
class InputBlocker final : public QObject {
public:
    // A filter on the application object sees events before their receivers do, whichever window
    // they are for. The destructor lifts the block on every way out of the scope.
    InputBlocker() { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::ContextMenu:
            // Returning true ends the delivery. Close is among these because a window closed
            // during the wait could be destroyed while launch() is still on the stack. Paint and
            // timer events take the default branch and are delivered.
            case QEvent::Close: return true;
            default: return false;
        }
    }
};

class WaitCursor {
public:
    // Qt stacks override cursors, so each one set needs exactly one restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// How often a program left running at the time-out is looked at, to reap it once it ended.
constexpr int kReapIntervalMs = 500;

// PosixProgramRunner that tells the hook the process id of what it started.
class ObservedRunner final : public ProgramRunner {
public:
    explicit ObservedRunner(std::function<void(pid_t)> hook) : hook_(std::move(hook)) {}
    std::string start(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) override {
        std::string error = runner_.start(program, arguments);
        // The hook runs inside start(), before the first poll, and is skipped when nothing was
        // started, as there is no process id to pass on then.
        if (error.empty() && hook_) hook_(runner_.pid());
        return error;
    }
    bool running() override { return runner_.running(); }

private:
    PosixProgramRunner runner_;
    std::function<void(pid_t)> hook_;
};

}  // namespace

BlockingProgramLauncher::BlockingProgramLauncher(std::uint32_t timeoutMs) : timeoutMs_(timeoutMs) {
    reaper_.setInterval(kReapIntervalMs);
    // Ticks only after a launch that timed out, and needs the event loop to be running. Once the
    // program has ended, the runner is dropped and the timer stops itself.
    reaper_.callOnTimeout([this] {
        // running() collects the exit status of a program that has ended.
        if (outstanding_ && outstanding_->running()) return;
        outstanding_.reset();
        reaper_.stop();
    });
}

StartProgramResult BlockingProgramLauncher::launch(const std::filesystem::path& program,
                                                   const std::vector<std::string>& arguments) {
    // This check also reaps: if the earlier program ended since the last tick, running() collects
    // it here and the new launch goes ahead.
    if (outstanding_ && outstanding_->running()) {
        return {ProgramEnd::Busy, outstandingProgram_.filename().string()};
    }
    // The wait below processes events, timer ticks included. A tick could find the new program
    // ended and delete outstanding_ while Start_Program still holds a reference to it.
    reaper_.stop();
    const InputBlocker blocker;
    const WaitCursor cursor;
    SystemClock clock;
    outstanding_ = std::make_unique<ObservedRunner>(startedHook_);
    outstandingProgram_ = program;
    const ProgramWait wait{clock, timeoutMs_, [] { QApplication::processEvents(); }};
    StartProgramResult result = Start_Program(*outstanding_, program, arguments, wait);
    // Only a program that timed out needs its runner afterwards. One that ended is already reaped,
    // and one that did not start has no process.
    if (result.end == ProgramEnd::TimedOut) {
        reaper_.start();
    } else {
        outstanding_.reset();
    }
    return result;
}

bool firmwareAvailable(Prompter& prompter, QWidget* parent, const std::filesystem::path& firmware) {
    std::error_code error;
    // With the error code, a path that cannot be examined counts as missing instead of throwing,
    // and so does a folder of that name.
    if (std::filesystem::is_regular_file(firmware, error)) return true;
    // Both values go into a single arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    prompter.error(parent, QString("The firmware file %1 is missing. Put it into the folder %2 "
                                   "and start the update again.")
                               .arg(qtPath(firmware.filename()), qtPath(firmware.parent_path())));
    return false;
}

bool launchUpdater(ProgramLauncher& launcher, Prompter& prompter, QWidget* parent,
                   const std::filesystem::path& program,
                   const std::vector<std::string>& arguments) {
    const StartProgramResult result = launcher.launch(program, arguments);
    if (result.end == ProgramEnd::Busy) {
        prompter.error(parent, QString("%1 is still running the previous update. Start the next "
                                       "update when it has ended.")
                                   .arg(qt(result.error)));
        return false;
    }
    // Ended and TimedOut both count as started. True therefore says nothing about whether the
    // update succeeded.
    if (result.end != ProgramEnd::NotStarted) return true;
    prompter.error(parent, QString("Cannot start %1: %2").arg(qtPath(program), qt(result.error)));
    return false;
}

bool launchEthernetUpdater(ProgramLauncher& launcher, Prompter& prompter, QWidget* parent,
                           const std::filesystem::path& appDir, const std::string& document) {
    const std::filesystem::path file = appDir / "Ethernet_Update.xml";
    if (const std::string error = writeFileAtomically(file, document); !error.empty()) {
        prompter.error(parent, QString("Cannot write %1: %2").arg(qtPath(file), qt(error)));
        return false;
    }
    return launchUpdater(launcher, prompter, parent, programPath(appDir, kEthernetUpdaterProgram),
                         {});
}

}  // namespace weaver
