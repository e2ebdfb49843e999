/*
 * Compiles a project's documents into the two device images and turns such images back into
 * readable text. The build reads the settings first, because the frame readers need two of them.
 * It then appends frames, requests and status entries to the second bank, noting in one header
 * where each table starts. That header goes into the first bank last, when its counts and
 * addresses are known. The record layouts serve both directions, so a field moved in a layout
 * moves for the builder and the describer alike.
 */
#include "configurator/compiler/modbus_master_image.h"

#include <sstream>
#include <vector>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/field_values.h"
#include "configurator/compiler/image_table.h"
#include "configurator/compiler/master_frames.h"
#include "configurator/documents/default_values.h"
#include "configurator/documents/modbus_master_documents.h"
#include "configurator/documents/point_map.h"

namespace weaver {

namespace {

// The checksum offset leaves the last four bytes of the header block for the checksum, and the
// default-value area starts right behind the block.
constexpr std::size_t kHeaderBlockSize = 2048;
constexpr std::size_t kHeaderChecksumOffset = 2044;
constexpr std::uint32_t kOnChange = 1;

// Two sets of defaults apply. Without the document the header keeps its member initialisers; with
// it, the fallbacks passed here count. They differ in places: the J1939 data timeout is 0 without
// the document, but 5 * 1000 = 5000 when the document merely lacks the attribute, and the device
// id is 0 in the first case and 1 in the second.
void readSettings(const std::filesystem::path& projectDir, Variant5Header& header) {
    using namespace master_par_gen;
    const ProjectDocument document(projectDir, DocumentId::ParGen);
    if (!document.exists()) return;
    const SettingsReader settings(document);
    header.j1939BitRate =
        byIndex(kJ1939BitRates, settings.integer(par_gen::J1939BitRate, 5), kJ1939BitRateOtherwise);
    header.j1939BitRateCopy = header.j1939BitRate;
    // The factor 1000 brings the setting to the milliseconds the header holds, unlike the Modbus
    // timeout and the cyclic delay below, which are taken over unscaled.
    header.j1939DataTimeout = word(settings.integer(par_gen::J1939Timeout, 5)) * 1000;
    header.options = settings.flag(par_gen::J1939PeerToPeer) ? 1 : 0;
    header.j1939DeviceId = word(settings.integer(J1939DeviceId, 1));
    header.modbusBaudRate =
        byIndex(kModbusBaudRates, settings.integer(SerialBaudRate, 7), kModbusBaudRates[3]);
    // The list offers NONE, ODD and EVEN; the device codes odd parity as 3.
    const std::int32_t parity = settings.integer(SerialParity, 0);
    // List position 1 becomes 3, while 0 and 2 pass through unchanged.
    header.modbusParity = parity == 1 ? 3 : word(parity);
    header.modbusTimeout = word(settings.integer(SerialTimeout, 1000));
    header.cyclicDelay = word(settings.integer(SerialCyclicDelay, 100));
    header.stopBits = settings.integer(SerialStopBits, 0) == 1 ? 2 : 0;
}

// Places the default data of each transmit frame whose list is valid and as long as the frame.
void placeDefaultValues(const MasterFrames& sent, ImageBuffer& bank1) {
    // Relies on rows and records running in parallel: rows[n] must be the row that produced
    // records[n], since the text comes from one and the length and offset from the other.
    for (std::size_t n = 0; n < sent.rows.size(); ++n) {
        const TableRow& row = sent.rows[n];
        const MasterFrameRecord& frame = sent.records[n];
        const DefaultValuesCheck values =
            Check_Default_Values(trimmed(row.text(master_transmit_frame::DefaultValues)),
                                 static_cast<std::int32_t>(frame.dataBytes));
        // A list that is not accepted is no error. The frame's bytes then stay 0xFF, as the build
        // filled the bank before calling this.
        if (values.result != DefaultValuesCheck::Result::Accepted) continue;
        // Ending exactly at the area's end is allowed. With 2048 bytes, 8 values at offset 2040
        // fit, while 8 values at offset 2044 would end at 2052 and throw.
        if (frame.dataOffset + values.bytes.size() > kDefaultValueAreaSize) {
            throw CompileError(
                "Error in " + row.document() + ", row " + std::to_string(row.rowNumber()) +
                    ": the default values would lie beyond the " +
                    std::to_string(kDefaultValueAreaSize) + " bytes the device keeps for them.",
                row.document(), row.rowNumber(), master_transmit_frame::DefaultValues);
        }
        // The frame's data offset counts from the start of the area, so offset 16 puts its first
        // value at byte 2048 + 16 = 2064 of the bank.
        for (std::size_t i = 0; i < values.bytes.size(); ++i) {
            bank1.writeAt(kDefaultValueAreaOffset + frame.dataOffset + i, 1, values.bytes[i]);
        }
    }
}

// A request as read, with what its status map needs.
struct Request {
    SerialRequestRecord record;
    std::string statusMap;
    bool registerType;
};

// Turns one table row into a request record. The status map's address stays 0 here, because it
// depends on how many requests and points the whole project has; the build fills it in later.
Request request(const TableRow& row, bool write) {
    using namespace modbus_request;
    const std::string type = keywordForm(KeywordRule::UpperCase, row.text(Type));
    const std::int32_t nPoint = row.integer(NPoint);
    // Must come before the conversion to unsigned: the count later sizes a vector and the status
    // map, and a negative number would turn into a huge one.
    if (nPoint < 0) {
        throw CompileError("Error in " + row.document() + ", row " +
                               std::to_string(row.rowNumber()) + ": the attribute \"" + NPoint +
                               "\" is negative (" + std::to_string(nPoint) + ").",
                           row.document(), row.rowNumber(), NPoint);
    }
    Request read;
    SerialRequestRecord& record = read.record;
    record.slaveId = word(row.integer(SlaveId));
    if (write) {
        // For writes, a type other than holding register is handled as a coil. One point selects
        // the single-write code and another count the multiple-write code: a holding register with
        // 1 point gives 6, with 10 points 16; a coil gives 5 or 15.
        const bool holding = type == HoldingRegister;
        record.functionCode = holding ? (nPoint == 1 ? 6 : 16) : (nPoint == 1 ? 5 : 15);
        if (row.reads(OnChange, KeywordRule::Exact, kTicked)) record.flags = kOnChange;
    } else {
        // The last branch takes the remaining types, so an unrecognised type is read with code 4,
        // as input registers.
        record.functionCode = type == CoilStatus        ? 1
                              : type == InputStatus     ? 2
                              : type == HoldingRegister ? 3
                                                        : 4;
    }
    record.address = word(row.integer(Address));
    record.nPoint = word(nPoint);
    record.pollTime = word(row.integer(PollTime));
    record.maxError = word(row.integer(MaxError));
    const std::uint32_t code = record.functionCode;
    // Codes 1, 2, 5 and 15 address single bits; the remaining codes produced above, 3, 4, 6 and
    // 16, address registers. The flag later tells the range check which kind of point it has.
    read.registerType = !(code == 1 || code == 2 || code == 5 || code == 15);
    read.statusMap = row.text(StatusMap);
    return read;
}

// Appends the requests of one document; nothing when it is missing.
void readRequests(const std::filesystem::path& projectDir, DocumentId id, bool write,
                  std::vector<Request>& requests) {
    const ProjectDocument document(projectDir, id);
    if (!document.exists()) return;
    for (const TableRow& row : document.rows()) {
        // The vector is shared by the write and the read call, so the limit covers both kinds
        // together. Testing before the append lets 1024 requests in and throws on the row after
        // them.
        if (requests.size() == kSerialMasterRequests) {
            throw CompileError("The project holds more than " +
                                   std::to_string(kSerialMasterRequests) +
                                   " Modbus requests; the device takes at most that many.",
                               document.name(), row.rowNumber());
        }
        requests.push_back(request(row, write));
    }
}

// The request's NPoint entries: each group of its map in its own place, (0, 0) for a group
// outside its ranges and for the places the map leaves empty. Reading stops at a group without a
// number.
std::vector<StatusEntry> statusEntries(const Request& request) {
    // The vector starts with zeroed entries and keeps its size, so the result has nPoint entries
    // however long the map is. With 3 points and a second group out of range, the first and third
    // keep their places and the second stays (0, 0). Groups past the count are ignored.
    std::vector<StatusEntry> entries(request.record.nPoint);
    const PointGroups read = readPointGroups(request.statusMap);
    for (std::size_t n = 0; n < read.groups.size() && n < entries.size(); ++n) {
        const PointGroup& group = read.groups[n];
        if (!group.first || !group.second) break;
        if (pointInRange(group, request.registerType)) {
            entries[n] = {word(*group.first), word(*group.second)};
        }
    }
    return entries;
}

// The length is 64 bits wide so that adding up many large point counts cannot wrap and slip under
// the capacity.
void requireBank2Room(const ImageBuffer& bank2, std::uint64_t length) {
    if (length <= bank2.capacity()) return;
    throw CompileError("The configuration is too large: bank2.bin would be " +
                       std::to_string(length) + " bytes, and the device holds at most " +
                       std::to_string(bank2.capacity()) + ". Remove requests or points.");
}

// Keeps the vector's order, which the address arithmetic in the build depends on.
template <typename Record>
void appendAll(ImageBuffer& image, const RecordLayout<Record>& layout,
               const std::vector<Record>& records) {
    for (const Record& record : records) layout.append(image, record);
}

// Reports the size but does not stop the caller, which has to test the length itself before
// reading the image.
std::string shortImage(std::span<const std::uint8_t> image, std::size_t length) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    if (image.size() < length) out << "Too short: the image is " << length << " bytes.\n";
    return out.str();
}

// The runs of bytes other than 0xFF in the default-value area, "offset: bytes".
void describeDefaultValues(std::ostream& out, std::span<const std::uint8_t> area) {
    out << "Default values:\n";
    // The loop has no step of its own; either branch moves the position on by at least one byte.
    // For the bytes 255, 1, 2, 255, 3 it prints "1: 1 2" and "4: 3", so a value of 255 inside a
    // frame's data splits its run.
    for (std::size_t at = 0; at < area.size();) {
        if (area[at] == 0xFF) {
            ++at;
            continue;
        }
        out << "  " << at << ":";
        for (; at < area.size() && area[at] != 0xFF; ++at) out << " " << int{area[at]};
        out << "\n";
    }
}

}  // namespace

// Offsets are part of the device format. No field covers bytes 36 to 43, so the entries must not
// be closed up.
const RecordLayout<Variant5Header>& variant5HeaderLayout() {
    using H = Variant5Header;
    static const RecordLayout<H> layout{
        kHeaderBlockSize,
        {
            {"J1939BitRate", 0, 4, &H::j1939BitRate},
            {"J1939DataTimeout", 4, 4, &H::j1939DataTimeout},
            {"Options", 8, 4, &H::options, showHex},
            {"J1939DeviceId", 12, 4, &H::j1939DeviceId},
            {"ModbusBaudRate", 16, 4, &H::modbusBaudRate},
            {"ModbusParity", 20, 4, &H::modbusParity},
            {"ModbusTimeout", 24, 4, &H::modbusTimeout},
            {"CyclicDelay", 28, 4, &H::cyclicDelay},
            {"StopBits", 32, 4, &H::stopBits},
            {"ReceiveCount", 44, 4, &H::receiveCount},
            {"ReceiveAddress", 48, 4, &H::receiveAddress, showHex},
            {"TransmitCount", 52, 4, &H::transmitCount},
            {"TransmitAddress", 56, 4, &H::transmitAddress, showHex},
            {"WriteCount", 60, 4, &H::writeCount},
            {"WriteAddress", 64, 4, &H::writeAddress, showHex},
            {"ReadCount", 68, 4, &H::readCount},
            {"ReadAddress", 72, 4, &H::readAddress, showHex},
            {"ReceiveDataBytes", 76, 4, &H::receiveDataBytes},
            {"TransmitDataBytes", 80, 4, &H::transmitDataBytes},
            {"J1939BitRateCopy", 84, 4, &H::j1939BitRateCopy, nullptr},
        }};
    return layout;
}

// The record members are 32 bits wide, but slave, function and flags take one byte and address and
// points two. Byte 11 belongs to no field, which puts the poll time at 12.
const RecordLayout<SerialRequestRecord>& serialRequestLayout() {
    using R = SerialRequestRecord;
    static const RecordLayout<R> layout{kSerialRequestSize,
                                        {
                                            {"status map", 0, 4, &R::statusMapAddress, showHex},
                                            {"slave", 4, 1, &R::slaveId},
                                            {"function", 5, 1, &R::functionCode},
                                            {"address", 6, 2, &R::address},
                                            {"points", 8, 2, &R::nPoint},
                                            {"flags", 10, 1, &R::flags, showHex},
                                            {"poll time", 12, 4, &R::pollTime},
                                            {"max errors", 16, 4, &R::maxError},
                                        }};
    return layout;
}

const RecordLayout<StatusEntry>& statusEntryLayout() {
    using E = StatusEntry;
    static const RecordLayout<E> layout{kStatusEntrySize,
                                        {
                                            {"hi", 0, 2, &E::hiByte},
                                            {"lo", 2, 2, &E::loByte},
                                        }};
    return layout;
}

void BuildVariant5Images(const std::filesystem::path& projectDir, ImageBuffer& bank1,
                         ImageBuffer& bank2) {
    // The fill clears old content and marks unused default values, which the describer skips as
    // 0xFF. Resetting the length makes the tables of the second bank start at its first address.
    bank1.fill(0xFF);
    bank2.setLength(0);
    Variant5Header header;
    readSettings(projectDir, header);

    const ProjectDocument receive(projectDir, DocumentId::J1939Receive);
    const ProjectDocument transmit(projectDir, DocumentId::J1939Transmit);
    const MasterFrames received =
        readMasterReceiveFrames(receive, kSerialMasterFrames, header.options & 1,
                                header.j1939DataTimeout, kSerialMasterFrameRules);
    const MasterFrames sent =
        readMasterTransmitFrames(transmit, kSerialMasterFrames, kSerialMasterFrameRules);
    // Each reader was given the full limit for its own direction, so 600 receive and 600 transmit
    // frames pass there and are stopped by this sum.
    if (received.records.size() + sent.records.size() > kSerialMasterFrames) {
        throw CompileError("The project holds more than " + std::to_string(kSerialMasterFrames) +
                           " J1939 frames; the device takes at most that many.");
    }
    header.receiveCount = static_cast<std::uint32_t>(received.records.size());
    header.receiveDataBytes = received.dataBytes;
    header.transmitCount = static_cast<std::uint32_t>(sent.records.size());
    header.transmitDataBytes = sent.dataBytes;
    // The address is taken before the append, when it is the place the next record will get. A
    // table without records therefore shares its address with the table after it.
    header.receiveAddress = bank2.deviceAddress();
    appendAll(bank2, masterFrameLayout(), received.records);
    header.transmitAddress = bank2.deviceAddress();
    appendAll(bank2, masterFrameLayout(), sent.records);
    placeDefaultValues(sent, bank1);

    std::vector<Request> requests;
    // Write requests must be read first: the count after this call is the write count, and the
    // read count is what the second call adds. With 3 writes and 2 reads the sizes are 3 and 5,
    // giving 3 and 2.
    readRequests(projectDir, DocumentId::ModbusWriteReq, true, requests);
    header.writeCount = static_cast<std::uint32_t>(requests.size());
    readRequests(projectDir, DocumentId::ModbusReadReq, false, requests);
    header.readCount = static_cast<std::uint32_t>(requests.size()) - header.writeCount;
    header.writeAddress = bank2.deviceAddress();
    // Both kinds lie in one run, so with 3 write requests the reads begin 3 * 20 = 60 bytes
    // further on.
    header.readAddress = header.writeAddress + kSerialRequestSize * header.writeCount;

    // Lays out the status maps before anything is appended, as each request record must already
    // carry its map's address. With no frames and two requests of 2 and 3 points, the requests
    // take 40 bytes, the maps start at offsets 40 and 48, and the length ends at 60.
    std::uint64_t length = bank2.length() + kSerialRequestSize * requests.size();
    for (Request& request : requests) {
        request.record.statusMapAddress = static_cast<std::uint32_t>(bank2.firstAddress() + length);
        length += std::uint64_t{kStatusEntrySize} * request.record.nPoint;
    }
    requireBank2Room(bank2, length);
    // The two loops must keep this order and append what was measured above: all requests, then
    // nPoint entries per request. Otherwise the stored map addresses would point elsewhere.
    for (const Request& request : requests) serialRequestLayout().append(bank2, request.record);
    for (const Request& request : requests)
        appendAll(bank2, statusEntryLayout(), statusEntries(request));
    writeHeader(bank1, variant5HeaderLayout(), header, kHeaderChecksumOffset);
}

std::string DescribeVariant5Bank1(std::span<const std::uint8_t> image) {
    std::string text = shortImage(image, kSerialMasterBank1Length);
    // Leaves before the header and the default-value area are read, since both reads assume the
    // full length.
    if (image.size() < kSerialMasterBank1Length) return text;
    std::ostringstream out;
    const Variant5Header header = variant5HeaderLayout().read(image, 0);
    out << "Header:\n  ";
    variant5HeaderLayout().describe(out, header, "\n  ");
    out << "\n";
    describeChecksum(out, image.first(kHeaderBlockSize), kHeaderChecksumOffset);
    describeDefaultValues(out, image.subspan(kDefaultValueAreaOffset, kDefaultValueAreaSize));
    return text + out.str();
}

// The second bank does not say where its tables lie, so counts and addresses come from the header
// in the first. The two images must therefore stem from the same build to give a meaningful text.
std::string DescribeVariant5Bank2(std::span<const std::uint8_t> image,
                                  std::span<const std::uint8_t> bank1) {
    std::ostringstream out;
    out << "Image: " << image.size() << " bytes\n";
    if (bank1.size() < kSerialMasterBank1Length) {
        out << "Too short: bank1.bin cannot hold the header that places these tables.\n";
        return out.str();
    }
    const Variant5Header header = variant5HeaderLayout().read(bank1, 0);
    const std::uint32_t first = kSerialMasterBank2Address;
    describeRecords(out, image, first, "J1939 receive frames", header.receiveCount,
                    header.receiveAddress, masterFrameLayout());
    describeRecords(out, image, first, "J1939 transmit frames", header.transmitCount,
                    header.transmitAddress, masterFrameLayout());
    describeRecords(out, image, first, "Write requests", header.writeCount, header.writeAddress,
                    serialRequestLayout());
    describeRecords(out, image, first, "Read requests", header.readCount, header.readAddress,
                    serialRequestLayout());
    out << "Status map:\n";
    const auto describeMaps = [&](const char* kind, std::uint32_t count, std::uint32_t address) {
        for (std::uint32_t n = 0; n < count; ++n) {
            // The subtraction can wrap when the address lies below the bank, so its result counts
            // only after the address test on the next line. The end test keeps the read of a full
            // 20-byte record inside the image. Leaving at the first failure loses nothing, as
            // later requests lie higher still.
            const std::uint64_t at = std::uint64_t{address} - first + n * kSerialRequestSize;
            if (address < first || at + kSerialRequestSize > image.size()) return;
            const SerialRequestRecord request =
                serialRequestLayout().read(image, static_cast<std::size_t>(at));
            const std::string title = std::string("  ") + kind + " request " + std::to_string(n);
            describeRecords(out, image, first, title.c_str(), request.nPoint,
                            request.statusMapAddress, statusEntryLayout());
        }
    };
    describeMaps("write", header.writeCount, header.writeAddress);
    describeMaps("read", header.readCount, header.readAddress);
    return out.str();
}

}  // namespace weaver
