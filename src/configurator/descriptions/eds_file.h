#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace weaver {

// The Electronic Data Sheet of the J1939 / CANopen converter: a fixed description in which only
// the PDOs the project defines and the application variables it exposes through SDO change.

// The device holds at most this many PDOs each way; further rows are not described.
inline constexpr std::size_t kEdsMaxPdos = 10;

struct EdsPdo {
    std::uint32_t cobId = 0;  // at most 0x0FFFFFFF
    int dimension = 0;        // data bytes, 0 to 8
};

// One application variable, a sub-entry of its index.
struct EdsVariable {
    std::uint32_t subIndex = 0;
    int dimension = 0;  // the SDO mapping's list position: 0 four bytes, 1 two, else one
    bool readOnly = false;
};

// The variables of one index, in the order they were met, read-only ones first.
struct EdsIndex {
    std::uint32_t index = 0;
    std::vector<EdsVariable> variables;
};

struct EdsProject {
    std::vector<EdsPdo> receivePdos;
    std::vector<EdsPdo> transmitPdos;
    std::vector<EdsIndex> indices;  // in order of first appearance
};

// The PDOs and application variables of the project in `projectDir`; a missing document counts
// as empty. PDO rows take COB-ID 513 and dimension 8 where those are missing or not numbers, and
// a dimension above 8 counts as 8. Throws CompileError, naming the document, the row and the
// attribute, for a malformed document; a negative PDO dimension; a COB-ID below 0 or above
// 0x0FFFFFFF; an Index, SubIndex or Dimension of a variable that is missing or not a number; an
// index outside 0x2000 to 0x5FFF or a subindex outside 0 to 255; and an index and subindex that
// the two SDO mappings together define twice, which would repeat a section of the file.
EdsProject readEdsProject(const std::filesystem::path& projectDir);

// The file's text, every line ended by CR LF; `makerAddress` follows "CreatedBy=" and
// "ModifiedBy=".
std::string edsText(const EdsProject& project, std::string_view makerAddress);

}  // namespace weaver
