/*
 * Tests the wait loop of Start_Program and the runner that starts real processes. The loop is
 * checked with ScriptedRunner and a fake clock, so polls and slept time can be counted exactly
 * without real waiting. PosixProgramRunner is then run with the system clock on small standard
 * programs, with time bounds in place of exact values.
 */
#include "configurator/update/start_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>

#include "tests/support/fake_clock.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

// A program that runs for `polls` polls (forever when negative).
class ScriptedRunner final : public ProgramRunner {
public:
    // A start error that is not empty makes start report failure, whatever the number of polls.
    explicit ScriptedRunner(int polls, std::string startError = {})
        : polls_(polls), startError_(std::move(startError)) {}
    std::string start(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments) override {
        started = program.string();
        startedWith = arguments;
        return startError_;
    }
    // The negative case is tested first, so an endless program never counts down. With 7 the
    // answer is true seven times and false on the eighth call.
    bool running() override { return polls_ < 0 || polls_-- > 0; }

    std::string started;
    std::vector<std::string> startedWith;

private:
    int polls_;
    std::string startError_;
};

TEST(StartProgram, PollsEveryTenMillisecondsUntilTheProgramEnds) {
    testing::FakeClock clock;
    ScriptedRunner runner(7);
    int polls = 0;
    const auto result = Start_Program(runner, "/opt/app/CAN_40510_Update", {"a b", "c"},
                                      {clock, kStartProgramTimeoutMs, [&] { ++polls; }});
    EXPECT_EQ(result.end, ProgramEnd::Ended);
    EXPECT_EQ(runner.started, "/opt/app/CAN_40510_Update");
    EXPECT_EQ(runner.startedWith, (std::vector<std::string>{"a b", "c"}));
    EXPECT_EQ(polls, 7);
    // Seven polls that found the program running, with 10 ms slept for each.
    EXPECT_EQ(clock.totalSlept(), 70u);
}

TEST(StartProgram, GivesUpAtTheTimeOut) {
    testing::FakeClock clock;
    ScriptedRunner forever(-1);
    EXPECT_EQ(Start_Program(forever, "/x", {}, {clock, kStartProgramTimeoutMs, {}}).end,
              ProgramEnd::TimedOut);
    // The default limit is 150 s, spent on the fake clock in steps of 10 ms.
    EXPECT_EQ(clock.totalSlept(), 150000u);
    testing::FakeClock shortClock;
    // The runner can be used again because its negative count does not change.
    EXPECT_EQ(Start_Program(forever, "/x", {}, {shortClock, 500, {}}).end, ProgramEnd::TimedOut);
    EXPECT_EQ(shortClock.totalSlept(), 500u);
}

TEST(StartProgram, ProgramThatCannotStartReturnsAtOnce) {
    testing::FakeClock clock;
    // The runner would run forever if polled, so passing over the start error would show up as a
    // time-out after 1000 ms.
    ScriptedRunner broken(-1, "No such file or directory");
    int polls = 0;
    const auto result = Start_Program(broken, "/x", {}, {clock, 1000, [&] { ++polls; }});
    EXPECT_EQ(result.end, ProgramEnd::NotStarted);
    EXPECT_EQ(result.error, "No such file or directory");
    EXPECT_EQ(polls, 0);
    EXPECT_EQ(clock.totalSlept(), 0u);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(PosixProgramRunner, ReturnsWhenAProgramOfTwoSecondsEnds) {
    SystemClock clock;
    PosixProgramRunner runner;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Start_Program(runner, "/bin/sleep", {"2"}, {clock, kStartProgramTimeoutMs, {}}).end,
              ProgramEnd::Ended);
    // The lower bound lies a little under the two seconds of the program, and the upper one leaves
    // room for a busy machine.
    EXPECT_GE(secondsSince(start), 1.9);
    EXPECT_LT(secondsSince(start), 4.0);
}

TEST(PosixProgramRunner, LeavesAProgramRunningAtTheTimeOut) {
    SystemClock clock;
    PosixProgramRunner runner;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Start_Program(runner, "/bin/sleep", {"30"}, {clock, 300, {}}).end,
              ProgramEnd::TimedOut);
    EXPECT_GE(secondsSince(start), 0.29);
    EXPECT_LT(secondsSince(start), 2.0);
    ASSERT_GT(runner.pid(), 0);
    // Signal 0 delivers nothing and just checks that the process exists. The program is meant to
    // outlive the time-out, so the test has to kill and reap it afterwards.
    EXPECT_EQ(kill(runner.pid(), 0), 0) << "the program was stopped";
    kill(runner.pid(), SIGKILL);
    waitpid(runner.pid(), nullptr, 0);
}

TEST(PosixProgramRunner, MissingProgramIsNotStarted) {
    SystemClock clock;
    PosixProgramRunner runner;
    const auto start = std::chrono::steady_clock::now();
    const auto result = Start_Program(runner, "/nonexistent/CAN_40510_Update", {},
                                      {clock, kStartProgramTimeoutMs, {}});
    EXPECT_EQ(result.end, ProgramEnd::NotStarted);
    EXPECT_EQ(result.error, "No such file or directory");
    // The failure must be known at once, without waiting for the time-out.
    EXPECT_LT(secondsSince(start), 0.5);
}

TEST(PosixProgramRunner, ArgumentsArriveAsGivenWithoutAShell) {
    testing::TempDir folder;
    SystemClock clock;
    PosixProgramRunner runner;
    // After -c and its command, the shell takes the next argument as $0, here the output file, and
    // the rest as "$@". printf repeats its format for each of them, so every argument is written
    // with a bar behind it.
    const std::string out = (folder / "args").string();
    // The shell here is the program under test's stand-in; the arguments reach it untouched.
    ASSERT_EQ(Start_Program(runner, "/bin/sh",
                            {"-c", "printf '%s|' \"$@\" > \"$0\"", out, "/my dir/bank.bin", "$HOME",
                             "a\"b", ""},
                            {clock, kStartProgramTimeoutMs, {}})
                  .end,
              ProgramEnd::Ended);
    // Four arguments give four bars. The blank, the dollar sign and the quote arrive unchanged,
    // and the empty last argument shows as the second of the two closing bars.
    EXPECT_EQ(testing::readFile(out), "/my dir/bank.bin|$HOME|a\"b||");
}

}  // namespace
}  // namespace weaver
