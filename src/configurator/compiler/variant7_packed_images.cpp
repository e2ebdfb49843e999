/*
 * Turns the project's frames, mapping tables and settings into two packed images, and prints such
 * images as text. The data image is filled first, because the program image stores the row counts
 * this yields and the identifiers of the same receive frames. Both are built in full-size buffers
 * preset to 0xFF and copied to the caller's buffers at the end. Without a ParGen document the data
 * image is still built, while the program image stays 0xFF throughout. The describing functions
 * read with the same record layouts that the build writes with.
 */
#include "configurator/compiler/variant7_packed_images.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "configurator/compiler/board_receive_frames.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/field_values.h"
#include "configurator/compiler/project_document.h"
#include "configurator/compiler/record_layout.h"

namespace weaver {

namespace {

// Where the areas of "bank_data.bin" begin; each area ends where the next begins.
constexpr std::size_t kTransmitIdentifiersAt = 5000;
// The distance between two starts sets how many rows fit: 1250 transmit identifiers of 4 bytes
// from 5000, 3750 receive mappings of 8 bytes from 10000, and 5107 transmit mappings of 5 bytes
// from 40000 to the end of the 65535-byte image.
constexpr std::size_t kReceiveMappingsAt = 10000;
constexpr std::size_t kTransmitMappingsAt = 40000;
constexpr std::size_t kReceiveMappingSize = 8;
constexpr std::size_t kTransmitMappingSize = 5;

// Where "bank_pg.bin" keeps its parts.
constexpr std::size_t kRowCountsAt = 15;
// The bitmask has the 41 bytes from 19 to 59, room for 328 frames. It has to end there, because
// the optional settings are written after it from offset 60 and would overwrite the rest.
constexpr std::size_t kDeleteMaskAt = 19;
constexpr std::size_t kMoreSettingsAt = 60;
constexpr std::size_t kIdentifiersAt = 500;

// One RInfoCob row as the image holds it. The row names its frame by number, but the record holds
// that frame's data offset, and the two byte fields are the halves of PosComp.
struct ReceiveMapping {
    std::uint32_t registerIndex = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t highByte = 0;
    std::uint32_t lowByte = 0;
};

// One TInfoCob row in 5 bytes without padding, so record 1 starts at the odd offset 40005. Unlike
// a receive mapping, it keeps the frame number itself.
struct TransmitMapping {
    std::uint32_t registerIndex = 0;
    std::uint32_t frame = 0;  // "NrPdo", from 1
    std::uint32_t position = 0;
    std::uint32_t writeJ1939 = 0;
};

const RecordLayout<ReceiveMapping>& receiveMappingLayout() {
    using M = ReceiveMapping;
    static const RecordLayout<M> layout{kReceiveMappingSize,
                                        {
                                            {"register", 0, 2, &M::registerIndex},
                                            {"data offset", 2, 2, &M::dataOffset},
                                            {"high byte", 4, 2, &M::highByte},
                                            {"low byte", 6, 2, &M::lowByte},
                                        }};
    return layout;
}

const RecordLayout<TransmitMapping>& transmitMappingLayout() {
    using M = TransmitMapping;
    static const RecordLayout<M> layout{kTransmitMappingSize,
                                        {
                                            {"register", 0, 2, &M::registerIndex},
                                            {"frame", 2, 1, &M::frame},
                                            {"position", 3, 1, &M::position},
                                            {"write J1939", 4, 1, &M::writeJ1939},
                                        }};
    return layout;
}

// The settings of "bank_pg.bin" before the row counts: all required.
struct RequiredSettings {
    std::uint32_t bitRateIndex = 0;  // "BaudRateCAN" + 1
    std::uint32_t dataTimeout = 0;
    std::uint32_t registerTimeout = 0;
    std::uint32_t peerToPeer = 0;
    std::uint32_t ip1 = 0, ip2 = 0, ip3 = 0, ip4 = 0;
    std::uint32_t subnetMask1 = 0, subnetMask2 = 0, subnetMask3 = 0, subnetMask4 = 0;
    std::uint32_t port = 0;
    std::uint32_t receiveFrameRows = 0;
    std::uint32_t receiveMappingRows = 0;
};

const RecordLayout<RequiredSettings>& requiredSettingsLayout() {
    using S = RequiredSettings;
    // The fields follow each other without a gap, and the two row counts end at 15 + 4 = 19, where
    // the bitmask begins. A wider field here would have to move everything behind it.
    static const RecordLayout<S> layout{
        kDeleteMaskAt,
        {
            {"BaudRateCAN+1", 0, 1, &S::bitRateIndex},
            {"TimeOut_Data", 1, 1, &S::dataTimeout},
            {"TO_ModReg", 2, 2, &S::registerTimeout},
            {"Peer_to_Peer", 4, 1, &S::peerToPeer},
            {"IP1", 5, 1, &S::ip1},
            {"IP2", 6, 1, &S::ip2},
            {"IP3", 7, 1, &S::ip3},
            {"IP4", 8, 1, &S::ip4},
            {"SN1", 9, 1, &S::subnetMask1},
            {"SN2", 10, 1, &S::subnetMask2},
            {"SN3", 11, 1, &S::subnetMask3},
            {"SN4", 12, 1, &S::subnetMask4},
            {"PORT", 13, 2, &S::port},
            {"ReceiveFrameRows", kRowCountsAt, 2, &S::receiveFrameRows},
            {"ReceiveMappingRows", kRowCountsAt + 2, 2, &S::receiveMappingRows},
        }};
    return layout;
}

// The settings from offset 60 on, each with its default.
struct OptionalSettings {
    // These initial values are also the fallbacks for missing elements: readOptionalSettings hands
    // each member's current value to the lookup, so changing one here changes what such a project
    // gets.
    std::uint32_t filterFeca = 0;
    std::uint32_t fecaTimeout = 50;
    std::uint32_t transmitFrameRows = 0;
    std::uint32_t transmitMappingRows = 0;
    std::uint32_t writeJ1939 = 0;
    std::uint32_t enableSfe = 0;
    std::uint32_t delayFe = 100;
    std::uint32_t gateway1 = 255, gateway2 = 255, gateway3 = 255, gateway4 = 255;
    std::uint32_t enableGateway = 0;
    std::uint32_t enableFun = 0;
    std::uint32_t wmrInRead = 0;
    std::uint32_t remoteRequest = 0;
    std::uint32_t priorityDestination = 0;
    std::uint32_t pgn1 = 0;
    std::uint32_t pgn2 = 0;
    std::uint32_t sourceAddress = 0;
};

// Each optional setting: its element, its place and width, and the member it fills.
struct OptionalField {
    // readOptionalSettings skips the entries with nullptr; buildPackedImages sets their members
    // from the rows it wrote to the data image.
    const char* element;  // nullptr: a row count, not a setting
    Field<OptionalSettings> field;
};

const std::vector<OptionalField>& optionalFields() {
    using S = OptionalSettings;
    static const std::vector<OptionalField> fields = {
        {"Filter_FECA", {"Filter_FECA", 0, 1, &S::filterFeca}},
        {"TimeOut_FECA", {"TimeOut_FECA", 1, 2, &S::fecaTimeout}},
        {nullptr, {"TransmitFrameRows", 3, 2, &S::transmitFrameRows}},
        {nullptr, {"TransmitMappingRows", 5, 2, &S::transmitMappingRows}},
        {"Write_J1939", {"Write_J1939", 7, 1, &S::writeJ1939}},
        {"Enable_SFE", {"Enable_SFE", 8, 1, &S::enableSfe}},
        {"Deley_FE", {"Deley_FE", 9, 2, &S::delayFe}},
        {"GA1", {"GA1", 11, 1, &S::gateway1}},
        {"GA2", {"GA2", 12, 1, &S::gateway2}},
        {"GA3", {"GA3", 13, 1, &S::gateway3}},
        {"GA4", {"GA4", 14, 1, &S::gateway4}},
        {"Enable_GAT", {"Enable_GAT", 15, 1, &S::enableGateway}},
        {"Enable_FUN", {"Enable_FUN", 16, 1, &S::enableFun}},
        {"WMR_in_Read", {"WMR_in_Read", 17, 1, &S::wmrInRead}},
        {"En_Rem_Req", {"En_Rem_Req", 18, 1, &S::remoteRequest}},
        {"Pri_Des", {"Pri_Des", 19, 2, &S::priorityDestination}},
        {"PGN1", {"PGN1", 21, 2, &S::pgn1}},
        {"PGN2", {"PGN2", 23, 2, &S::pgn2}},
        {"SA", {"SA", 25, 2, &S::sourceAddress}},
    };
    return fields;
}

const RecordLayout<OptionalSettings>& optionalSettingsLayout() {
    static const RecordLayout<OptionalSettings> layout = [] {
        // SA at 25 with its 2 bytes ends at 27, so this size has to grow with a field added behind
        // it. The fields are copied from optionalFields, which keeps what is read from ParGen and
        // what is written in step.
        RecordLayout<OptionalSettings> settings{27, {}};
        for (const OptionalField& field : optionalFields()) settings.fields.push_back(field.field);
        return settings;
    }();
    return layout;
}

// Writes the fields of `record` at `at`; the bytes no field covers keep their 0xFF.
template <typename Record>
void writeFields(ImageBuffer& image, std::size_t at, const RecordLayout<Record>& layout,
                 const Record& record) {
    for (const Field<Record>& field : layout.fields) {
        image.writeAt(at + field.offset, field.width, record.*field.source);
    }
}

// The rows of a table document, none when it is missing; more than `maxRows` stops.
std::vector<TableRow> rowsOf(const ProjectDocument& document, std::size_t maxRows,
                             const char* what) {
    if (!document.exists()) return {};
    std::vector<TableRow> rows = document.rows();
    // Exactly maxRows still fits. One more would run into the next area or, for the last area,
    // past the end of the image.
    if (rows.size() > maxRows) {
        throw CompileError(document.name() + " holds " + std::to_string(rows.size()) + " " + what +
                               "; the device takes at most " + std::to_string(maxRows) + ".",
                           document.name());
    }
    return rows;
}

std::uint32_t writeTransmitIdentifiers(const std::filesystem::path& projectDir, ImageBuffer& data) {
    const ProjectDocument document(projectDir, DocumentId::TCobDef);
    const std::vector<TableRow> rows =
        rowsOf(document, (kReceiveMappingsAt - kTransmitIdentifiersAt) / 4, "frames");
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const TableRow& row = rows[n];
        // The parts are added at bits 26, 24, 8 and 0, so each has to fit its own width or it
        // would carry into the next one. Priority 6, DP 0, PGN 65226 and ID_DEV 33 give 0x18000000
        // + 0xFECA00 + 0x21 = 0x18FECA21.
        const std::uint32_t identifier =
            word(row.integer("Priority")) * (1u << 26) + word(row.integer("DP")) * (1u << 24) +
            word(row.integer("PGN")) * 256 + word(row.integer("ID_DEV"));
        data.writeAt(kTransmitIdentifiersAt + 4 * n, 4, identifier);
    }
    return static_cast<std::uint32_t>(rows.size());
}

std::uint32_t writeReceiveMappings(const std::filesystem::path& projectDir,
                                   const std::vector<BoardReceiveFrame>& frames,
                                   ImageBuffer& data) {
    const ProjectDocument document(projectDir, DocumentId::RInfoCob);
    const std::vector<TableRow> rows = rowsOf(
        document, (kTransmitMappingsAt - kReceiveMappingsAt) / kReceiveMappingSize, "mapping rows");
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const TableRow& row = rows[n];
        ReceiveMapping mapping;
        mapping.registerIndex = word(row.integer("Index"));
        const std::int32_t frame = row.integer("NrPdo");
        // NrPdo counts from 1, so 1 names frames[0] and 0 names nothing. Negative numbers are
        // caught before the cast, which would turn them into huge indexes.
        if (frame < 1 || static_cast<std::size_t>(frame) > frames.size()) {
            throw CompileError(
                "Error in " + document.name() + ", row " + std::to_string(row.rowNumber()) +
                    ": the mapping names receive frame " + std::to_string(frame) +
                    ", which does not exist. Open \"Define J1939\" and press OK to renumber "
                    "the mappings.",
                document.name(), row.rowNumber(), "NrPdo");
        }
        mapping.dataOffset = frames[static_cast<std::size_t>(frame - 1)].dataOffset;
        const std::uint32_t position = word(row.integer("PosComp"));
        // PosComp carries two 16-bit values in one number: 196609, which is 0x30001, gives
        // highByte 3 and lowByte 1.
        mapping.highByte = position >> 16;
        mapping.lowByte = position & 0xFFFF;
        receiveMappingLayout().writeAt(data, kReceiveMappingsAt + kReceiveMappingSize * n, mapping);
    }
    return static_cast<std::uint32_t>(rows.size());
}

std::uint32_t writeTransmitMappings(const std::filesystem::path& projectDir, ImageBuffer& data) {
    const ProjectDocument document(projectDir, DocumentId::TInfoCob);
    const std::vector<TableRow> rows = rowsOf(
        document, (kDataImageLength - kTransmitMappingsAt) / kTransmitMappingSize, "mapping rows");
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const TableRow& row = rows[n];
        TransmitMapping mapping;
        mapping.registerIndex = word(row.integer("Index"));
        mapping.frame = word(row.integer("NrPdo"));
        mapping.position = word(row.integer("PosComp"));
        // Write_J1939 is the one attribute of this row that may be missing, and it then counts as
        // 0.
        mapping.writeJ1939 = word(row.integerOr("Write_J1939", 0));
        transmitMappingLayout().writeAt(data, kTransmitMappingsAt + kTransmitMappingSize * n,
                                        mapping);
    }
    return static_cast<std::uint32_t>(rows.size());
}

// The two row counts stay 0 here, since they come from the tables and not from ParGen; the caller
// has to set them before the record is written. A missing element stops the build.
RequiredSettings readRequiredSettings(const SettingsReader& settings) {
    const auto number = [&settings](const char* element) {
        return word(settings.required(element));
    };
    RequiredSettings values;
    values.bitRateIndex = number("BaudRateCAN") + 1;
    values.dataTimeout = number("TimeOut_Data");
    values.registerTimeout = number("TO_ModReg");
    values.peerToPeer = number("Peer_to_Peer");
    values.ip1 = number("IP1");
    values.ip2 = number("IP2");
    values.ip3 = number("IP3");
    values.ip4 = number("IP4");
    values.subnetMask1 = number("SN1");
    values.subnetMask2 = number("SN2");
    values.subnetMask3 = number("SN3");
    values.subnetMask4 = number("SN4");
    values.port = number("PORT");
    return values;
}

OptionalSettings readOptionalSettings(const SettingsReader& settings) {
    OptionalSettings values;
    for (const OptionalField& field : optionalFields()) {
        if (field.element == nullptr) continue;
        std::uint32_t& value = values.*field.field.source;
        value = word(settings.integer(field.element, static_cast<std::int32_t>(value)));
    }
    return values;
}

// One area of "bank_data.bin": its records up to the first that the build left all 0xFF.
template <typename Record>
void describeArea(std::ostream& out, std::span<const std::uint8_t> image, const char* title,
                  std::size_t from, std::size_t to, const RecordLayout<Record>& layout) {
    out << title << ":\n";
    // A record is read only when it fits whole before the end of both the area and the image, so
    // leftover bytes are passed over.
    for (std::size_t at = from, n = 0; at + layout.size <= std::min(to, image.size());
         at += layout.size, ++n) {
        // The row counts are kept in the other image, so the end has to be found from the bytes.
        // The build writes the records of an area from its start without gaps, so the first one of
        // nothing but 0xFF ends the list.
        bool unwritten = true;
        for (std::size_t i = 0; i < layout.size; ++i)
            unwritten = unwritten && image[at + i] == 0xFF;
        if (unwritten) break;
        out << "  " << n << ": ";
        layout.describe(out, layout.read(image, at), ", ");
        out << "\n";
    }
}

}  // namespace

namespace {

// The first `target.capacity()` bytes of `buffer`.
void copyInto(const ImageBuffer& buffer, ImageBuffer& target) {
    // The target's capacity decides how much is taken: 3000 bytes for the program image and 65535
    // for the data image, one less than the source buffer. It must not exceed the source, since
    // first() needs that many bytes.
    const auto bytes = buffer.allBytes().first(target.capacity());
    for (std::size_t i = 0; i < bytes.size(); ++i) target.writeAt(i, 1, bytes[i]);
    target.setLength(bytes.size());
}

void buildPackedImages(const std::filesystem::path& projectDir, ImageBuffer& program,
                       ImageBuffer& data) {
    // Read before the rest, since the receive mappings look up the frames' data offsets and the
    // program image needs their count, bitmask and identifiers.
    const std::vector<BoardReceiveFrame> frames =
        readBoardReceiveFrames(projectDir, IdentifierParts::Masked);
    for (std::size_t n = 0; n < frames.size(); ++n) {
        boardFrameRecordLayout().writeAt(data, kBoardFrameRecordSize * n, frames[n]);
    }
    const std::uint32_t transmitFrames = writeTransmitIdentifiers(projectDir, data);
    const std::uint32_t receiveMappings = writeReceiveMappings(projectDir, frames, data);
    const std::uint32_t transmitMappings = writeTransmitMappings(projectDir, data);

    const ProjectDocument document(projectDir, DocumentId::ParGen);
    if (document.exists()) {
        const SettingsReader settings(document);
        RequiredSettings required = readRequiredSettings(settings);
        required.receiveFrameRows = static_cast<std::uint32_t>(frames.size());
        required.receiveMappingRows = receiveMappings;
        writeFields(program, 0, requiredSettingsLayout(), required);
        // The bitmask is appended, so the length is first set to 19, the place from which
        // DescribeVariant7ProgramImage reads it.
        program.setLength(kDeleteMaskAt);
        appendDeleteMask(program, frames);
        OptionalSettings optional = readOptionalSettings(settings);
        optional.transmitFrameRows = transmitFrames;
        optional.transmitMappingRows = transmitMappings;
        writeFields(program, kMoreSettingsAt, optionalSettingsLayout(), optional);
        // Only the value 1 of Peer_to_Peer turns the second argument on; other numbers count as
        // off. The list is sorted, so entry n here need not belong to frame record n of the data
        // image.
        const std::vector<std::uint32_t> identifiers =
            sortedIdentifiers(frames, required.peerToPeer == 1);
        for (std::size_t n = 0; n < identifiers.size(); ++n) {
            program.writeAt(kIdentifiersAt + 4 * n, 4, identifiers[n]);
        }
    }
}

}  // namespace

void BuildVariant7PackedImages(const std::filesystem::path& projectDir, ImageBuffer& program,
                               ImageBuffer& data) {
    // The device's loader keeps both in buffers of this size, filled with 0xFF for each build.
    ImageBuffer programBuffer(kPackedBufferSize);
    ImageBuffer dataBuffer(kPackedBufferSize);
    programBuffer.fill(0xFF);
    dataBuffer.fill(0xFF);
    // Everything is built before either target is touched, so a CompileError thrown here leaves
    // the caller's buffers as they were.
    buildPackedImages(projectDir, programBuffer, dataBuffer);
    copyInto(programBuffer, program);
    copyInto(dataBuffer, data);
}

std::string DescribeVariant7ProgramImage(std::span<const std::uint8_t> image) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    // Both groups of settings end below 500, so they can be read after this one check. The
    // identifiers start at 500 and are tested against the image length one by one.
    if (image.size() < kIdentifiersAt) {
        out << "Too short for the " << kIdentifiersAt << "-byte settings.\n";
        return out.str();
    }
    const RequiredSettings required = requiredSettingsLayout().read(image, 0);
    out << "Settings:\n  ";
    requiredSettingsLayout().describe(out, required, "\n  ");
    out << "\n  ";
    optionalSettingsLayout().describe(out, optionalSettingsLayout().read(image, kMoreSettingsAt),
                                      "\n  ");
    out << "\nDeleted frames:";
    for (std::size_t k = 0; k < 8 * kBoardDeleteMaskSize; ++k) {
        // Frame k has bit k % 8 of mask byte k / 8: frame 10 is bit 2 of the byte at offset 20.
        // Bits past the row count belong to no frame and are passed over.
        if (k < required.receiveFrameRows && (image[kDeleteMaskAt + k / 8] >> (k % 8) & 1)) {
            out << " " << k;
        }
    }
    out << "\nIdentifiers:";
    // An image built without ParGen reads as 65535 receive rows, so the count alone cannot end the
    // loop; the frame limit and the image length bound it too.
    for (std::size_t n = 0; n < required.receiveFrameRows && n < kBoardReceiveFrames &&
                            kIdentifiersAt + 4 * n + 4 <= image.size();
         ++n) {
        showHex(out, "", readLittleEndian(image, kIdentifiersAt + 4 * n, 4));
    }
    out << "\n";
    return out.str();
}

std::string DescribeVariant7DataImage(std::span<const std::uint8_t> image) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    if (image.size() < kDataImageLength) {
        out << "Too short: the image is " << kDataImageLength << " bytes.\n";
        return out.str();
    }
    describeArea(out, image, "Receive frames", 0, kTransmitIdentifiersAt, boardFrameRecordLayout());
    out << "Transmit identifiers:";
    for (std::size_t at = kTransmitIdentifiersAt;
         at + 4 <= std::min(kReceiveMappingsAt, image.size()); at += 4) {
        const std::uint32_t identifier = readLittleEndian(image, at, 4);
        // A 29-bit CAN identifier is at most 0x1FFFFFFF, so a word of all ones marks the first
        // place the build did not write.
        if (identifier == 0xFFFFFFFF) break;
        showHex(out, "", identifier);
    }
    out << "\n";
    describeArea(out, image, "Receive mappings", kReceiveMappingsAt, kTransmitMappingsAt,
                 receiveMappingLayout());
    describeArea(out, image, "Transmit mappings", kTransmitMappingsAt, image.size(),
                 transmitMappingLayout());
    return out.str();
}

}  // namespace weaver
