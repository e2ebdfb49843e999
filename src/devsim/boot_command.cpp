/*
 * Converts boot loader commands between their hexadecimal text and BootCommand. Parsing reads the
 * fixed header first, because its code and count determine how long the whole text must be, and
 * then checks the data against the XOR at the end. A refusal carries a reason and no command; a
 * success carries the command and an empty reason. commandText() writes the same field order that
 * parseCommandText() reads.
 */
#include "devsim/boot_command.h"

#include "devsim/hex_digits.h"

namespace weaver::devsim {

namespace {

// Bytes 12 and 34 (hex) give 26; empty data gives 0.
std::uint8_t xorOf(const std::vector<std::uint8_t>& data) {
    std::uint8_t result = 0;
    for (std::uint8_t byte : data) result ^= byte;
    return result;
}

ParsedCommand refuse(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

std::string commandName(std::uint8_t code) {
    switch (code) {
        case kWriteMemory: return "write";
        case kReadMemory: return "read";
        case kEraseExternalMemory: return "erase external memory";
        case kWriteInternalData: return "write internal data";
        case kLeaveBootLoader: return "leave the boot loader";
        case kIsInBoot: return "is-in-boot query";
        default: return "command " + upperHex(code, 2);
    }
}

}  // namespace

bool carriesData(std::uint8_t code) {
    return code == kWriteMemory || code == kWriteInternalData;
}

// The checks run in a fixed order: header length, header digits, total length, data digits, XOR.
// Each relies on the ones before it, and the first failure decides the reason.
ParsedCommand parseCommandText(std::string_view text) {
    if (text.size() < kCommandHeaderLength) {
        return refuse("command of " + std::to_string(text.size()) +
                      " characters, shorter than its header");
    }
    // Memory type, address, code and count take 2, 6, 2 and 4 characters. The casts below lose
    // nothing, since two digits fit 8 bits and four fit 16.
    const auto memoryType = parseUpperHex(text.substr(0, 2));
    const auto address = parseUpperHex(text.substr(2, 6));
    const auto code = parseUpperHex(text.substr(8, 2));
    const auto count = parseUpperHex(text.substr(10, 4));
    if (!memoryType || !address || !code || !count) {
        return refuse("header \"" + std::string(text.substr(0, kCommandHeaderLength)) +
                      "\" is not upper-case hexadecimal");
    }
    BootCommand command;
    command.memoryType = static_cast<std::uint8_t>(*memoryType);
    command.address = *address;
    command.code = static_cast<std::uint8_t>(*code);
    command.count = static_cast<std::uint16_t>(*count);

    // A write with count 2 needs the header plus 4 data characters and 2 for the XOR; with count 0
    // it still needs the XOR, "00". Other commands end after the header, whatever their count
    // says.
    const std::size_t expected = carriesData(command.code)
                                     ? kCommandHeaderLength + 2 * std::size_t{command.count} + 2
                                     : kCommandHeaderLength;
    // An exact match keeps the fixed offsets below inside the text and rejects trailing
    // characters.
    if (text.size() != expected) {
        return refuse(describe(command) + ": " + std::to_string(text.size()) +
                      " characters where " + std::to_string(expected) + " belong");
    }
    if (!carriesData(command.code)) return {command, {}};

    command.data.reserve(command.count);
    for (std::size_t i = 0; i < command.count; ++i) {
        const auto byte = parseUpperHex(text.substr(kCommandHeaderLength + 2 * i, 2));
        if (!byte)
            return refuse(describe(command) + ": data byte " + std::to_string(i) +
                          " is not upper-case hexadecimal");
        command.data.push_back(static_cast<std::uint8_t>(*byte));
    }
    const auto sentXor = parseUpperHex(text.substr(text.size() - 2));
    if (!sentXor) return refuse(describe(command) + ": XOR field is not upper-case hexadecimal");
    // The XOR covers the data bytes only, not the header.
    if (*sentXor != xorOf(command.data)) {
        return refuse(describe(command) + ": wrong XOR " + upperHex(*sentXor, 2) +
                      ", the data give " + upperHex(xorOf(command.data), 2));
    }
    return {command, {}};
}

// The count field comes from command.count, not from the size of data, so the two must agree for
// parseCommandText() to accept the result.
std::string commandText(const BootCommand& command) {
    std::string text = upperHex(command.memoryType, 2) + upperHex(command.address, 6) +
                       upperHex(command.code, 2) + upperHex(command.count, 4);
    if (carriesData(command.code)) {
        for (std::uint8_t byte : command.data) text += upperHex(byte, 2);
        text += upperHex(xorOf(command.data), 2);
    }
    return text;
}

// Uses header fields only, so parseCommandText() can name a command in a refusal before its data
// are read.
std::string describe(const BootCommand& command) {
    return commandName(command.code) + " " + upperHex(command.memoryType, 2) + ":" +
           upperHex(command.address, 6) + " N=" + std::to_string(command.count);
}

}  // namespace weaver::devsim
