/*
 * Runs real programs through BlockingProgramLauncher to check what the user's windows do during
 * the wait, how the wait ends, and how launchUpdater reports a failed start. The started hook
 * gives the tests the process id, which they need to clean up a program that outlives the wait.
 */
#include "configurator/update/program_launcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "tests/support/recording_prompter.h"

namespace weaver::testing {
namespace {

TEST(BlockingProgramLauncher, WindowsKeepRunningButTakeNoInputWhileTheUpdaterRuns) {
    QWidget window;
    auto* button = new QPushButton("Update", &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();

    bool timerRan = false;
    Qt::CursorShape cursorDuringWait = Qt::ArrowCursor;
    // Fires 100 ms into a program of 500 ms, so it can run before launch returns only if the wait
    // processes events. All the input it makes must be swallowed, the closing of the window
    // included.
    QTimer::singleShot(100, [&] {
        timerRan = true;
        if (const QCursor* cursor = QApplication::overrideCursor())
            cursorDuringWait = cursor->shape();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        window.close();
    });
    BlockingProgramLauncher launcher;
    pid_t started = -1;
    launcher.setStartedHook([&](pid_t pid) { started = pid; });
    EXPECT_EQ(launcher.launch("/bin/sleep", {"0.5"}).end, ProgramEnd::Ended);

    EXPECT_GT(started, 0);
    EXPECT_TRUE(timerRan) << "events were not processed during the wait";
    EXPECT_EQ(cursorDuringWait, Qt::WaitCursor);
    EXPECT_EQ(clicks, 0) << "input reached a window during the wait";
    EXPECT_TRUE(window.isVisible()) << "a window was closed during the wait";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The same click counts once the wait is over, so the zero above was not due to a button that
    // never reacts.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(BlockingProgramLauncher, TimeOutIsAParameter) {
    BlockingProgramLauncher launcher(200);
    pid_t started = -1;
    launcher.setStartedHook([&](pid_t pid) { started = pid; });
    EXPECT_EQ(launcher.launch("/bin/sleep", {"20"}).end, ProgramEnd::TimedOut);
    // Must hold before the kill, since a pid of -1 would signal every process the user may signal.
    // The launcher leaves the program running at the time-out, so the test ends and reaps it.
    ASSERT_GT(started, 0);
    kill(started, SIGKILL);
    waitpid(started, nullptr, 0);
}

TEST(LaunchUpdater, AProgramThatCannotStartIsNamedInAnErrorBox) {
    BlockingProgramLauncher launcher;
    RecordingPrompter prompter;
    EXPECT_FALSE(
        launchUpdater(launcher, prompter, nullptr, "/nonexistent/CAN_40510_Update", {"x"}));
    EXPECT_EQ(prompter.errors,
              QStringList{"Cannot start /nonexistent/CAN_40510_Update: No such file or directory"});
    // A successful start adds no error box, so the count stays at 1.
    EXPECT_TRUE(launchUpdater(launcher, prompter, nullptr, "/bin/true", {}));
    EXPECT_EQ(prompter.errors.size(), 1);
}

}  // namespace
}  // namespace weaver::testing
