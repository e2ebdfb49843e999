#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fake_serial_link.h"

namespace weaver::usb::testing {

// A model of the device behind the USB serial port, for FakeSerialLink. It decodes command lines
// on its own (not with the updater's codec) so that tests check the updater against the wire
// format, not against itself.
class FakeBootLoader {
public:
    static constexpr std::size_t kMemorySize = 512 * 1024;

    std::vector<std::uint8_t> programMemory = std::vector<std::uint8_t>(kMemorySize, 0xFF);
    std::vector<std::uint8_t> externalMemory = std::vector<std::uint8_t>(0x20000, 0xFF);
    std::vector<std::string> commands;  // every line received, without its CR
    bool inBootLoader = false;
    int resets = 0;
    // Return true to leave the answer to this command unsent.
    std::function<bool(const std::string& command)> dropAnswer;
    // Program memory bytes that keep their value whatever is written (a faulty cell).
    std::set<std::uint32_t> stuckAddresses;

    explicit FakeBootLoader(weaver::testing::FakeSerialLink& link) {
        link.onWrite = [this](const std::string& bytes, weaver::testing::FakeSerialLink& to) {
            receive(bytes, to);
        };
    }

    void setProtectionCode(std::uint32_t code) {
        for (int i = 0; i < 4; ++i)
            programMemory[0x078000 + i] = static_cast<std::uint8_t>(code >> (24 - 8 * i));
    }

    std::vector<std::string> commandsWithCode(const std::string& code) const {
        std::vector<std::string> found;
        for (const std::string& c : commands) {
            if (c.size() >= 14 && c.substr(8, 2) == code) found.push_back(c);
        }
        return found;
    }

private:
    static std::uint32_t hex(const std::string& text, std::size_t at, std::size_t digits) {
        return static_cast<std::uint32_t>(std::stoul(text.substr(at, digits), nullptr, 16));
    }

    static std::string hexByte(std::uint8_t byte) {
        static const char digits[] = "0123456789ABCDEF";
        return {digits[byte >> 4], digits[byte & 0xF]};
    }

    void answer(const std::string& command, const std::string& text,
                weaver::testing::FakeSerialLink& link) {
        if (dropAnswer && dropAnswer(command)) return;
        link.deliver(text);
    }

    void receive(const std::string& bytes, weaver::testing::FakeSerialLink& link) {
        if (bytes.empty() || bytes.back() != '\r') return;
        const std::string line = bytes.substr(0, bytes.size() - 1);
        commands.push_back(line);
        if (line == "GO_TO_BOOTO") {
            inBootLoader = true;
            return;
        }
        if (!inBootLoader || line.size() < 14) return;
        const std::uint32_t type = hex(line, 0, 2);
        const std::uint32_t address = hex(line, 2, 6);
        const std::uint32_t code = hex(line, 8, 2);
        const std::uint32_t count = hex(line, 10, 4);
        std::vector<std::uint8_t>& memory = type == 1 ? externalMemory : programMemory;
        switch (code) {
            case 0x02:
            case 0x0B: {
                if (line.size() != 16 + 2 * count) return;
                std::uint8_t checksum = 0;
                std::vector<std::uint8_t> data;
                for (std::uint32_t i = 0; i < count; ++i) {
                    data.push_back(static_cast<std::uint8_t>(hex(line, 14 + 2 * i, 2)));
                    checksum ^= data.back();
                }
                if (hex(line, 14 + 2 * count, 2) != checksum) return;
                for (std::uint32_t i = 0; i < count; ++i) {
                    if (type == 0 && stuckAddresses.count(address + i)) continue;
                    memory.at(address + i) = data[i];
                }
                answer(line, "O.K.\r", link);
                return;
            }
            case 0x03: {
                std::string text;
                std::uint8_t checksum = 0;
                for (std::uint32_t i = 0; i < count; ++i) {
                    text += hexByte(memory.at(address + i));
                    checksum ^= memory.at(address + i);
                }
                answer(line, text + hexByte(checksum), link);
                return;
            }
            case 0x04:
                std::fill(externalMemory.begin(), externalMemory.end(), 0xFF);
                answer(line, "O.K.\r", link);
                return;
            case 0x41:
                ++resets;
                inBootLoader = false;
                return;
        }
    }
};

// A FakeBootLoader::dropAnswer that answers everything, but holds the answer to the command at
// `address` (6 hex digits) until `released` is set (at most 10 s): a test can then act while an
// operation is surely under way. Runs on the worker's thread.
inline std::function<bool(const std::string&)> holdAnswerAt(std::string address,
                                                            const std::atomic<bool>& released) {
    return [address = std::move(address), &released](const std::string& command) {
        if (command.size() < 8 || command.substr(2, 6) != address) return false;
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!released.load() && std::chrono::steady_clock::now() < guard)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    };
}

}  // namespace weaver::usb::testing
