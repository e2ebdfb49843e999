/*
 * Plays the device on the USB port, either as its application or as its boot loader. receive()
 * collects bytes into a line that survives from one call to the next; each carriage return passes
 * the line to takeLine(), which runs it in the current mode. A boot loader reply is turned into
 * text by answerFor() and then goes through treated(), where the faults are applied. A mode change
 * discards the rest of the chunk.
 */
#include "devsim/usb_device_model.h"

#include "devsim/hex_digits.h"

namespace weaver::devsim {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr std::string_view kEnterBoot = "GO_TO_BOOTO";

// A hexadecimal digit becomes another one, anything else another character: the damage always
// shows (a wrong data digit no longer matches the XOR; a damaged "O.K." is no acknowledgement).
void corrupt(std::string& answer) {
    if (answer.empty()) return;
    char& first = answer.front();
    if (const auto digit = parseUpperHex(std::string_view(&first, 1))) {
        // Flipping the lowest bit keeps it a digit: '0' becomes '1' and the 'E' of "ERROR" becomes
        // 'F'. The 'O' of "O.K." is no digit and becomes 'N' below.
        first = upperHex(*digit ^ 1u, 1).front();
    } else {
        first = static_cast<char>(first ^ 0x01);
    }
}

}  // namespace

UsbDeviceModel::UsbDeviceModel(BootLoader& bootLoader, FaultInjector& faults, EventLog log,
                               bool startInBootLoader)
    : bootLoader_(bootLoader),
      faults_(faults),
      log_(std::move(log)),
      inBootLoader_(startInBootLoader) {}

std::string UsbDeviceModel::receive(std::string_view bytes) {
    std::string output;
    for (char byte : bytes) {
        // Asked for each byte, so with vanishAfter 2 the first byte behind the second command
        // finds the device gone, even within one chunk. Answers collected so far are still
        // returned.
        if (faults_.goneOnArrival()) return output;
        if (byte != kCarriageReturn) {
            // Keeps at most 323 characters, which with the carriage return make 324. Further bytes
            // are dropped but remembered, so the cut line is not executed as a command.
            if (line_.size() + 1 < kLongestLine)
                line_ += byte;
            else
                lineTooLong_ = true;
            continue;
        }
        bool restarted = false;
        output += takeLine(restarted);
        // Counted once the line is dealt with, so the last allowed command still gets its answer.
        // Empty and ignored lines count too.
        faults_.commandTaken();
        if (restarted) break;
    }
    return output;
}

std::string UsbDeviceModel::takeLine(bool& restarted) {
    // The stored line and its flag are reset before anything is decided, so every way out leaves
    // room for the next line.
    const std::string line = std::move(line_);
    const bool tooLong = lineTooLong_;
    line_.clear();
    lineTooLong_ = false;

    if (!inBootLoader_) {
        if (line == kEnterBoot && !tooLong) {
            log_("application: " + line + ": restarting into the boot loader");
            inBootLoader_ = true;
            restarted = true;
        } else {
            log_("application: ignored \"" + line + (tooLong ? "...\"" : "\""));
        }
        return {};
    }
    if (tooLong) {
        log_("boot loader: refused: a line longer than 324 bytes");
        return treated(answerFor({}));
    }
    const BootReply reply = bootLoader_.execute(line);
    log_("boot loader: " + reply.note);
    if (reply.kind == BootReply::Kind::Leaving) {
        inBootLoader_ = false;
        restarted = true;
        // Leaving gives no answer and does not advance the answer count that the faults go by.
        return {};
    }
    return treated(answerFor(reply));
}

std::string UsbDeviceModel::answerFor(const BootReply& reply) const {
    switch (reply.kind) {
        case BootReply::Kind::Acknowledged: return "O.K.\r";
        case BootReply::Kind::Data: {
            std::string answer;
            std::uint8_t check = 0;
            // The check starts at 0 and takes in each byte: 0x12 and 0x34 give "123426".
            for (std::uint8_t byte : reply.data) {
                answer += upperHex(byte, 2);
                check ^= byte;
            }
            return answer + upperHex(check, 2);
        }
        default: return "ERROR\r";
    }
}

std::string UsbDeviceModel::treated(std::string answer) {
    // Asked once per answer, because each call advances the count. Noise goes in front after the
    // damage is done, so corruption hits the answer itself.
    const FaultInjector::Treatment treatment = faults_.nextAnswer();
    if (!treatment.send) return {};
    if (treatment.corrupt) corrupt(answer);
    return treatment.noise + answer;
}

}  // namespace weaver::devsim
