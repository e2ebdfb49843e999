#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "configurator/compiler/image_buffer.h"

namespace weaver {

// The record from which the 2048-byte header of a variant-0 image is written: 44 words, then
// three arrays that this variant keeps reserved (always zero).
struct GeneralSettings {
    // Word positions; the byte offset in the header is 4 x the position.
    enum Word : std::size_t {
        J1939BitRate = 0,
        J1939BitRateCopy = 1,
        ModbusBaudRate = 2,
        ModbusParity = 3,
        ModbusDeviceId = 5,
        FixedThousand = 7,
        FixedOne = 13,
        FixedTwo = 26,
        Fixed255 = 28,
        J1939DataTimeout = 29,
        TimeoutRegister = 30,
        J1939Options = 31,
        RtrPriDestRegister = 32,
        RtrPgn1Register = 33,
        RtrPgn2Register = 34,
        RtrSaRegister = 35,
        RxFrameCount = 36,
        TxFrameCount = 37,
        RxMapCount = 38,
        TxMapCount = 39,
        RxFrameTableAddress = 40,
        TxFrameTableAddress = 41,
        RxMapTableAddress = 42,
        TxMapTableAddress = 43,
        WordCount = 44,
    };
    static constexpr std::uint32_t PeerToPeer = 1u << 0;     // bit of J1939Options
    static constexpr std::uint32_t RemoteRequest = 1u << 1;  // bit of J1939Options

    std::array<std::uint32_t, WordCount> words{};
    std::array<std::uint8_t, 32> reservedBytes32{};
    std::array<std::uint8_t, 256> reservedBytes256{};
    std::array<std::uint32_t, 256> reservedWords{};

    std::uint32_t& operator[](Word word) { return words[word]; }
    std::uint32_t operator[](Word word) const { return words[word]; }
};

inline constexpr std::size_t kHeaderSize = 2048;
inline constexpr std::size_t kHeaderChecksumOffset = 2044;
inline constexpr std::size_t kFrameRecordSize = 16;
inline constexpr std::size_t kMapRecordSize = 12;
// Receive frames the compiler keeps data offsets for; more stop the compilation.
inline constexpr std::size_t kMaxReceiveFrames = 250;

// Flags byte of a receive-frame record.
inline constexpr std::uint8_t kRxFlagTransportProtocol = 1;
inline constexpr std::uint8_t kRxFlagCancelData = 2;
// Flags byte of a transmit-frame record.
inline constexpr std::uint8_t kTxFlagOnDataChange = 4;
inline constexpr std::uint8_t kTxFlagTimer = 8;

// The variant-0 build: the header with the communication settings, then the receive-frame,
// transmit-frame, receive-mapping and transmit-mapping tables. The steps must run in the order
// of run(): each later step relies on what the earlier ones left. Any step may throw
// CompileError; the buffer's content is then not an image.
class Variant0ImageBuilder {
public:
    Variant0ImageBuilder(const std::filesystem::path& projectDir, ImageBuffer& image)
        : projectDir_(projectDir), image_(image) {}

    // All seven steps in order.
    void run();

    void ResetGeneralSettings();
    void ReadGeneralSettings();
    void CompileReceiveFrames();
    void CompileTransmitFrames();
    void CompileReceiveMappings();
    void CompileTransmitMappings();
    void WriteImageHeader();

    const GeneralSettings& settings() const { return settings_; }

private:
    std::filesystem::path projectDir_;
    ImageBuffer& image_;
    GeneralSettings settings_;
    // DataOffset of each receive frame by FrameNumber, valid below RxFrameCount.
    std::array<std::uint32_t, kMaxReceiveFrames> rxFrameDataOffsets_{};
};

}  // namespace weaver
