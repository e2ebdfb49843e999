#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/fake_serial_link.h"

namespace weaver::testing {

// A USB-to-CAN adapter with the converter behind it, answering the lines the updater writes to
// a FakeSerialLink. Written from the wire format alone (not from the updater's codec), so the
// tests catch a codec that agrees with itself but not with the device.
class FakeCanDevice {
public:
    static constexpr std::uint32_t kBootId = 0x220559FF;

    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(0x80000, 0xFF);
    std::uint32_t applicationBitRate = 250000;
    std::uint32_t adapterBitRate = 0;
    bool inBoot = false;
    bool silent = false;
    int refuseNextWrites = 0;           // write commands left unacknowledged
    bool forgetProgramWrites = false;   // acknowledge program writes but keep the old contents
    std::string beforeEachAnswer;       // text put ahead of every answer
    bool foreignReportInReads = false;  // a report from another identifier inside each read answer
    std::vector<std::string> lines;     // every line received, CR LF removed
    std::vector<std::string> commands;  // every command text assembled from data frames
    std::vector<std::uint32_t> enterBootRates;  // adapter rate at each enter-boot request

    explicit FakeCanDevice(FakeSerialLink& link) {
        link.onWrite = [this](const std::string& bytes, FakeSerialLink& to) { receive(bytes, to); };
    }

    void put32LittleEndian(std::uint32_t address, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            memory[address + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    std::uint32_t get32LittleEndian(std::uint32_t address) const {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | memory[address + i];
        return value;
    }

    // A report line as the adapter prints it: "PR=", identifier, blank, data field, length.
    static std::string report(std::uint32_t identifier, const std::string& eightCharacters) {
        const auto* b = reinterpret_cast<const unsigned char*>(eightCharacters.data());
        char line[64];
        std::snprintf(line, sizeof line, "PR=%08X %02X%02X%02X%02X%02X%02X%02X%02X 08\r\n",
                      identifier, b[3], b[2], b[1], b[0], b[7], b[6], b[5], b[4]);
        return line;
    }

private:
    void receive(const std::string& bytes, FakeSerialLink& link) {
        if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") {
            lines.push_back("<unterminated>" + bytes);
            return;
        }
        const std::string line = bytes.substr(0, bytes.size() - 2);
        lines.push_back(line);
        if (line.rfind("BAUDRATE_CAN=", 0) == 0) {
            adapterBitRate = static_cast<std::uint32_t>(std::stoul(line.substr(13), nullptr, 16));
        } else if (line.rfind("SEND_PACKET=", 0) == 0 && line.size() == 38) {
            frame(static_cast<std::uint32_t>(std::stoul(line.substr(12, 8), nullptr, 16)),
                  line.substr(20, 16), link);
        }
    }

    // Payload characters b0..b7 from a data field written b3 b2 b1 b0 b7 b6 b5 b4.
    static std::string payloadOf(const std::string& field) {
        static const int order[8] = {6, 4, 2, 0, 14, 12, 10, 8};
        std::string payload;
        for (int position : order) {
            payload += static_cast<char>(std::stoi(field.substr(position, 2), nullptr, 16));
        }
        return payload;
    }

    void frame(std::uint32_t identifier, const std::string& field, FakeSerialLink& link) {
        const std::string payload = payloadOf(field);
        if (identifier == kBootId) {
            enterBootRates.push_back(adapterBitRate);
            if (field == "137B1E90919B5B98" && adapterBitRate == applicationBitRate) inBoot = true;
            return;
        }
        if (!inBoot || adapterBitRate != 1000000) return;
        if (identifier >= 0x22055000 && identifier < 0x220559FE) {
            const std::size_t offset = identifier - 0x22055000;
            if (pending_.size() < offset + 8) pending_.resize(offset + 8, '?');
            pending_.replace(offset, 8, payload);
        } else if (identifier == 0x220559FE) {
            const std::size_t length = std::stoul(payload.substr(0, 3));
            const std::string command = pending_.substr(0, length);
            pending_.clear();
            commands.push_back(command);
            if (!silent) execute(command, link);
        }
    }

    void execute(const std::string& command, FakeSerialLink& link) {
        const std::uint32_t address =
            static_cast<std::uint32_t>(std::stoul(command.substr(2, 6), nullptr, 16));
        const int code = std::stoi(command.substr(8, 2), nullptr, 16);
        const std::size_t count = std::stoul(command.substr(10, 4), nullptr, 16);
        std::string answer = beforeEachAnswer;
        if (code == 0x50) {
            answer += report(kBootId, "BOOT0000") + report(kBootId, "BOOT0000");
        } else if (code == 0x41) {
            inBoot = false;
            return;
        } else if (code == 0x03) {
            for (std::size_t i = 0; i < count; i += 4) {
                if (foreignReportInReads && i == 8) answer += report(0x18FEF100, "ABCDEFGH");
                char digits[9];
                std::snprintf(digits, sizeof digits, "%02X%02X%02X%02X", memory[address + i],
                              memory[address + i + 1], memory[address + i + 2],
                              memory[address + i + 3]);
                answer += report(kBootId, digits);
            }
        } else if (code == 0x02 || code == 0x0B) {
            std::uint8_t check = 0;
            std::vector<std::uint8_t> data;
            for (std::size_t i = 0; i < count; ++i) {
                data.push_back(static_cast<std::uint8_t>(
                    std::stoi(command.substr(14 + 2 * i, 2), nullptr, 16)));
                check ^= data.back();
            }
            if (refuseNextWrites > 0) {
                --refuseNextWrites;
                return;
            }
            if (std::stoi(command.substr(14 + 2 * count, 2), nullptr, 16) != check) return;
            if (!(forgetProgramWrites && code == 0x02)) {
                std::copy(data.begin(), data.end(), memory.begin() + address);
            }
            answer += report(kBootId, "O.K.DONE");
        }
        link.deliver(answer);
    }

    std::string pending_;
};

}  // namespace weaver::testing
