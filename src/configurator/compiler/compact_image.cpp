/*
 * Packs a project's receive frames and communication settings into one byte image, and decodes
 * such an image back to text. The builder writes two offset words and the frame records, and goes
 * on to the settings, delete mask and identifiers only when the settings document exists. The
 * describer works out the frame count from the second offset word and finds the later parts from
 * it, so a change to the order or size of a part has to be made on both sides. Both use the same
 * record layouts.
 */
#include "configurator/compiler/compact_image.h"

#include <sstream>
#include <vector>

#include "configurator/compiler/board_receive_frames.h"
#include "configurator/compiler/field_values.h"
#include "configurator/compiler/project_document.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

namespace {

constexpr std::size_t kFramesOffset = 8;

// Members are 32 bits wide whatever their width in the image, which the layout below decides. The
// last two are not read from the document: the builder fills them in from the frames.
struct CompactSettings {
    std::uint32_t bitRateIndex = 0;  // "BaudRateCAN" + 1
    std::uint32_t dataTimeout = 0;   // seconds
    std::uint32_t peerToPeer = 0;
    std::uint32_t filterFeca = 0;
    std::uint32_t fecaTimeout = 0;
    std::uint32_t ip1 = 0, ip2 = 0, ip3 = 0, ip4 = 0;
    std::uint32_t subnetMask1 = 0, subnetMask2 = 0, subnetMask3 = 0, subnetMask4 = 0;
    std::uint32_t port = 0;
    std::uint32_t protocol = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t dataBytes = 0;
};

// Offset and width of each setting. The fields fill the record without gaps, the last one ending
// at 19 + 2 = 21 bytes, so widening one moves those after it and changes kCompactSettingsSize.
const RecordLayout<CompactSettings>& settingsLayout() {
    using S = CompactSettings;
    static const RecordLayout<S> layout{kCompactSettingsSize,
                                        {
                                            {"BaudRateCAN+1", 0, 1, &S::bitRateIndex},
                                            {"TimeOut_Data", 1, 1, &S::dataTimeout},
                                            {"Peer_to_Peer", 2, 1, &S::peerToPeer},
                                            {"Filter_FECA", 3, 1, &S::filterFeca},
                                            {"TimeOut_FECA", 4, 2, &S::fecaTimeout},
                                            {"IP1", 6, 1, &S::ip1},
                                            {"IP2", 7, 1, &S::ip2},
                                            {"IP3", 8, 1, &S::ip3},
                                            {"IP4", 9, 1, &S::ip4},
                                            {"SN1", 10, 1, &S::subnetMask1},
                                            {"SN2", 11, 1, &S::subnetMask2},
                                            {"SN3", 12, 1, &S::subnetMask3},
                                            {"SN4", 13, 1, &S::subnetMask4},
                                            {"PORT", 14, 2, &S::port},
                                            {"Protocol", 16, 1, &S::protocol},
                                            {"FrameCount", 17, 2, &S::frameCount},
                                            {"DataBytes", 19, 2, &S::dataBytes},
                                        }};
    return layout;
}

// Every element read here is mandatory: the first one missing or not an integer ends the build
// with a CompileError. No range is checked.
CompactSettings readSettings(const SettingsReader& settings) {
    const auto number = [&settings](const char* element) {
        return word(settings.required(element));
    };
    CompactSettings values;
    // The image counts bit rates from one, so a stored index of 5 becomes 6.
    values.bitRateIndex = number("BaudRateCAN") + 1;
    values.dataTimeout = number("TimeOut_Data");
    values.peerToPeer = number("Peer_to_Peer");
    values.filterFeca = number("Filter_FECA");
    values.fecaTimeout = number("TimeOut_FECA");
    values.ip1 = number("IP1");
    values.ip2 = number("IP2");
    values.ip3 = number("IP3");
    values.ip4 = number("IP4");
    values.subnetMask1 = number("SN1");
    values.subnetMask2 = number("SN2");
    values.subnetMask3 = number("SN3");
    values.subnetMask4 = number("SN4");
    values.port = number("PORT");
    values.protocol = number("Protocol");
    return values;
}

}  // namespace

void BuildVariant9CompactImage(const std::filesystem::path& projectDir, ImageBuffer& image) {
    const std::vector<BoardReceiveFrame> frames =
        readBoardReceiveFrames(projectDir, IdentifierParts::Whole);
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    // Cleared only after the frames have been read, so a fault in them leaves the previous
    // contents alone. A fault in the settings, found later, leaves a partly built image.
    image.setLength(0);
    image.appendWord(kFramesOffset);
    // The settings start right after the last record: with three 11-byte records, at 8 + 33 = 41.
    image.appendWord(
        static_cast<std::uint32_t>(kFramesOffset + kBoardFrameRecordSize * frames.size()));
    std::uint32_t dataBytes = 0;
    for (const BoardReceiveFrame& frame : frames) {
        boardFrameRecordLayout().append(image, frame);
        // A frame that is not multi-frame counts as 8 bytes whatever its own dataBytes says: one
        // such frame and a multi-frame one of 20 bytes give 28.
        dataBytes += frame.multiFrame ? frame.dataBytes : 8;
    }
    // The settings offset then equals the image length, which the describer reports as no
    // settings.
    if (!document.exists()) return;
    CompactSettings settings = readSettings(SettingsReader(document));
    settings.frameCount = static_cast<std::uint32_t>(frames.size());
    settings.dataBytes = dataBytes;
    settingsLayout().append(image, settings);
    appendDeleteMask(image, frames);
    // Only the value 1 turns peer-to-peer on for the sorting; any other number counts as off.
    for (const std::uint32_t identifier : sortedIdentifiers(frames, settings.peerToPeer == 1)) {
        image.appendWord(identifier);
    }
}

std::string DescribeCompactImage(std::span<const std::uint8_t> image) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    if (image.size() < kFramesOffset) {
        out << "Too short for the offsets of its parts.\n";
        return out.str();
    }
    const std::uint32_t settingsAt = readLittleEndian(image, 4, 4);
    // The lower bound keeps the subtraction from wrapping below zero, and the remainder test
    // demands whole records: 41 gives three frames, 42 is refused.
    if (settingsAt < kFramesOffset || settingsAt > image.size() ||
        (settingsAt - kFramesOffset) % kBoardFrameRecordSize != 0) {
        out << "Cannot decode: the settings offset " << settingsAt << " lies outside the image.\n";
        return out.str();
    }
    const std::size_t count = (settingsAt - kFramesOffset) / kBoardFrameRecordSize;
    out << "Receive frames (" << count << "):\n";
    for (std::size_t n = 0; n < count; ++n) {
        out << "  " << n << ": ";
        boardFrameRecordLayout().describe(
            out, boardFrameRecordLayout().read(image, kFramesOffset + n * kBoardFrameRecordSize),
            ", ");
        out << "\n";
    }
    if (settingsAt == image.size()) {
        out << "No settings.\n";
        return out.str();
    }
    const std::size_t identifiersAt = settingsAt + kCompactSettingsSize + kBoardDeleteMaskSize;
    // One test covers the settings, the mask and one identifier word per frame, so the reads below
    // need no checks of their own.
    if (identifiersAt + 4 * count > image.size()) {
        out << "The settings are cut short.\n";
        return out.str();
    }
    out << "Settings:\n  ";
    settingsLayout().describe(out, settingsLayout().read(image, settingsAt), "\n  ");
    out << "\nDeleted frames:";
    // The second bound keeps the index inside the mask when the image claims more frames than the
    // mask has bits. Frame 10 is bit 2 of mask byte 1.
    for (std::size_t k = 0; k < count && k < 8 * kBoardDeleteMaskSize; ++k) {
        if (image[settingsAt + kCompactSettingsSize + k / 8] >> (k % 8) & 1) out << " " << k;
    }
    out << "\nIdentifiers:";
    for (std::size_t n = 0; n < count; ++n) {
        showHex(out, "", readLittleEndian(image, identifiersAt + 4 * n, 4));
    }
    out << "\n";
    return out.str();
}

}  // namespace weaver
