/*
 * Turns the simulator's command line into a DevsimOptions, a wish for help or an error text. The
 * help flags are looked for in the whole list first, then the first argument picks the port kind,
 * and one loop walks the remaining options. An option's value is fetched by advancing the loop's
 * own index, so the small lambdas and the loop share that state. Parsing ends at the first
 * problem, and the settings gathered up to then are dropped.
 */
#include "devsim/devsim_options.h"

#include <charconv>

#include "devsim/can_adapter_model.h"

namespace weaver::devsim {

namespace {

// from_chars accepts neither leading blanks nor a sign here and reports a value beyond 32 bits as
// an error. The check of the end pointer refuses trailing text, so "12x" gives nothing, just as
// "0" does.
std::optional<std::uint32_t> positiveNumber(const std::string& text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value == 0) return std::nullopt;
    return value;
}

// The prefix has to go first, because from_chars does not accept it in base 16. "0x00040510"
// leaves eight digits and passes; nine digits are refused even when the first is a zero. Digits of
// either case are taken.
std::optional<std::uint32_t> hexadecimal32(std::string text) {
    if (text.starts_with("0x") || text.starts_with("0X")) text.erase(0, 2);
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

ParsedOptions failure(std::string message) {
    return {std::nullopt, false, std::move(message)};
}

}  // namespace

ParsedOptions parseDevsimOptions(const std::vector<std::string>& arguments) {
    // Help wins wherever it stands, even behind a wrong option or in the place of an option's
    // value.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") return {std::nullopt, true, {}};
    }
    if (arguments.empty()) return failure("say which port to simulate: usb or can");
    DevsimOptions options;
    if (arguments[0] == "usb")
        options.port = SimulatedPort::Usb;
    else if (arguments[0] == "can")
        options.port = SimulatedPort::Can;
    else
        return failure("unknown port kind \"" + arguments[0] + "\": usb or can");

    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Advances the loop index onto the value, so that the next round starts behind it.
        // Whatever follows is taken as the value, even text that begins with dashes.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        // Returns the error text, empty on success, and leaves the target untouched on failure.
        // Zero is refused although it means "never" in FaultOptions: leaving the option out says
        // that.
        const auto count = [&](unsigned& target) -> std::string {
            const auto text = value();
            const auto number = text ? positiveNumber(*text) : std::nullopt;
            if (!number) return name + " needs a whole number above 0";
            target = *number;
            return {};
        };
        std::string problem;
        if (name == "--memory") {
            const auto path = value();
            if (!path || path->empty())
                problem = "--memory needs a file";
            else
                options.memoryFile = *path;
        } else if (name == "--protection") {
            const auto text = value();
            const auto code = text ? hexadecimal32(*text) : std::nullopt;
            if (!code)
                problem = "--protection needs a hexadecimal 32-bit code such as 0x00040510";
            else
                options.protectionCode = code;
        } else if (name == "--link") {
            const auto path = value();
            if (!path || path->empty())
                problem = "--link needs a path";
            else
                options.link = *path;
        } else if (name == "--bitrate") {
            const auto text = value();
            const auto rate = text ? positiveNumber(*text) : std::nullopt;
            // The port kind is already settled, since it comes from the first argument; a usb port
            // gets this message even when the rate itself is valid.
            if (options.port != SimulatedPort::Can)
                problem = "--bitrate belongs to can";
            else if (!rate || !isSupportedBitRate(*rate)) {
                problem =
                    "--bitrate takes one of 5000 10000 20000 50000 62500 100000 125000 250000 "
                    "500000 800000 1000000";
            } else
                options.applicationBitRate = *rate;
        } else if (name == "--in-boot") {
            options.startInBootLoader = true;
        } else if (name == "--drop-every") {
            problem = count(options.faults.dropEvery);
        } else if (name == "--corrupt-every") {
            problem = count(options.faults.corruptEvery);
        } else if (name == "--noise") {
            options.faults.noise = true;
        } else if (name == "--silent") {
            options.faults.silent = true;
        } else if (name == "--stuck-byte") {
            const auto text = value();
            options.faults.stuckByte = text ? hexadecimal32(*text) : std::nullopt;
            if (!options.faults.stuckByte) problem = "--stuck-byte needs a hexadecimal address";
        } else if (name == "--vanish-after") {
            problem = count(options.faults.vanishAfter);
        } else {
            problem = "unknown option \"" + name + "\"";
        }
        if (!problem.empty()) return failure(problem);
    }
    return {options, false, {}};
}

}  // namespace weaver::devsim
