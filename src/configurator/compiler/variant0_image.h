#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/image_table.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

inline constexpr std::size_t kHeaderSize = 2048;
inline constexpr std::size_t kHeaderChecksumOffset = 2044;
inline constexpr std::size_t kFrameRecordSize = 16;
inline constexpr std::size_t kMapRecordSize = 12;
// Receive frames the compiler keeps data offsets for; more stop the compilation.
inline constexpr std::size_t kMaxReceiveFrames = 250;
// The receive-frame table follows the header at once.
inline constexpr std::uint32_t kRxFrameTableAddress = ImageBaseAddress + kHeaderSize;
inline constexpr std::uint32_t kModbusBaudRateOtherwise = 9600;
// The variant-0 image lies from 0x068000 up to the protection code at 0x078000, and the block
// loops write while the address does not pass start + size: an image of 65536 bytes or more
// would reach the protection code. Variant 4's image lies in the same area.
inline constexpr std::size_t kVariant0DeviceLimit = 0x078000 - 0x068000 - 1;

// Flags byte of a receive-frame record.
inline constexpr std::uint8_t kRxFlagTransportProtocol = 1;
inline constexpr std::uint8_t kRxFlagCancelData = 2;
// Flags byte of a transmit-frame record.
inline constexpr std::uint8_t kTxFlagOnDataChange = 4;
inline constexpr std::uint8_t kTxFlagTimer = 8;

// The 2048-byte header of a variant-0 image, each value as it stands before the project is read.
// Everything the layout does not name (spare words and three reserved arrays) is always zero.
struct GeneralSettings {
    static constexpr std::uint32_t PeerToPeer = 1u << 0;     // bit of j1939Options
    static constexpr std::uint32_t RemoteRequest = 1u << 1;  // bit of j1939Options

    std::uint32_t j1939BitRate = kJ1939BitRateOtherwise;
    std::uint32_t j1939BitRateCopy = kJ1939BitRateOtherwise;
    std::uint32_t modbusBaudRate = kModbusBaudRateOtherwise;
    std::uint32_t modbusParity = 0;
    std::uint32_t modbusDeviceId = 0;
    std::uint32_t fixedThousand = 1000;
    std::uint32_t fixedOne = 1;
    std::uint32_t fixedTwo = 2;
    std::uint32_t fixed255 = 255;
    std::uint32_t j1939DataTimeout = 0;
    std::uint32_t timeoutRegister = 0;
    std::uint32_t j1939Options = 0;
    std::uint32_t rtrPriDestRegister = 0;
    std::uint32_t rtrPgn1Register = 0;
    std::uint32_t rtrPgn2Register = 0;
    std::uint32_t rtrSaRegister = 0;
    std::uint32_t rxFrameCount = 0;
    std::uint32_t txFrameCount = 0;
    std::uint32_t rxMapCount = 0;
    std::uint32_t txMapCount = 0;
    std::uint32_t rxFrameTableAddress = kRxFrameTableAddress;
    std::uint32_t txFrameTableAddress = kRxFrameTableAddress;
    std::uint32_t rxMapTableAddress = kRxFrameTableAddress;
    std::uint32_t txMapTableAddress = kRxFrameTableAddress;
};

struct ReceiveFrameRecord {
    std::uint32_t identifier = 0;
    std::uint32_t startByte = 0;
    std::uint32_t length = 0;
    std::uint32_t dataOffset = 0;  // wraps at 65536, as the device reads 16 bits
    std::uint32_t flags = 0;
};

struct TransmitFrameRecord {
    std::uint32_t identifier = 0;
    std::uint32_t startByte = 0;
    std::uint32_t length = 0;
    std::uint32_t sendTimer = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t flags = 0;
};

// A receive mapping leaves sendOnWrite and frame at zero, outside its layout.
struct MapRecord {
    std::uint32_t registerIndex = 0;
    std::uint32_t highByte = 0;
    std::uint32_t lowByte = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t sendOnWrite = 0;
    std::uint32_t frame = 0;
};

const RecordLayout<GeneralSettings>& variant0HeaderLayout();
const RecordLayout<ReceiveFrameRecord>& receiveFrameLayout();
const RecordLayout<TransmitFrameRecord>& transmitFrameLayout();
const RecordLayout<MapRecord>& receiveMapLayout();
const RecordLayout<MapRecord>& transmitMapLayout();

// The state of one variant-0 build: the header, where the image goes, and what the tables
// hand on to the tables after them.
struct Variant0Build {
    using Header = GeneralSettings;

    Variant0Build(const std::filesystem::path& dir, ImageBuffer& buffer)
        : projectDir(dir), image(buffer) {}

    std::filesystem::path projectDir;
    ImageBuffer& image;
    GeneralSettings header;
    // DataOffset of each receive frame by FrameNumber, valid below header.rxFrameCount.
    std::array<std::uint32_t, kMaxReceiveFrames> rxFrameDataOffsets{};
    std::uint32_t rxDataOffset = 0;  // of the next receive frame
    // The data bytes that mapping rows may name in each receive frame (see frameDataBytes).
    std::array<std::optional<std::int32_t>, kMaxReceiveFrames> rxFrameDataBytes{};
};

// The four tables in the order the image holds them.
const ImageTable<Variant0Build, ReceiveFrameRecord>& receiveFrameTable();
const ImageTable<Variant0Build, TransmitFrameRecord>& transmitFrameTable();
const ImageTable<Variant0Build, MapRecord>& receiveMapTable();
const ImageTable<Variant0Build, MapRecord>& transmitMapTable();

// The variant-0 build: the header with the communication settings, then the receive-frame,
// transmit-frame, receive-mapping and transmit-mapping tables. The steps run in this order, each
// relying on what the earlier ones left. Any step may throw CompileError; the buffer's content
// is then not an image.
void BuildVariant0Image(const std::filesystem::path& projectDir, ImageBuffer& image);

}  // namespace weaver
