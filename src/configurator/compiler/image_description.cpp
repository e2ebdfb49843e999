#include "configurator/compiler/image_description.h"

#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/variant0_image.h"

namespace weaver {

namespace {

class ImageReader {
public:
    explicit ImageReader(std::span<const std::uint8_t> image) : image_(image) {}
    std::uint32_t byte(std::size_t offset) const { return image_[offset]; }
    std::uint32_t halfWord(std::size_t offset) const {
        return image_[offset] | (image_[offset + 1] << 8);
    }
    std::uint32_t word(std::size_t offset) const {
        return halfWord(offset) | (halfWord(offset + 2) << 16);
    }

private:
    std::span<const std::uint8_t> image_;
};

std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string flagNames(std::uint32_t flags,
                      const std::vector<std::pair<std::uint32_t, const char*>>& names) {
    std::string text;
    for (const auto& [bit, name] : names) {
        if (!(flags & bit)) continue;
        if (!text.empty()) text += ", ";
        text += name;
        flags &= ~bit;
    }
    if (flags != 0) text += (text.empty() ? "" : ", ") + std::string("unknown ") + hex(flags, 2);
    return text.empty() ? "none" : text;
}

struct Table {
    const char* title;
    GeneralSettings::Word count;
    GeneralSettings::Word address;
    std::size_t recordSize;
    void (*describe)(std::ostringstream& out, const ImageReader& image, std::size_t at);
};

void describeRxFrame(std::ostringstream& out, const ImageReader& image, std::size_t at) {
    const std::uint32_t id = image.word(at);
    // A receive identifier carries no priority: its top byte is the data page.
    out << "id " << hex(id, 8) << " (data page " << (id >> 24) << ", PGN " << ((id >> 8) & 0xFFFF)
        << ", source address " << (id & 0xFF) << "), start byte " << image.halfWord(at + 4)
        << ", length " << image.halfWord(at + 6) << ", data offset " << image.halfWord(at + 10)
        << ", flags: "
        << flagNames(image.byte(at + 12), {{kRxFlagTransportProtocol, "transport protocol"},
                                           {kRxFlagCancelData, "cancel data"}});
}

void describeTxFrame(std::ostringstream& out, const ImageReader& image, std::size_t at) {
    const std::uint32_t id = image.word(at);
    out << "id " << hex(id, 8) << " (priority " << ((id >> 26) & 7) << ", data page "
        << ((id >> 24) & 1) << ", PGN " << ((id >> 8) & 0xFFFF) << ", source address "
        << (id & 0xFF) << "), length " << image.halfWord(at + 6) << ", send timer "
        << image.halfWord(at + 8) << ", data offset " << image.halfWord(at + 10) << ", flags: "
        << flagNames(image.byte(at + 12),
                     {{kTxFlagOnDataChange, "on data change"}, {kTxFlagTimer, "timer"}});
}

void describeRxMap(std::ostringstream& out, const ImageReader& image, std::size_t at) {
    out << "Modbus register " << image.halfWord(at) << ", high byte " << image.halfWord(at + 2)
        << ", low byte " << image.halfWord(at + 4) << ", data offset " << image.halfWord(at + 6);
}

void describeTxMap(std::ostringstream& out, const ImageReader& image, std::size_t at) {
    out << "Modbus register " << image.halfWord(at) << ", high byte " << image.halfWord(at + 2)
        << ", low byte " << image.halfWord(at + 4) << ", data offset " << image.halfWord(at + 6)
        << ", send on write " << image.byte(at + 8) << ", frame " << image.byte(at + 9);
}

}  // namespace

std::string DescribeVariant0Image(std::span<const std::uint8_t> image) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    if (image.size() < kHeaderSize) {
        out << "Too short for the " << kHeaderSize << "-byte header.\n";
        return out.str();
    }
    const ImageReader reader(image);
    const auto word = [&reader](GeneralSettings::Word position) {
        return reader.word(4 * position);
    };

    using W = GeneralSettings;
    const std::pair<const char*, W::Word> fields[] = {
        {"J1939BitRate", W::J1939BitRate},       {"J1939BitRateCopy", W::J1939BitRateCopy},
        {"ModbusBaudRate", W::ModbusBaudRate},   {"ModbusParity", W::ModbusParity},
        {"ModbusDeviceId", W::ModbusDeviceId},   {"J1939DataTimeout", W::J1939DataTimeout},
        {"TimeoutRegister", W::TimeoutRegister}, {"RtrPriDestRegister", W::RtrPriDestRegister},
        {"RtrPgn1Register", W::RtrPgn1Register}, {"RtrPgn2Register", W::RtrPgn2Register},
        {"RtrSaRegister", W::RtrSaRegister},     {"RxFrameCount", W::RxFrameCount},
        {"TxFrameCount", W::TxFrameCount},       {"RxMapCount", W::RxMapCount},
        {"TxMapCount", W::TxMapCount},
    };
    out << "Header:\n";
    for (const auto& [name, position] : fields)
        out << "  " << name << " " << word(position) << "\n";
    out << "  J1939Options " << hex(word(W::J1939Options), 8) << " ("
        << flagNames(word(W::J1939Options),
                     {{W::PeerToPeer, "peer to peer"}, {W::RemoteRequest, "remote request"}})
        << ")\n";
    const std::pair<const char*, W::Word> addresses[] = {
        {"RxFrameTableAddress", W::RxFrameTableAddress},
        {"TxFrameTableAddress", W::TxFrameTableAddress},
        {"RxMapTableAddress", W::RxMapTableAddress},
        {"TxMapTableAddress", W::TxMapTableAddress},
    };
    for (const auto& [name, position] : addresses) {
        const std::uint32_t address = word(position);
        out << "  " << name << " " << hex(address, 5);
        if (address >= ImageBaseAddress)
            out << " (image offset " << address - ImageBaseAddress << ")";
        out << "\n";
    }
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kHeaderChecksumOffset; ++i) sum += image[i];
    const std::uint32_t stored = reader.word(kHeaderChecksumOffset);
    out << "  HeaderChecksum " << stored;
    if (stored == sum)
        out << " (correct)\n";
    else
        out << " (WRONG: the header's bytes add up to " << sum << ")\n";

    const Table tables[] = {
        {"Receive frames", W::RxFrameCount, W::RxFrameTableAddress, kFrameRecordSize,
         describeRxFrame},
        {"Transmit frames", W::TxFrameCount, W::TxFrameTableAddress, kFrameRecordSize,
         describeTxFrame},
        {"Receive mappings", W::RxMapCount, W::RxMapTableAddress, kMapRecordSize, describeRxMap},
        {"Transmit mappings", W::TxMapCount, W::TxMapTableAddress, kMapRecordSize, describeTxMap},
    };
    for (const Table& table : tables) {
        const std::uint64_t count = word(table.count);
        const std::uint32_t address = word(table.address);
        out << table.title << " (" << count << "):\n";
        const std::uint64_t offset =
            address >= ImageBaseAddress ? address - ImageBaseAddress : image.size() + 1;
        if (offset + count * table.recordSize > image.size()) {
            out << "  the table lies outside the image\n";
            continue;
        }
        for (std::uint64_t n = 0; n < count; ++n) {
            out << "  " << n << ": ";
            table.describe(out, reader, static_cast<std::size_t>(offset + n * table.recordSize));
            out << "\n";
        }
    }
    return out.str();
}

}  // namespace weaver
