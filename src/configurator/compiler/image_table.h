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

// Appends the table at the end of the image and sets its count and address in the header. A
// missing document gives an empty table whose address is where it would begin.
template <typename Build, typename Record>
void compileTable(Build& build, const ImageTable<Build, Record>& table) {
    build.header.*table.address = build.image.deviceAddress();
    build.header.*table.count = 0;
    const ProjectDocument document(build.projectDir, table.document);
    if (!document.exists()) return;
    const std::vector<TableRow> rows = document.rows();
    if (table.maxRows != 0 && rows.size() > table.maxRows) {
        throw CompileError(document.name() + " holds " + std::to_string(rows.size()) +
                               " frames; the device takes at most " +
                               std::to_string(table.maxRows) + ".",
                           document.name());
    }
    for (const TableRow& row : rows) {
        if (const std::optional<Record> record = table.fromRow(row, build)) {
            table.layout.append(build.image, *record);
            build.header.*table.count += 1;
        }
    }
}

// The sum of the byte values, as the device checks its header.
std::uint32_t byteSum(std::span<const std::uint8_t> bytes);

// Writes the header over the image's first bytes (reserved by setting the image's length past
// them before the tables were appended), then the sum of the bytes before `checksumOffset` there.
template <typename Header>
void writeHeader(ImageBuffer& image, const RecordLayout<Header>& layout, const Header& header,
                 std::size_t checksumOffset) {
    layout.writeAt(image, 0, header);
    image.writeAt(checksumOffset, 4, byteSum(image.bytes().first(checksumOffset)));
}

// "Title (count):" and a line per record, or a note when the table lies outside the image.
template <typename Build, typename Record>
void describeTable(std::ostream& out, std::span<const std::uint8_t> image,
                   const typename Build::Header& header, const ImageTable<Build, Record>& table) {
    const std::uint64_t count = header.*table.count;
    const std::uint32_t address = header.*table.address;
    out << table.title << " (" << count << "):\n";
    const std::uint64_t offset =
        address >= ImageBaseAddress ? address - ImageBaseAddress : image.size() + 1;
    if (offset + count * table.layout.size > image.size()) {
        out << "  the table lies outside the image\n";
        return;
    }
    for (std::uint64_t n = 0; n < count; ++n) {
        out << "  " << n << ": ";
        table.layout.describe(
            out, table.layout.read(image, static_cast<std::size_t>(offset + n * table.layout.size)),
            ", ");
        out << "\n";
    }
}

}  // namespace weaver
