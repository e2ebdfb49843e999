/*
 * Runs the simulator as a child and follows its output through a log file. readMore() moves new
 * bytes from the log into pending_, readLine() moves one complete line from there into lines_, and
 * the constructor, waitForLine() and stop() all build on readLine().
 */
#include "tests/devsim/devsim_process.h"

#include <fstream>
#include <iterator>
#include <thread>

namespace weaver::devsim::testing {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);

}  // namespace

std::string devsimProgram() {
    return WEAVER_DEVSIM_PROGRAM;
}

DevsimProcess::DevsimProcess(const std::vector<std::string>& arguments)
    : log_(folder_ / "devsim.log"),
      process_(devsimProgram(), arguments, {}, log_, folder_ / "devsim.err") {
    if (readLine(Clock::now() + std::chrono::seconds(5))) terminalPath_ = lines_.front();
}

bool DevsimProcess::readMore() {
    // The file is opened afresh on each call and read from logRead_, so an earlier end of file
    // does not stick and no byte is taken twice.
    std::ifstream in(log_, std::ios::binary);
    if (!in || !in.seekg(static_cast<std::streamoff>(logRead_))) return false;
    const std::string more{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    logRead_ += more.size();
    pending_ += more;
    return !more.empty();
}

bool DevsimProcess::readLine(Clock::time_point deadline) {
    while (true) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            lines_.push_back(pending_.substr(0, end));
            pending_.erase(0, end + 1);
            return true;
        }
        // Asked before reading: once the child has ended, its whole output is in the log.
        const bool ended = !process_.running();
        // New data is looked at before the deadline is, so output already in the log is still
        // delivered after time has run out.
        if (readMore()) continue;
        if (ended || Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool DevsimProcess::waitForLine(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // The search starts with the oldest line, so text that was already seen matches at once. The
    // deadline covers the whole call, not each line.
    for (std::size_t checked = 0;; ++checked) {
        if (checked == lines_.size() && !readLine(deadline)) return false;
        if (lines_[checked].find(text) != std::string::npos) return true;
    }
}

int DevsimProcess::stop() {
    const int status = process_.stop().value_or(-1);
    // A deadline of now never sleeps for long but still drains the log; an unfinished last line
    // stays in pending_.
    while (readLine(Clock::now())) {
    }
    return status;
}

int runDevsim(const std::vector<std::string>& arguments, std::string& errorOutput) {
    const weaver::testing::TempDir folder;
    int status = -1;
    {
        weaver::testing::ChildProcess process(devsimProgram(), arguments, {}, folder / "out",
                                              folder / "err");
        status = process.waitForExit(5).value_or(-1);
    }  // one still running is stopped here, before its error output is read
    errorOutput += weaver::testing::readFile(folder / "err");
    return status;
}

}  // namespace weaver::devsim::testing
