#include "configurator/update/program_launcher.h"

#include <QApplication>
#include <QEvent>

#include "configurator/shell/lang_text.h"

namespace weaver {

namespace {

// Drops every user input event of the application while it exists.
class InputBlocker final : public QObject {
public:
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
            case QEvent::Close: return true;
            default: return false;
        }
    }
};

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// PosixProgramRunner that tells the hook the process id of what it started.
class ObservedRunner final : public ProgramRunner {
public:
    explicit ObservedRunner(const std::function<void(pid_t)>& hook) : hook_(hook) {}
    std::string start(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) override {
        std::string error = runner_.start(program, arguments);
        if (error.empty() && hook_) hook_(runner_.pid());
        return error;
    }
    bool running() override { return runner_.running(); }

private:
    PosixProgramRunner runner_;
    const std::function<void(pid_t)>& hook_;
};

}  // namespace

StartProgramResult BlockingProgramLauncher::launch(const std::filesystem::path& program,
                                                   const std::vector<std::string>& arguments) {
    const InputBlocker blocker;
    const WaitCursor cursor;
    SystemClock clock;
    ObservedRunner runner(startedHook_);
    const ProgramWait wait{clock, timeoutMs_, [] { QApplication::processEvents(); }};
    return Start_Program(runner, program, arguments, wait);
}

bool launchUpdater(ProgramLauncher& launcher, Prompter& prompter, QWidget* parent,
                   const std::filesystem::path& program,
                   const std::vector<std::string>& arguments) {
    const StartProgramResult result = launcher.launch(program, arguments);
    if (result.end != ProgramEnd::NotStarted) return true;
    prompter.error(parent, QString("Cannot start %1: %2").arg(qtPath(program), qt(result.error)));
    return false;
}

}  // namespace weaver
