/*
 * Reads the project's PDO and SDO mapping documents into an EdsProject and renders that as the
 * text of an EDS file. Checking happens while reading: a bad row throws a CompileError that names
 * it, and too many PDO rows or data bytes are cut to the limit. edsText checks nothing itself, so
 * the digit concatenations and letter lookups in the writers depend on those limits. The writers
 * append their sections in a set order to one EdsLines, which owns the growing text until it is
 * taken.
 */
#include "configurator/descriptions/eds_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/project_document.h"
#include "configurator/documents/canopen_documents.h"

namespace weaver {

namespace {

// What a PDO row stands for where it leaves a value out.
constexpr std::int32_t kDefaultCobId = 513;
// A larger dimension is cut to this, not refused. The limit also keeps counts and subindices to
// one digit, which writeMapping relies on when it puts a literal 0 in front of them.
constexpr std::int32_t kMaxPdoBytes = 8;
// The COB-ID of a TPDO is written as "0x4" and seven digits.
constexpr std::int32_t kMaxCobId = 0x0FFFFFFF;
// The application variables' place in the object dictionary, as the SDO mappings allow it.
constexpr std::int32_t kFirstVariableIndex = 0x2000;
// Both ends are allowed. The range lies above the communication objects and below the PDO data
// objects, which start at 0x6000, so a variable's section cannot collide with any of them.
constexpr std::int32_t kLastVariableIndex = 0x5FFF;
constexpr std::int32_t kLastSubIndex = 255;

// The sub-entry names of each receive and transmit PDO's data object.
constexpr std::array<char, kEdsMaxPdos> kReceiveLetters = {'b', 'c', 'd', 'e', 'f',
                                                           'g', 'h', 'j', 'k', 'i'};
// Both letter arrays are indexed by PDO position without a bounds check; readPdos stopping at
// kEdsMaxPdos rows is what keeps the position in range.
constexpr std::array<char, kEdsMaxPdos> kTransmitLetters = {'l', 'm', 'n', 'o', 'p',
                                                            'q', 'r', 's', 't', 'u'};

// Upper-case digits without a prefix, padded with zeros: hex(513, 8) gives 00000201. `digits` is a
// minimum, so a longer value is not cut.
std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Only builds the exception; the caller throws it. Document, row and attribute go in twice, once
// inside the message and once as separate arguments.
CompileError rowError(const TableRow& row, const char* attribute, const std::string& what) {
    return CompileError("Error in " + row.document() + ", row " + std::to_string(row.rowNumber()) +
                            ": the attribute \"" + attribute + "\" " + what + ".",
                        row.document(), row.rowNumber(), attribute);
}

std::vector<EdsPdo> readPdos(const std::filesystem::path& projectDir, DocumentId id) {
    const ProjectDocument document(projectDir, id);
    std::vector<EdsPdo> pdos;
    for (const TableRow& row : document.rows()) {
        // Stops before the row's values are looked at, so a bad COB-ID in an eleventh row raises
        // no error.
        if (pdos.size() == kEdsMaxPdos) break;
        // The value stays signed until it has passed the check, so that a negative one is
        // recognised and shown as it was read.
        const std::int32_t cobId = row.integerOr(canopen_pdo::CobId, kDefaultCobId);
        if (cobId < 0 || cobId > kMaxCobId) {
            throw rowError(row, canopen_pdo::CobId,
                           "must lie between 0 and 0x0FFFFFFF (" + std::to_string(cobId) + ")");
        }
        const std::int32_t dimension = row.integerOr(canopen_pdo::Dimension, kMaxPdoBytes);
        if (dimension < 0) {
            throw rowError(row, canopen_pdo::Dimension,
                           "must not be negative (" + std::to_string(dimension) + ")");
        }
        // Only the upper side needs clamping, a negative dimension having been refused above: 12
        // becomes 8, while 0 stays 0 and describes a PDO without data bytes.
        pdos.push_back({static_cast<std::uint32_t>(cobId), std::min(dimension, kMaxPdoBytes)});
    }
    return pdos;
}

// Where an index and subindex were first defined, for the message about a second definition.
using Place = std::pair<std::string, int>;  // document, row

// Adds one document's variables to `indices`. `defined` must be the same map for both SDO mappings
// of a project, since that is how a pair defined once in each is noticed.
void readVariables(const std::filesystem::path& projectDir, DocumentId id, bool readOnly,
                   std::vector<EdsIndex>& indices,
                   std::map<std::pair<std::int32_t, std::int32_t>, Place>& defined) {
    const ProjectDocument document(projectDir, id);
    for (const TableRow& row : document.rows()) {
        const std::int32_t index = row.integer(canopen_sdo::Index);
        const std::int32_t subIndex = row.integer(canopen_sdo::SubIndex);
        const std::int32_t dimension = row.integer(canopen_sdo::Dimension);
        if (index < kFirstVariableIndex || index > kLastVariableIndex) {
            throw rowError(row, canopen_sdo::Index,
                           "must lie between 0x2000 and 0x5FFF (" + std::to_string(index) + ")");
        }
        if (subIndex < 0 || subIndex > kLastSubIndex) {
            throw rowError(row, canopen_sdo::SubIndex,
                           "must lie between 0 and 255 (" + std::to_string(subIndex) + ")");
        }
        // try_emplace leaves an existing entry alone, so when nothing was added `first` still
        // holds the place of the earlier definition. The same index with another subindex is a
        // different key and passes.
        const auto [first, added] =
            defined.try_emplace({index, subIndex}, Place{row.document(), row.rowNumber()});
        if (!added) {
            throw CompileError("Index 0x" + hex(static_cast<std::uint32_t>(index), 4) +
                                   " with SubIndex " + std::to_string(subIndex) +
                                   " is defined twice, in " + first->second.first + " row " +
                                   std::to_string(first->second.second) + " and in " +
                                   row.document() + " row " + std::to_string(row.rowNumber()) +
                                   ": the EDS file can describe it only once.",
                               row.document(), row.rowNumber(), canopen_sdo::Index);
        }
        // Rows of one index need not be adjacent: 0x2000, 0x2001, 0x2000 gives two entries, the
        // first with two variables.
        const auto at = std::ranges::find_if(indices, [index](const EdsIndex& known) {
            return known.index == static_cast<std::uint32_t>(index);
        });
        // The reference is used at once and not kept, because a later emplace_back may move the
        // vector's elements.
        EdsIndex& entry =
            at != indices.end()
                ? *at
                : indices.emplace_back(EdsIndex{static_cast<std::uint32_t>(index), {}});
        // The dimension is stored as the list position it was read as, not as a number of bytes;
        // writeVariables turns it into a data type.
        entry.variables.push_back({static_cast<std::uint32_t>(subIndex), dimension, readOnly});
    }
}

// The text, line by line, each line ended by CR LF.
class EdsLines {
public:
    // key and blank end their lines through here too, so the line ending is set in one place.
    void line(std::string_view text) {
        text_ += text;
        text_ += "\r\n";
    }
    void key(std::string_view name, std::string_view value) {
        text_ += name;
        text_ += '=';
        line(value);
    }
    void blank() { line(""); }

    // A variable object; `defaultValue` empty where it has none.
    void variable(const std::string& section, std::string_view name, std::string_view dataType,
                  std::string_view access, std::string_view defaultValue, bool blankAfter = true,
                  std::string_view pdoMapping = "0") {
        line("[" + section + "]");
        key("ParameterName", name);
        key("ObjectType", "0x07");
        key("DataType", dataType);
        key("AccessType", access);
        // An empty default leaves the whole line out instead of writing a key with nothing after
        // the equals sign.
        if (!defaultValue.empty()) key("DefaultValue", defaultValue);
        key("PDOMapping", pdoMapping);
        if (blankAfter) blank();
    }
    // A record or array object's own section; its sub-entries follow.
    void record(const std::string& section, std::optional<int> subNumber, std::string_view name,
                std::string_view objectType) {
        line("[" + section + "]");
        // The number counts subindex 0 as well, so a record with subindices 0 to 3 passes 4.
        if (subNumber) key("SubNumber", std::to_string(*subNumber));
        key("ParameterName", name);
        key("ObjectType", objectType);
        blank();
    }

    // Moves the text out, so this must be the last call on the object.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// Apart from the maker's address and the two PDO counts the head is constant. The dates are
// literals too, so the same project and address give the same text at each export.
void writeHead(EdsLines& out, const EdsProject& project, std::string_view makerAddress) {
    out.line("[FileInfo]");
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, std::string_view>>{
             {"FileName", "s1.eds"},
             {"FileVersion", "1"},
             {"FileRevision", "0"},
             {"EDSVersion", "4.0"},
             {"Description", "Example for CANopen Library."},
             {"CreationTime", "12:09PM"},
             {"CreationDate", "08-15-2005"},
             {"CreatedBy", makerAddress},
             {"ModificationTime", "12:01PM"},
             {"ModificationDate", "12-09-2013"},
             {"ModifiedBy", makerAddress}}) {
        out.key(name, value);
    }
    out.blank();

    out.line("[DeviceInfo]");
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"VendorName", "vezo VovO Ruzov"},
             {"VendorNumber", "0x34"},
             {"ProductName", "CANopen Library Example \"s1\""},
             {"ProductNumber", "0x80015"},
             {"RevisionNumber", "0x0"},
             {"OrderCode", "0564/1"},
             {"BaudRate_10", "1"},
             {"BaudRate_20", "1"},
             {"BaudRate_50", "1"},
             {"BaudRate_125", "1"},
             {"BaudRate_250", "1"},
             {"BaudRate_500", "1"},
             {"BaudRate_800", "0"},
             {"BaudRate_1000", "1"},
             {"DynamicChannelsSupported", "0"},
             {"GroupMessaging", "0"},
             {"LSS_Supported", "0"},
             {"Granularity", "0"},
             {"SimpleBootUpSlave", "1"},
             {"SimpleBootUpMaster", "0"}}) {
        out.key(name, value);
    }
    out.key("NrOfRXPDO", std::to_string(project.receivePdos.size()));
    out.key("NrOfTXPDO", std::to_string(project.transmitPdos.size()));
    out.blank();

    out.line("[Comments]");
    out.key("Lines", "0");
    out.blank();
    out.line("[DummyUsage]");
    for (int n = 1; n <= 7; ++n) out.key("Dummy000" + std::to_string(n), "0");
    out.blank();

    out.line("[MandatoryObjects]");
    // The count is a literal and has to match the numbered keys below it.
    out.key("SupportedObjects", "3");
    out.key("1", "0x1000");
    out.key("2", "0x1001");
    out.key("3", "0x1018");
    out.blank();
}

// Lists index numbers only; the sections come from writeFixedObjects and writePdoObjects, whose
// base indices must stay equal to the ones used here.
void writeObjectLists(EdsLines& out, const EdsProject& project) {
    const std::size_t receive = project.receivePdos.size();
    const std::size_t transmit = project.transmitPdos.size();
    out.line("[OptionalObjects]");
    // Each PDO has three objects (communication, mapping, data), and five fixed ones are added.
    // Two receive PDOs and one transmit PDO give 6 + 3 + 5 = 14, which must equal the size
    // `objects` reaches below.
    out.key("SupportedObjects", std::to_string(3 * receive + 3 * transmit + 5));
    std::vector<std::uint32_t> objects = {0x1005, 0x1006, 0x1008, 0x1017, 0x1280};
    // Each pair is a first index and a count. Two receive PDOs add 0x1400 and 0x1401, 0x1600 and
    // 0x1601, and 0x6000 and 0x6001.
    for (const auto& [first, count] : {std::pair{0x1400u, receive},
                                       {0x1600u, receive},
                                       {0x1800u, transmit},
                                       {0x1A00u, transmit},
                                       {0x6000u, receive},
                                       {0x6050u, transmit}}) {
        for (std::size_t i = 0; i < count; ++i)
            objects.push_back(first + static_cast<std::uint32_t>(i));
    }
    // The keys count from 1, so the list starts with 1=0x1005.
    for (std::size_t n = 0; n < objects.size(); ++n) {
        out.key(std::to_string(n + 1), "0x" + hex(objects[n], 4));
    }
    out.blank();

    out.line("[ManufacturerObjects]");
    out.key("SupportedObjects", "0");
    out.blank();
}

// 0x1000, 0x1001 and 0x1018 are the objects listed as mandatory in writeHead; the other five open
// the list in writeObjectLists. Adding or removing an object here needs the same change there,
// counts included.
void writeFixedObjects(EdsLines& out) {
    out.variable("1000", "Device Type", "0x0007", "const", "0x0000000");
    out.variable("1001", "Error Register", "0x0005", "ro", "0x00");
    out.variable("1005", "COB-ID SYNC", "0x0007", "rw", "0x80000080");
    out.variable("1006", "Communication Cycle Period", "0x0007", "rw", "0x00000000");
    out.variable("1008", "Manufacturer Device Name", "0x0009", "const", "s1");
    out.variable("1017", "Producer Heartbeat Time", "0x0006", "rw", "0x000003E8");
    // The record's number includes subindex 0 but the value of subindex 0 does not, hence 5 here
    // and 0x4 on the next line. The PDO objects follow the same pattern.
    out.record("1018", 5, "Identity Object", "0x09");
    out.variable("1018sub0", "number of entries", "0x0005", "ro", "0x4");
    out.variable("1018sub1", "Vendor Id", "0x0007", "ro", "");
    out.variable("1018sub2", "Product Code", "0x0007", "ro", "");
    out.variable("1018sub3", "Revision number", "0x0007", "ro", "");
    out.variable("1018sub4", "Serial number", "0x0007", "ro", "");
    out.record("1280", 4, "Client SDO Parameter 1", "0x09");
    out.variable("1280sub0", "Number of Entries", "0x0005", "ro", "0x03");
    out.variable("1280sub1", "COB-ID Client -> Server", "0x0007", "rw", "");
    out.variable("1280sub2", "COB-ID Server -> Client", "0x0007", "rw", "");
    // The last argument suppresses the empty line, so the next section starts directly below this
    // one.
    out.variable("1280sub3", "Node ID of the SDO Server", "0x0005", "rw", "", false);
}

// The section name of a sub-entry: sub(0x1400, 1) gives 1400sub1.
std::string sub(std::uint32_t index, std::size_t subIndex) {
    return hex(index, 4) + "sub" + std::to_string(subIndex);
}

// Serves both directions; the COB-ID arrives as finished text because receive and transmit PDOs
// format it differently.
void writeCommunication(EdsLines& out, std::uint32_t index, const std::string& name,
                        const std::string& cobId) {
    out.record(hex(index, 4), 4, name, "0x09");
    out.variable(sub(index, 0), "Number of Entries", "0x0005", "ro", "0x03");
    out.variable(sub(index, 1), "COB-ID", "0x0007", "rw", cobId);
    out.variable(sub(index, 2), "Transmission Type", "0x0005", "rw", "0xFE");
    out.variable(sub(index, 3), "Inhibit Time", "0x0006", "rw", "0x0");
}

// `entryPrefix`: the mapping entries' first four digits, the PDO's data object.
void writeMapping(EdsLines& out, std::uint32_t index, const std::string& name, int dimension,
                  const std::string& entryPrefix) {
    // With dimension 0 the record announces one sub-entry and only subindex 0 follows, holding
    // 0x00.
    out.record(hex(index, 4), dimension + 1, name, "0x09");
    out.variable(sub(index, 0), "Number of Entries", "0x0005", "ro",
                 "0x0" + std::to_string(dimension));
    for (int k = 1; k <= dimension; ++k) {
        // An entry joins the data object's index, the subindex and the length in bits: prefix 6000
        // and k = 1 give 0x60000108, the eight bits of 6000sub1. The literal 0 before k fits only
        // a single digit, which the limit of 8 data bytes guarantees.
        out.variable(sub(index, static_cast<std::size_t>(k)), "Mapping Entry " + std::to_string(k),
                     "0x0007", "ro", "0x" + entryPrefix + "0" + std::to_string(k) + "08");
    }
}

void writeData(EdsLines& out, std::uint32_t index, const std::string& name, int dimension,
               std::string_view countAccess, char letter, std::string_view access) {
    // This is the object the mapping entries point to, so its index and subindices must agree with
    // the values writeMapping composes.
    out.record(hex(index, 4), dimension + 1, name, "0x08");
    out.variable(sub(index, 0), "Number of Entries", "0x0005", countAccess,
                 "0x" + std::to_string(dimension));
    for (int k = 1; k <= dimension; ++k) {
        // The final "1" sets PDOMapping, which is 0 for the other variable objects. Letter and
        // number form the name, so a full first receive PDO has b1 to b8.
        out.variable(sub(index, static_cast<std::size_t>(k)), letter + std::to_string(k), "0x0005",
                     access, "0x0", true, "1");
    }
}

// Goes through the lists once per kind of object and not PDO by PDO, so the sections come out in
// ascending index order, the same order as in writeObjectLists.
void writePdoObjects(EdsLines& out, const EdsProject& project) {
    const auto& receive = project.receivePdos;
    const auto& transmit = project.transmitPdos;
    for (std::uint32_t i = 0; i < receive.size(); ++i) {
        writeCommunication(
            out, 0x1400 + i,
            "Receive PDO Communication Parameter" + (i == 0 ? "" : " " + std::to_string(i + 1)),
            "0x" + hex(receive[i].cobId, 8));
    }
    for (std::uint32_t i = 0; i < receive.size(); ++i) {
        // The prefix appends a decimal digit to hexadecimal text, which equals 0x6000 + i only up
        // to i = 9. At 10 the object would be 600A but the prefix 60010, so a higher kEdsMaxPdos
        // needs hex here and for the transmit prefix.
        writeMapping(out, 0x1600 + i,
                     "Receive PDO Mapping Parameter" + (i == 0 ? "" : " " + std::to_string(i + 1)),
                     receive[i].dimension, "600" + std::to_string(i));
    }
    for (std::uint32_t i = 0; i < transmit.size(); ++i) {
        // COB-ID 513 becomes 0x40000201 here, where a receive PDO gets 0x00000201. kMaxCobId keeps
        // the part after the 4 to seven digits, so the value stays within 32 bits.
        writeCommunication(out, 0x1800 + i,
                           "Transmit PDO Communication Parameter " + std::to_string(i + 1),
                           "0x4" + hex(transmit[i].cobId, 7));
    }
    for (std::uint32_t i = 0; i < transmit.size(); ++i) {
        writeMapping(out, 0x1A00 + i, "Transmit PDO Mapping Parameter " + std::to_string(i + 1),
                     transmit[i].dimension, "605" + std::to_string(i));
    }
    for (std::uint32_t i = 0; i < receive.size(); ++i) {
        writeData(out, 0x6000 + i, "RPDO" + std::to_string(i + 1), receive[i].dimension,
                  i < 2 ? "ro" : "rw", kReceiveLetters[i], "rww");
    }
    for (std::uint32_t i = 0; i < transmit.size(); ++i) {
        writeData(out, 0x6050 + i, "TPDO" + std::to_string(i + 1), transmit[i].dimension, "rw",
                  kTransmitLetters[i], "rwr");
    }
}

// Indices come out in the order they first appeared in the documents, not sorted by number.
void writeVariables(EdsLines& out, const EdsProject& project) {
    for (const EdsIndex& index : project.indices) {
        for (const EdsVariable& variable : index.variables) {
            out.line("[" + sub(index.index, variable.subIndex) + "]");
            out.key("ParameterName", "Application Variable");
            out.key("ObjectType", "0x7");
            // The cases are list positions, not sizes: 2 is one byte and 1 is two bytes.
            // readVariables sets no range for the dimension, so any other value, 0 included, takes
            // the four-byte form.
            switch (variable.dimension) {
                case 2:
                    out.key("DataType", "0x0005");
                    out.key("LowLimit", "0x00");
                    out.key("HighLimit", "0xFF");
                    out.key("DefaultValue", "0x00");
                    break;
                case 1:
                    out.key("DataType", "0x0006");
                    out.key("LowLimit", "0x0000");
                    out.key("HighLimit", "0xFFFF");
                    out.key("DefaultValue", "0x0000");
                    break;
                default:
                    out.key("DataType", "0x0007");
                    out.key("LowLimit", "0x00000000");
                    out.key("HighLimit", "0xFFFFFFFF");
                    out.key("DefaultValue", "0x00000000");
                    break;
            }
            out.key("AccessType", variable.readOnly ? "ro" : "rw");
            out.key("PDOMapping", "0");
            out.blank();
        }
    }
}

}  // namespace

EdsProject readEdsProject(const std::filesystem::path& projectDir) {
    EdsProject project;
    project.receivePdos = readPdos(projectDir, DocumentId::CanopenRpdo);
    project.transmitPdos = readPdos(projectDir, DocumentId::CanopenTpdo);
    std::map<std::pair<std::int32_t, std::int32_t>, Place> defined;
    // The read mapping goes first, so within an index its variables precede the writable ones, and
    // a pair present in both mappings is reported at the write mapping's row.
    readVariables(projectDir, DocumentId::CanopenServerSdoRead, true, project.indices, defined);
    readVariables(projectDir, DocumentId::CanopenServerSdoWrite, false, project.indices, defined);
    return project;
}

std::string edsText(const EdsProject& project, std::string_view makerAddress) {
    EdsLines out;
    writeHead(out, project, makerAddress);
    writeObjectLists(out, project);
    writeFixedObjects(out);
    writePdoObjects(out, project);
    writeVariables(out, project);
    // Adds one more empty line at the end, even where the last section has already written its
    // own.
    out.blank();
    return out.take();
}

}  // namespace weaver
