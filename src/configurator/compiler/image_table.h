#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/image_buffer.h"
#include "configurator/compiler/project_document.h"
#include "configurator/compiler/record_layout.h"
#include "configurator/documents/document_schema.h"

namespace weaver {

// The build steps that image layouts share: a header at the image's start whose last word is
// the sum of the bytes before it, and tables of one record per document row whose count and
// device address the header keeps. `Build` is a variant's build state: it names its header type
// `Header` and holds `header`, `image` (ImageBuffer&) and `projectDir`.

// One table of an image.
template <typename Build, typename Record>
struct ImageTable {
    const char* title;  // as the description heads it
    DocumentId document;
    std::uint32_t Build::Header::*count;
    std::uint32_t Build::Header::*address;
    const RecordLayout<Record>& layout;
    // The record of a row, or nothing when the row is left out. Runs with the header's count
    // still at the number of records before this one.
    std::optional<Record> (*fromRow)(const TableRow& row, Build& build);
    // Frame tables whose rows the device keeps state for: a document with more frames stops the
    // compilation. 0 sets no limit.
    std::size_t maxRows = 0;
};

// Stops the compilation when `document` holds more than the `maxRows` frames the device keeps.
inline void requireAtMostRows(const ProjectDocument& document, std::size_t rows,
                              std::size_t maxRows) {
    if (rows <= maxRows) return;
    throw CompileError(document.name() + " holds " + std::to_string(rows) +
                           " frames; the device takes at most " + std::to_string(maxRows) + ".",
                       document.name());
}

// A table the project does not use: empty, its address where it would begin.
template <typename Build, typename Record>
void leaveOutTable(Build& build, const ImageTable<Build, Record>& table) {
    build.header.*table.address = build.image.deviceAddress();
    build.header.*table.count = 0;
}

// Appends the table at the end of the image and sets its count and address in the header. A
// missing document gives an empty table whose address is where it would begin.
template <typename Build, typename Record>
void compileTable(Build& build, const ImageTable<Build, Record>& table) {
    leaveOutTable(build, table);
    const ProjectDocument document(build.projectDir, table.document);
    if (!document.exists()) return;
    const std::vector<TableRow> rows = document.rows();
    if (table.maxRows != 0) requireAtMostRows(document, rows.size(), table.maxRows);
    for (const TableRow& row : rows) {
        if (const std::optional<Record> record = table.fromRow(row, build)) {
            table.layout.append(build.image, *record);
            build.header.*table.count += 1;
        }
    }
}

// The sum of the byte values, as the device checks its header.
std::uint32_t byteSum(std::span<const std::uint8_t> bytes);

// Writes the header at `at` (reserved before the tables were appended), then at `at` +
// `checksumOffset` the sum of the header block's bytes before it.
template <typename Header>
void writeHeader(ImageBuffer& image, const RecordLayout<Header>& layout, const Header& header,
                 std::size_t checksumOffset, std::size_t at = 0) {
    layout.writeAt(image, at, header);
    image.writeAt(at + checksumOffset, 4, byteSum(image.allBytes().subspan(at, checksumOffset)));
}

// "  HeaderChecksum N (correct)", or what the bytes of `block` before `checksumOffset` add up
// to when N is not their sum. `block` holds at least checksumOffset + 4 bytes.
void describeChecksum(std::ostream& out, std::span<const std::uint8_t> block,
                      std::size_t checksumOffset);

// "Title (count):" and a line per record of the table at device address `address`, or a note
// when the table lies outside the image, whose first byte is at device address `imageAddress`.
template <typename Record>
void describeRecords(std::ostream& out, std::span<const std::uint8_t> image,
                     std::uint32_t imageAddress, const char* title, std::uint64_t count,
                     std::uint32_t address, const RecordLayout<Record>& layout) {
    out << title << " (" << count << "):\n";
    const std::uint64_t offset =
        address >= imageAddress ? address - imageAddress : image.size() + 1;
    if (offset + count * layout.size > image.size()) {
        out << "  the table lies outside the image\n";
        return;
    }
    for (std::uint64_t n = 0; n < count; ++n) {
        out << "  " << n << ": ";
        layout.describe(out, layout.read(image, static_cast<std::size_t>(offset + n * layout.size)),
                        ", ");
        out << "\n";
    }
}

// describeRecords for a table whose count and address the header keeps.
template <typename Build, typename Record>
void describeTable(std::ostream& out, std::span<const std::uint8_t> image,
                   const typename Build::Header& header, const ImageTable<Build, Record>& table,
                   std::uint32_t imageAddress = ImageBaseAddress) {
    describeRecords(out, image, imageAddress, table.title, header.*table.count,
                    header.*table.address, table.layout);
}

}  // namespace weaver
