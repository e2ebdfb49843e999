/*
 * Builds the sentences that explain a failed step, from a file check's result or the worker's
 * failure report. The switches return a specific sentence for each real fault, while the None case
 * breaks out to a general one at the end, so a caller gets a text even when the report names no
 * fault. The small helpers at the top keep quoting, attempt counts and addresses alike in all of
 * them.
 */
#include "bootloader/cause_text.h"

#include <cstdio>

namespace weaver::boot {

namespace {

std::string quoted(const std::string& file) {
    return "\"" + file + "\"";
}

std::string attempts(int count) {
    return std::to_string(count) + (count == 1 ? " attempt" : " attempts");
}

// Pads to six digits: 0x8080 becomes "0x008080". A full 32-bit value needs 11 characters with its
// terminator, which the buffer holds.
std::string address(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", value);
    return text;
}

std::string noValidAnswer(std::string_view what, const TransferWorker::FailureReport& failure) {
    return "no valid answer to " + std::string(what) + " after " + attempts(failure.attempts);
}

}  // namespace

std::string fileRefusedText(std::string_view role, const std::string& file, const FileCheck& check,
                            const MemoryArea& area) {
    const std::string named = std::string(role) + " file " + quoted(file);
    // One less than the area's length: the firmware area of 0x01C000 (114688) bytes gives 114687.
    const std::string limit = std::to_string(largestFileFor(area));
    switch (check.fault) {
        case FileFault::Unreadable: return named + " cannot be read: " + check.systemReason;
        case FileFault::Empty:
            return named + " is empty; the " + std::string(role) + " area takes 1 to " + limit +
                   " bytes";
        case FileFault::TooLarge:
            return named + " is too large: " + std::to_string(check.size) + " bytes; the " +
                   std::string(role) + " area takes at most " + limit + " bytes";
        case FileFault::None: break;
    }
    return named + " cannot be written";
}

std::string writeNotStartedText(std::string_view role, const std::string& file) {
    return "the write of " + std::string(role) + " file " + quoted(file) + " did not start";
}

std::string readBackNotCreatedText(const std::string& file) {
    return "read-back file " + quoted(file) + " cannot be created";
}

std::string transferFailedText(std::string_view role, const std::string& file, bool readBack,
                               const TransferWorker::FailureReport& failure) {
    const std::string operation = readBack ? "the read" : "the write";
    switch (failure.kind) {
        case TransferWorker::Failure::NoValidAnswer:
            return noValidAnswer(operation + " of the block at " + address(failure.address),
                                 failure);
        // The same failure points opposite ways: a read stores into the file, a write takes its
        // bytes from it.
        case TransferWorker::Failure::FileFault:
            return readBack ? "read-back file " + quoted(file) + " cannot be written"
                            : std::string(role) + " file " + quoted(file) + " cannot be read";
        case TransferWorker::Failure::Stopped:
            // The worker moves its address on only after a block has succeeded, so this is the
            // first block not yet transferred.
            return operation + " was stopped at " + address(failure.address);
        case TransferWorker::Failure::None: break;
    }
    return operation + " did not end";
}

std::string firmwareRecordFailedText(const TransferWorker::FailureReport& failure) {
    return noValidAnswer("the firmware record", failure);
}

std::string noAnswerText(std::string_view request) {
    return "no answer from the device to " + std::string(request);
}

}  // namespace weaver::boot
