/*
 * Plays the converter on the bus in two states, application and boot loader. inBootLoader_ selects
 * both the bit rate it hears and the method that takes a frame. In the boot loader, data frames
 * build up text_ until the end frame hands it to BootLoader::execute(), and the reply is turned
 * into answer frames. Data frames get no answer, so a fault in their order is kept in broken_ and
 * reported at the end frame.
 */
#include "devsim/can_device_model.h"

#include "devsim/hex_digits.h"

namespace weaver::devsim {

namespace {

// The longest text of 321 characters needs (321 + 7) / 8 = 41 frames, so the last index is 40 and
// its identifier 0x22055140.
constexpr std::uint32_t kLastCommandFrameIndex = (CanDeviceModel::kLongestCommandText + 7) / 8 - 1;

std::string frameText(const CanFrame& frame) {
    return upperHex(frame.identifier, 8) + " " + dataField(frame.payload);
}

// Shorter texts are filled up with spaces: "O.K." goes out followed by four of them.
CanFrame answerFrame(std::string_view text) {
    return {kBootServiceId, textPayload(text)};
}

}  // namespace

// The payload of data field 137B1E90919B5B98.
const std::array<std::uint8_t, 8> CanDeviceModel::kEnterBootPayload = {0x90, 0x1E, 0x7B, 0x13,
                                                                       0x98, 0x5B, 0x9B, 0x91};

CanDeviceModel::CanDeviceModel(BootLoader& bootLoader, FaultInjector& faults, EventLog log,
                               std::uint32_t applicationBitRate, bool startInBootLoader)
    : bootLoader_(bootLoader),
      faults_(faults),
      log_(std::move(log)),
      applicationBitRate_(applicationBitRate),
      inBootLoader_(startInBootLoader) {}

std::vector<CanFrame> CanDeviceModel::receive(const CanFrame& frame, std::uint32_t busBitRate) {
    if (faults_.goneOnArrival()) return {};
    const std::string who = inBootLoader_ ? "boot loader" : "application";
    // Entering or leaving the boot loader changes the rate from the next frame on, so the sender
    // has to change its bus rate too or it is not heard.
    if (busBitRate != bitRate()) {
        log_("frame " + frameText(frame) + " at " + std::to_string(busBitRate) +
             " bit/s not heard (the " + who + " listens at " + std::to_string(bitRate()) +
             " bit/s)");
        return {};
    }
    if (!inBootLoader_) {
        takeInApplication(frame);
        return {};
    }
    return takeInBootLoader(frame);
}

void CanDeviceModel::takeInApplication(const CanFrame& frame) {
    // Identifier and payload must both match. The request gets no answer frame, so the sender
    // learns of the restart only by querying the boot loader.
    if (frame.identifier == kBootServiceId && frame.payload == kEnterBootPayload) {
        log_("application: enter-boot request at " + std::to_string(applicationBitRate_) +
             " bit/s: restarting into the boot loader");
        inBootLoader_ = true;
        text_.clear();
        broken_.clear();
        nextFrame_ = 0;
        faults_.commandTaken();
        return;
    }
    log_("application: ignored frame " + frameText(frame));
}

std::vector<CanFrame> CanDeviceModel::takeInBootLoader(const CanFrame& frame) {
    const std::uint32_t offset = frame.identifier - kFirstCommandFrameId;
    // An identifier below the first one wraps to a large offset, which the first comparison
    // excludes. 0x22055010 gives offset 16 and index 2; 0x22055004 is no multiple of 8 and is
    // ignored.
    if (frame.identifier >= kFirstCommandFrameId && offset % 8 == 0 &&
        offset / 8 <= kLastCommandFrameIndex) {
        const std::uint32_t index = offset / 8;
        if (index == 0) {
            if (nextFrame_ != 0) log_("boot loader: unfinished command text dropped for a new one");
            text_.clear();
            // Only the first fault is kept, as it names the cause. After frames 0, 1, 1 the reason
            // is "data frame 1 where frame 2 belonged". Frame 0 always starts afresh, which lets a
            // sender recover without an end frame.
            broken_.clear();
        } else if (index != nextFrame_ && broken_.empty()) {
            broken_ = "data frame " + std::to_string(index) + " where frame " +
                      std::to_string(nextFrame_) + " belonged";
        }
        if (broken_.empty()) text_ += payloadText(frame.payload);
        // Set even when the text is broken, so that it stays above 0 and the end frame reports the
        // real reason instead of a missing text.
        nextFrame_ = index + 1;
        return {};
    }
    if (frame.identifier == kCommandEndFrameId) return runCommandText(frame);
    log_("boot loader: ignored frame " + frameText(frame));
    return {};
}

std::vector<CanFrame> CanDeviceModel::runCommandText(const CanFrame& endFrame) {
    faults_.commandTaken();
    const std::string end = payloadText(endFrame.payload);
    // The collected state is taken over and reset before the checks, so each way out, refusals
    // included, leaves the boot loader ready for a new text.
    const std::string collected = std::move(text_);
    const std::uint32_t frames = nextFrame_;
    const std::string broken = std::move(broken_);
    text_.clear();
    broken_.clear();
    nextFrame_ = 0;

    // payloadText() gives 8 characters, so these positions and substr(3) exist. "01400000" states
    // 14 characters; std::stoul reads base 10 by default, so the leading zero does not make it
    // octal.
    const bool decimalLength = end[0] >= '0' && end[0] <= '9' && end[1] >= '0' && end[1] <= '9' &&
                               end[2] >= '0' && end[2] <= '9';
    if (!decimalLength || end.substr(3) != "00000")
        return refuse("end frame \"" + end + "\" is not NNN00000");
    const std::size_t length = std::stoul(end.substr(0, 3));
    if (frames == 0) return refuse("end frame without a command text");
    if (!broken.empty()) return refuse(broken);
    // The frame count must fit exactly: 14 characters need (14 + 7) / 8 = 2 frames. With the order
    // intact, collected then holds 8 characters per frame and is at least length long, as the
    // substr() calls below need.
    if (length == 0 || length > kLongestCommandText || (length + 7) / 8 != frames) {
        return refuse("end frame states " + std::to_string(length) + " characters after " +
                      std::to_string(frames) + " data frames");
    }
    // For 14 characters in 2 frames the last two must be "00". A length of 16 leaves no filling,
    // and the search finds nothing.
    if (collected.find_first_not_of('0', length) != std::string::npos) {
        return refuse("the last data frame is filled with \"" + collected.substr(length) +
                      "\", not \"0\"");
    }
    const BootReply reply = bootLoader_.execute(std::string_view(collected).substr(0, length));
    log_("boot loader: " + reply.note);
    switch (reply.kind) {
        case BootReply::Kind::Acknowledged: return {answerFrame("O.K.")};
        case BootReply::Kind::InBoot: return {answerFrame("BOOT_LDR"), answerFrame("READY")};
        case BootReply::Kind::Data: {
            std::vector<CanFrame> answer;
            // Reads four bytes per step without a test for a shorter rest, relying on BootLoader
            // to refuse other counts. A read of 64 bytes gives 16 frames.
            for (std::size_t i = 0; i < reply.data.size(); i += 4) {
                std::string fourBytes;
                for (std::size_t j = i; j < i + 4; ++j) fourBytes += upperHex(reply.data[j], 2);
                answer.push_back(answerFrame(fourBytes));
            }
            return answer;
        }
        case BootReply::Kind::Leaving: inBootLoader_ = false; return {};
        case BootReply::Kind::Refused: break;
    }
    return {answerFrame("ERROR")};
}

// For texts that never reach BootLoader. The sender sees the same "ERROR" as for a refused
// command; only the log tells them apart.
std::vector<CanFrame> CanDeviceModel::refuse(const std::string& reason) {
    log_("boot loader: refused: " + reason);
    return {answerFrame("ERROR")};
}

}  // namespace weaver::devsim
