#include "configurator/compiler/variant0_image.h"

#include <string>

#include "configurator/compiler/compile_error.h"
#include "common/integer_text.h"
#include "configurator/compiler/project_document.h"

namespace weaver {

namespace {

constexpr std::uint32_t kRxFrameTableAddress = ImageBaseAddress + kHeaderSize;
// How the variant-0 device reads the keywords of its tables.
constexpr KeywordRule kTrimmedUpperCase = KeywordRule::TrimmedUpperCase;

// Bit rates by the index that the communication settings store.
constexpr std::array<std::uint32_t, 9> kJ1939BitRates = {10000,  20000,  50000,  100000, 125000,
                                                         250000, 500000, 800000, 1000000};
constexpr std::uint32_t kJ1939BitRateOtherwise = 250000;
constexpr std::array<std::uint32_t, 8> kModbusBaudRates = {1200,  2400,  4800,  9600,
                                                           19200, 38400, 57600, 115200};
constexpr std::uint32_t kModbusBaudRateOtherwise = 9600;

template <std::size_t N>
std::uint32_t byIndex(const std::array<std::uint32_t, N>& table, std::int32_t index,
                      std::uint32_t otherwise) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return otherwise;
    return table[static_cast<std::size_t>(index)];
}

std::uint32_t low8(std::int32_t value) {
    return static_cast<std::uint32_t>(value) & 0xFF;
}
std::uint32_t low16(std::int32_t value) {
    return static_cast<std::uint32_t>(value) & 0xFFFF;
}

}  // namespace

void Variant0ImageBuilder::run() {
    ResetGeneralSettings();
    ReadGeneralSettings();
    CompileReceiveFrames();
    CompileTransmitFrames();
    CompileReceiveMappings();
    CompileTransmitMappings();
    WriteImageHeader();
}

void Variant0ImageBuilder::ResetGeneralSettings() {
    settings_ = GeneralSettings{};
    settings_[GeneralSettings::J1939BitRate] = kJ1939BitRateOtherwise;
    settings_[GeneralSettings::J1939BitRateCopy] = kJ1939BitRateOtherwise;
    settings_[GeneralSettings::ModbusBaudRate] = kModbusBaudRateOtherwise;
    settings_[GeneralSettings::FixedThousand] = 1000;
    settings_[GeneralSettings::FixedOne] = 1;
    settings_[GeneralSettings::FixedTwo] = 2;
    settings_[GeneralSettings::Fixed255] = 255;
    for (auto address : {GeneralSettings::RxFrameTableAddress, GeneralSettings::TxFrameTableAddress,
                         GeneralSettings::RxMapTableAddress, GeneralSettings::TxMapTableAddress}) {
        settings_[address] = kRxFrameTableAddress;
    }
}

void Variant0ImageBuilder::ReadGeneralSettings() {
    const ProjectDocument document(projectDir_, DocumentId::ParGen);
    if (!document.exists()) return;
    // A missing element and a text that is not an integer both give the setting's default.
    const auto integer = [&document](const char* element, std::int32_t fallback) {
        return IntegerTextOr(document.settingText(element).value_or(""), fallback);
    };
    const auto flag = [&document](const char* element) {
        return readsAs(KeywordRule::Exact, document.settingText(element).value_or(""), kFlagOn);
    };
    const auto word = [](std::int32_t value) { return static_cast<std::uint32_t>(value); };

    const std::uint32_t bitRate =
        byIndex(kJ1939BitRates, integer(par_gen::J1939BitRate, 5), kJ1939BitRateOtherwise);
    settings_[GeneralSettings::J1939BitRate] = bitRate;
    settings_[GeneralSettings::J1939BitRateCopy] = bitRate;
    settings_[GeneralSettings::J1939DataTimeout] = word(integer(par_gen::J1939Timeout, 0));
    settings_[GeneralSettings::TimeoutRegister] = word(integer(par_gen::J1939TimeoutRegister, 0));
    std::uint32_t options = 0;
    if (flag(par_gen::J1939PeerToPeer)) options |= GeneralSettings::PeerToPeer;
    if (flag(par_gen::J1939RemoteRequest)) options |= GeneralSettings::RemoteRequest;
    settings_[GeneralSettings::J1939Options] = options;
    settings_[GeneralSettings::RtrPriDestRegister] =
        word(integer(par_gen::J1939RtrPriorityDestination, 0));
    settings_[GeneralSettings::RtrPgn1Register] = word(integer(par_gen::J1939RtrPgn1, 0));
    settings_[GeneralSettings::RtrPgn2Register] = word(integer(par_gen::J1939RtrPgn2, 0));
    settings_[GeneralSettings::RtrSaRegister] = word(integer(par_gen::J1939RtrSourceAddress, 0));
    settings_[GeneralSettings::ModbusBaudRate] = byIndex(
        kModbusBaudRates, integer(par_gen::ModbusSlaveBaudRate, 7), kModbusBaudRateOtherwise);
    settings_[GeneralSettings::ModbusParity] = word(integer(par_gen::ModbusSlaveParity, 0));
    settings_[GeneralSettings::ModbusDeviceId] = word(integer(par_gen::ModbusSlaveDeviceId, 10));
}

void Variant0ImageBuilder::CompileReceiveFrames() {
    settings_[GeneralSettings::RxFrameTableAddress] = kRxFrameTableAddress;
    image_.setLength(kHeaderSize);
    settings_[GeneralSettings::RxFrameCount] = 0;
    std::uint32_t dataOffset = 0;

    const ProjectDocument document(projectDir_, DocumentId::J1939Receive);
    if (!document.exists()) return;
    const std::vector<TableRow> rows = document.rows();
    // The device keeps data offsets for this many frames only; more would map wrong data.
    if (rows.size() > kMaxReceiveFrames) {
        throw CompileError(document.name() + " holds " + std::to_string(rows.size()) +
                               " frames; the device takes at most " +
                               std::to_string(kMaxReceiveFrames) + ".",
                           document.name());
    }
    const bool peerToPeer = settings_[GeneralSettings::J1939Options] & GeneralSettings::PeerToPeer;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const TableRow& row = rows[n];
        rxFrameDataOffsets_[n] = dataOffset;
        settings_[GeneralSettings::RxFrameCount] += 1;

        const std::uint32_t dataPage =
            static_cast<std::uint32_t>(row.integer(receive_frame::DataPage));
        const std::uint32_t pgn = low16(row.integer(receive_frame::Pgn));
        std::uint32_t identifier = (dataPage * 65536 + pgn) * 256;
        if (!peerToPeer) identifier += low8(row.integer(receive_frame::SourceAddress));
        const bool transportProtocol =
            row.reads(receive_frame::TransportProtocol, kTrimmedUpperCase, kTicked);
        std::uint32_t startByte = 0;
        std::uint32_t length = 8;
        if (transportProtocol) {
            startByte = low16(row.integer(receive_frame::StartByte));
            length = low16(row.integer(receive_frame::NumBytes));
        }
        std::uint8_t flags = transportProtocol ? kRxFlagTransportProtocol : 0;
        if (row.reads(receive_frame::CancelData, kTrimmedUpperCase, kTicked))
            flags |= kRxFlagCancelData;

        image_.appendWord(identifier);
        image_.appendHalfWord(startByte);
        image_.appendHalfWord(length);
        image_.appendHalfWord(0);
        image_.appendHalfWord(dataOffset);  // wraps at 65536, as the device reads 16 bits
        image_.appendByte(flags);
        image_.appendZeros(3);
        dataOffset += length;
    }
}

void Variant0ImageBuilder::CompileTransmitFrames() {
    settings_[GeneralSettings::TxFrameTableAddress] = image_.deviceAddress();
    settings_[GeneralSettings::TxFrameCount] = 0;

    const ProjectDocument document(projectDir_, DocumentId::J1939Transmit);
    if (!document.exists()) return;
    std::uint32_t frameNumber = 0;
    for (const TableRow& row : document.rows()) {
        settings_[GeneralSettings::TxFrameCount] += 1;
        const std::uint32_t priority =
            static_cast<std::uint32_t>(row.integer(transmit_frame::Priority));
        const std::uint32_t dataPage = low8(row.integer(transmit_frame::DataPage));
        const std::uint32_t pgn = low16(row.integer(transmit_frame::Pgn));
        const std::uint32_t sourceAddress = low8(row.integer(transmit_frame::SourceAddress));
        const std::uint32_t identifier =
            (((priority * 4 + dataPage) * 65536 + pgn) * 256 + sourceAddress) | 0x80000000u;
        const bool onDataChange = row.reads(transmit_frame::TransmitionType, kTrimmedUpperCase,
                                            transmit_frame::OnDataChange);
        const std::uint32_t sendTimer =
            onDataChange ? 0 : low16(row.integer(transmit_frame::SendTimer));

        image_.appendWord(identifier);
        image_.appendHalfWord(0);
        image_.appendHalfWord(8);
        image_.appendHalfWord(sendTimer);
        image_.appendHalfWord(8 * frameNumber);
        image_.appendByte(onDataChange ? kTxFlagOnDataChange : kTxFlagTimer);
        image_.appendZeros(3);
        ++frameNumber;
    }
}

void Variant0ImageBuilder::CompileReceiveMappings() {
    settings_[GeneralSettings::RxMapTableAddress] = image_.deviceAddress();
    settings_[GeneralSettings::RxMapCount] = 0;

    const ProjectDocument document(projectDir_, DocumentId::DefineJ1939Rec);
    if (!document.exists()) return;
    const std::int64_t frameCount = settings_[GeneralSettings::RxFrameCount];
    for (const TableRow& row : document.rows()) {
        const std::int32_t frame = row.index(register_map::FrameNumber);
        if (frame < 0 || frame >= frameCount) continue;
        settings_[GeneralSettings::RxMapCount] += 1;
        image_.appendHalfWord(static_cast<std::uint32_t>(row.integer(register_map::RegisterIndex)));
        image_.appendHalfWord(static_cast<std::uint32_t>(row.integer(register_map::HighByte)));
        image_.appendHalfWord(static_cast<std::uint32_t>(row.integer(register_map::LowByte)));
        image_.appendHalfWord(rxFrameDataOffsets_[static_cast<std::size_t>(frame)]);
        image_.appendZeros(4);
    }
}

void Variant0ImageBuilder::CompileTransmitMappings() {
    settings_[GeneralSettings::TxMapTableAddress] = image_.deviceAddress();
    settings_[GeneralSettings::TxMapCount] = 0;

    const ProjectDocument document(projectDir_, DocumentId::DefineJ1939Tra);
    if (!document.exists()) return;
    const std::int64_t frameCount = settings_[GeneralSettings::TxFrameCount];
    for (const TableRow& row : document.rows()) {
        const std::int32_t frame = row.index(register_map::FrameNumber);
        if (frame < 0 || frame >= frameCount) continue;
        settings_[GeneralSettings::TxMapCount] += 1;
        image_.appendHalfWord(static_cast<std::uint32_t>(row.integer(register_map::RegisterIndex)));
        image_.appendHalfWord(static_cast<std::uint32_t>(row.integer(register_map::HighByte)));
        image_.appendHalfWord(static_cast<std::uint32_t>(row.integer(register_map::LowByte)));
        image_.appendHalfWord(8 * static_cast<std::uint32_t>(frame));
        image_.appendByte(static_cast<std::uint32_t>(row.integer(register_map::SendOnWrite)));
        image_.appendByte(static_cast<std::uint32_t>(frame));
        image_.appendZeros(2);
    }
}

void Variant0ImageBuilder::WriteImageHeader() {
    const std::size_t tablesEnd = image_.length();
    image_.setLength(0);
    std::uint32_t checksum = 0;
    const auto sumOfBytes = [](std::uint32_t word) {
        return (word & 0xFF) + ((word >> 8) & 0xFF) + ((word >> 16) & 0xFF) + (word >> 24);
    };
    for (std::uint32_t word : settings_.words) {
        image_.appendWord(word);
        checksum += sumOfBytes(word);
    }
    image_.appendZeros(139 * 4);
    for (std::uint8_t byte : settings_.reservedBytes32) {
        image_.appendByte(byte);
        checksum += byte;
    }
    for (std::uint8_t byte : settings_.reservedBytes256) {
        image_.appendByte(byte);
        checksum += byte;
    }
    for (std::uint32_t word : settings_.reservedWords) {
        image_.appendWord(word);
        checksum += sumOfBytes(word);
    }
    image_.appendWord(checksum);
    image_.setLength(tablesEnd);
}

}  // namespace weaver
