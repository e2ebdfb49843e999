/*
 * Keeps two running counts, answers given and commands taken, and derives from them which
 * configured fault is due. Answers are numbered even when they are left unsent, so the numbers in
 * the log stay in step with the device's work.
 */
#include "devsim/fault_injector.h"

namespace weaver::devsim {

// The length is given because of the zero byte: without it the string would end after the first
// character.
const std::string FaultInjector::kNoise("\xFF\x00#?~\r\n", 7);

FaultInjector::FaultInjector(FaultOptions options, EventLog log)
    : options_(options), log_(std::move(log)) {}

FaultInjector::Treatment FaultInjector::nextAnswer() {
    ++answers_;
    const std::string number = "answer " + std::to_string(answers_);
    Treatment treatment;
    if (options_.silent) {
        log_("fault: " + number + " left unsent (silent device)");
        treatment.send = false;
        return treatment;
    }
    // With dropEvery 3, answers 3, 6 and 9 are lost. Dropping comes before corrupting, so an
    // answer due for both is only dropped.
    if (options_.dropEvery != 0 && answers_ % options_.dropEvery == 0) {
        log_("fault: " + number + " left unsent");
        treatment.send = false;
        return treatment;
    }
    if (options_.corruptEvery != 0 && answers_ % options_.corruptEvery == 0) {
        log_("fault: " + number + " corrupted");
        treatment.corrupt = true;
    }
    if (options_.noise) {
        log_("fault: noise before " + number);
        treatment.noise = kNoise;
    }
    return treatment;
}

void FaultInjector::commandTaken() {
    ++commands_;
}

bool FaultInjector::goneOnArrival() {
    if (!gone_ && options_.vanishAfter != 0 && commands_ >= options_.vanishAfter) {
        gone_ = true;
        log_("fault: the device vanished after " + std::to_string(commands_) + " commands");
    }
    return gone_;
}

}  // namespace weaver::devsim
