/*
 * Turns the bytes of a serial port into CAN frames and the device's answers back into text.
 * receive() gathers lines, takeLine() applies set-up lines and passes frame lines to sendFrame(),
 * which checks them and calls the device model; reportLines() then lets the fault injector treat
 * the answer. Refused lines go to the log and produce no output, so the sender sees only silence.
 */
#include "devsim/can_adapter_model.h"

#include <algorithm>
#include <array>

#include "devsim/hex_digits.h"

namespace weaver::devsim {

namespace {

constexpr std::string_view kBitRatePrefix = "BAUDRATE_CAN=";
constexpr std::string_view kFramePrefix = "SEND_PACKET=";
constexpr std::string_view kFrameLength = "08";
constexpr std::size_t kIdentifierTableDigits = 512;

constexpr std::array<std::uint32_t, 11> kBitRates = {5000,   10000,  20000,  50000,  62500,  100000,
                                                     125000, 250000, 500000, 800000, 1000000};

// True for an empty text as well, so the length has to be tested separately.
bool isUpperHexText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isUpperHexDigit);
}

std::string shortened(const std::string& line) {
    return line.size() <= 60
               ? line
               : line.substr(0, 60) + "... (" + std::to_string(line.size()) + " characters)";
}

}  // namespace

bool isSupportedBitRate(std::uint32_t bitRate) {
    return std::find(kBitRates.begin(), kBitRates.end(), bitRate) != kBitRates.end();
}

CanAdapterModel::CanAdapterModel(CanDeviceModel& device, FaultInjector& faults, EventLog log)
    : device_(device), faults_(faults), log_(std::move(log)) {}

// A call may bring part of a line or several lines; line_ and lineTooLong_ carry an unfinished one
// over to the next call.
std::string CanAdapterModel::receive(std::string_view bytes) {
    std::string output;
    for (char byte : bytes) {
        if (byte != '\n') {
            // There is room for 599 characters and the CR. Later bytes are dropped and only the
            // flag is kept, so a stream without LF cannot grow the buffer. 599 characters with CR
            // just fit; 600 with CR set the flag.
            if (line_.size() < kLongestLine + 1)
                line_ += byte;
            else
                lineTooLong_ = true;
            continue;
        }
        const std::string line = std::move(line_);
        const bool tooLong = lineTooLong_;
        // A moved-from string has no specified content, so it is cleared before the next line is
        // gathered.
        line_.clear();
        lineTooLong_ = false;
        if (tooLong) {
            log_("adapter: refused a line longer than 599 characters");
        } else if (line.empty() || line.back() != '\r') {
            log_("adapter: refused \"" + shortened(line) + "\": not ended by CR LF");
        } else {
            output += takeLine(line.substr(0, line.size() - 1));
        }
    }
    return output;
}

std::string CanAdapterModel::takeLine(const std::string& line) {
    const std::string_view text(line);
    if (text == "DISABLE BIN MODE" || text == "DISABLE INFO MESSAGE") {
        log_("adapter: " + line);
        return {};
    }
    if (text == "ENABLE CAN RXTX") {
        canEnabled_ = true;
        log_("adapter: " + line + ": frames go on the bus");
        return {};
    }
    if (text.starts_with(kBitRatePrefix)) {
        const std::string_view digits = text.substr(kBitRatePrefix.size());
        // The rate is written in hexadecimal: 000F4240 is 1,000,000 bit/s. A refused line leaves
        // the rate set before in force.
        const auto bitRate = digits.size() == 8 ? parseUpperHex(digits) : std::nullopt;
        if (!bitRate || !isSupportedBitRate(*bitRate)) {
            log_("adapter: refused \"" + line +
                 "\": not 8 upper-case digits of a supported bit rate");
            return {};
        }
        bitRate_ = *bitRate;
        log_("adapter: " + line + ": bus at " + std::to_string(*bitRate) + " bit/s");
        return {};
    }
    if (text.starts_with("MAPPA29=") || text.starts_with("MAPPA11=")) {
        // Both prefixes are 8 characters long. With its 512 digits the line has 520 characters,
        // which stays below kLongestLine. Only the form of the table is checked; it filters no
        // frames here.
        const std::string_view table = text.substr(8);
        if (table.size() != kIdentifierTableDigits || !isUpperHexText(table)) {
            log_("adapter: refused \"" + shortened(line) + "\": not 512 upper-case digits");
            return {};
        }
        log_("adapter: " + shortened(line));
        return {};
    }
    if (text.starts_with(kFramePrefix)) return sendFrame(text.substr(kFramePrefix.size()));
    log_("adapter: refused unknown line \"" + shortened(line) + "\"");
    return {};
}

std::string CanAdapterModel::sendFrame(std::string_view fields) {
    const std::string line = std::string(kFramePrefix) + std::string(fields);
    // 26 characters are 8 for the identifier, 16 for the data field and 2 for the length. Testing
    // the size first also protects substr(), which throws when it starts past the end; for the
    // length digits below, the empty optionals stop the evaluation in time.
    const auto identifier = fields.size() == 26 ? parseUpperHex(fields.substr(0, 8)) : std::nullopt;
    const auto payload = fields.size() == 26 ? parseDataField(fields.substr(8, 16)) : std::nullopt;
    if (!identifier || !payload || fields.substr(24) != kFrameLength) {
        log_("adapter: refused \"" + line +
             "\": not identifier, data field and 08 in upper-case digits");
        return {};
    }
    // The mask keeps the top three bits, which must be exactly 001: 0x22055000 passes, 0x02055000
    // lacks the flag, and 0x62055000 has a bit too many.
    if ((*identifier & 0xE0000000) != kExtendedFrameFlag) {
        log_("adapter: refused \"" + line + "\": identifier without bit 29 or above 29 bits");
        return {};
    }
    // The two set-up lines may come in either order, but a frame sent before both is dropped, not
    // kept for later.
    if (!canEnabled_ || !bitRate_) {
        log_("adapter: \"" + line + "\" not sent: CAN RXTX not enabled or no bit rate set");
        return {};
    }
    return reportLines(device_.receive({*identifier, *payload}, *bitRate_));
}

std::string CanAdapterModel::reportLines(std::vector<CanFrame> answer) {
    // Returning before nextAnswer() means that frames the device leaves unanswered do not ask the
    // injector for a treatment.
    if (answer.empty()) return {};
    const FaultInjector::Treatment treatment = faults_.nextAnswer();
    if (!treatment.send) return {};
    // A damaged identifier is a damage every reader of the answer notices: the frame is no
    // longer from the boot loader.
    if (treatment.corrupt) answer.back().identifier ^= 1;
    // The treatment holds for the answer as a whole: its noise comes once, before the first PR
    // line, however many frames follow.
    std::string lines = treatment.noise;
    for (const CanFrame& frame : answer) {
        lines += "PR=" + upperHex(frame.identifier, 8) + " " + dataField(frame.payload) + "\r\n";
    }
    return lines;
}

}  // namespace weaver::devsim
