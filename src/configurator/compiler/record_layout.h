#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <vector>

#include "configurator/compiler/image_buffer.h"

namespace weaver {

// How a person reading an image sees one field: its name and value written to `out`. A field
// without one (a fixed or spare value) stays out of the description.
using ShowField = void (*)(std::ostream& out, const char* name, std::uint32_t value);

// "name 42".
void showDecimal(std::ostream& out, const char* name, std::uint32_t value);
// "name 0x0CFFC400", for identifiers and device addresses.
void showHex(std::ostream& out, const char* name, std::uint32_t value);

// One field of a record as the device reads it: `width` bytes (1, 2 or 4), least significant
// first, at `offset` from the record's start. Its value is the record member `source`: the
// builder writes the field from it, cut to the width, and the describer reads it back into it.
template <typename Record>
struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
    std::uint32_t Record::*source;
    ShowField show = showDecimal;
};

// A record type of an image: its size and its fields, the one place where its offsets are
// written. Bytes that no field covers are zero. The fields are listed in the order a person
// reads them, which need not be the order of their offsets.
template <typename Record>
struct RecordLayout {
    std::size_t size;
    std::vector<Field<Record>> fields;

    // Appends the record at the end of `image`.
    void append(ImageBuffer& image, const Record& record) const {
        const std::size_t at = image.length();
        image.appendZeros(size);
        writeFields(image, at, record);
    }

    // Writes zeros over the record's place at `at`, then its fields.
    void writeAt(ImageBuffer& image, std::size_t at, const Record& record) const {
        for (std::size_t i = 0; i < size; i += 4)
            image.writeAt(at + i, std::min<std::size_t>(4, size - i), 0);
        writeFields(image, at, record);
    }

    // The record at `at` of `bytes`, which must hold `size` bytes from there.
    Record read(std::span<const std::uint8_t> bytes, std::size_t at) const {
        Record record{};
        for (const Field<Record>& field : fields) {
            record.*field.source = readLittleEndian(bytes, at + field.offset, field.width);
        }
        return record;
    }

    // The fields a person reads, in table order, `separator` between them.
    void describe(std::ostream& out, const Record& record, const char* separator) const {
        const char* before = "";
        for (const Field<Record>& field : fields) {
            if (field.show == nullptr) continue;
            out << before;
            field.show(out, field.name, record.*field.source);
            before = separator;
        }
    }

private:
    void writeFields(ImageBuffer& image, std::size_t at, const Record& record) const {
        for (const Field<Record>& field : fields) {
            image.writeAt(at + field.offset, field.width, record.*field.source);
        }
    }
};

// The fields of `parts`, one part after the other: a layout composed of pieces that several
// layouts share.
template <typename Record>
std::vector<Field<Record>> joinFields(std::initializer_list<std::vector<Field<Record>>> parts) {
    std::vector<Field<Record>> fields;
    for (const std::vector<Field<Record>>& part : parts) {
        fields.insert(fields.end(), part.begin(), part.end());
    }
    return fields;
}

}  // namespace weaver
