/*
 * Compares two configuration images by what they mean: each is decoded to text, the text is parsed
 * into sections of fields and numbered records, and these are matched and reported line by line.
 * projectSide, areaSide and fileSide bring a project, a device area or a saved file into one form,
 * an ImageSide with the bytes by file name and the names to compare. imageDifferences decodes the
 * files both sides list and passes the texts to descriptionDifferences. The raw bytes are compared
 * only when the texts agree. Input that cannot be read or decoded ends in a DiffRefusal.
 */
#include "configurator/compiler/image_diff.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "common/bounded_file.h"
#include "configurator/compiler/image_compiler.h"

namespace weaver {

namespace {

// Every image of the family fits in far less, and so does a saved device area.
constexpr std::uintmax_t kMaxImageFileBytes = 1024 * 1024;
// Records only one side has are named up to this many.
constexpr std::size_t kNamedRecords = 20;

using Fields = std::vector<std::pair<std::string, std::string>>;

// One heading of a description and what follows it: fields ("Name value") and numbered records
// ("12: Name value, Name value").
struct Section {
    std::string title;
    // A list, not a map, because a name can occur more than once.
    Fields fields;
    // Keyed by the number in the text, so records are matched by number and reported in ascending
    // order.
    std::map<std::uint64_t, std::string> records;
};

// The result points into the caller's text, which must outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The name ends at the first space, so "data page 0" becomes "data" and "page 0". fieldText joins
// them again, and fields that share a first word are paired in order.
std::pair<std::string, std::string> nameAndValue(std::string_view field) {
    field = trimmed(field);
    const std::size_t space = field.find(' ');
    if (space == std::string_view::npos) return {std::string(field), {}};
    return {std::string(field.substr(0, space)), std::string(trimmed(field.substr(space)))};
}

// A record's fields, a parenthesised group's parts each a field of its own: "id 0x0CFEF100
// (data page 0, PGN 65265), length 8" -> "id 0x0CFEF100", "data page 0", "PGN 65265", "length 8".
std::vector<std::string> recordFields(std::string_view record) {
    // Starts with one empty field so that back() is valid from the first character; an empty
    // record gives one empty field.
    std::vector<std::string> fields(1);
    for (std::size_t at = 0; at < record.size(); ++at) {
        if (record.substr(at, 2) == ", " || record.substr(at, 2) == " (") {
            fields.emplace_back();
            // Steps over the second character of the separator; the loop steps over the first.
            ++at;
        } else if (record[at] != ')') {
            fields.back() += record[at];
        }
    }
    return fields;
}

// "PGN 65262" and "PGN 65263" -> "PGN 65262 -> 65263": the words both begin with, once.
std::string changeText(const std::string& a, const std::string& b) {
    std::size_t common = 0;
    for (std::size_t at = 0; at < a.size() && at < b.size() && a[at] == b[at]; ++at) {
        // Moves on only at a space, so a word is never cut: the example shares "PGN 6526", but
        // only "PGN " is dropped. When one text is merely the start of the other, as with "Name"
        // and "Name 5", both are shown in full.
        if (a[at] == ' ') common = at + 1;
    }
    return a + " -> " + b.substr(common);
}

// "Receive frames (12):" -> "Receive frames".
std::string headingTitle(std::string_view line) {
    // Removes the colon, which the caller has checked for. Dropping the count as well lets
    // "Receive frames (12):" match "Receive frames (13):" on the other side.
    line.remove_suffix(1);
    if (line.ends_with(')')) {
        if (const std::size_t open = line.rfind(" ("); open != std::string_view::npos) {
            line = line.substr(0, open);
        }
    }
    return std::string(line);
}

// Reads the number of a record line and sets `rest` to where its text begins: "12: id" gives 12
// and 4. Without a number `rest` is left alone.
std::optional<std::uint64_t> recordNumber(std::string_view line, std::size_t& rest) {
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])) != 0) {
        ++digits;
    }
    // At most nine digits are accepted, so the conversion below cannot overflow.
    if (digits == 0 || digits > 9 || line.substr(digits, 2) != ": ") return std::nullopt;
    rest = digits + 2;
    return std::stoull(std::string(line.substr(0, digits)));
}

std::vector<Section> sections(std::string_view description) {
    // The first section has no title. It takes the fields that come before a heading.
    std::vector<Section> parsed(1);
    while (!description.empty()) {
        const std::size_t end = description.find('\n');
        const std::string_view line = description.substr(0, end);
        description =
            end == std::string_view::npos ? std::string_view() : description.substr(end + 1);
        // The size line is left out, so a different size is not reported as a changed field.
        if (line.empty() || line.starts_with("Image: ")) continue;
        if (!line.starts_with(' ')) {
            if (line.ends_with(':')) {
                parsed.push_back({headingTitle(line), {}, {}});
            } else {
                // An unindented line that is no heading, such as "Too short: the image is 512
                // bytes.", goes to the untitled section as a name without a value, even when it
                // follows a heading.
                parsed.front().fields.emplace_back(std::string(line), std::string());
            }
            continue;
        }
        const std::string_view body = trimmed(line);
        std::size_t rest = 0;
        if (const std::optional<std::uint64_t> number = recordNumber(body, rest)) {
            // A number that comes twice in a section keeps its last text.
            parsed.back().records[*number] = std::string(body.substr(rest));
        } else {
            parsed.back().fields.push_back(nameAndValue(body));
        }
    }
    return parsed;
}

// The untitled section has an empty name, and its lines get no prefix.
std::string placed(const std::string& where, const std::string& what) {
    return where.empty() ? what : where + ": " + what;
}

// "name value", or the name alone.
std::string fieldText(const std::string& name, const std::string& value) {
    std::string text = name;
    if (!value.empty()) {
        text += ' ';
        text += value;
    }
    return text;
}

std::string onlyIn(std::string what, const char* side) {
    what += " only in ";
    what += side;
    return what;
}

// Pairs each field of A with the first unused field of the same name in B, so a different order is
// no difference. If A has "x 1" and "x 2" and B has only "x 1", the result is "x 2 only in A".
void compareFields(const std::string& where, const Fields& a, const Fields& b,
                   std::vector<std::string>& out) {
    std::vector<bool> matched(b.size(), false);
    for (const auto& [name, value] : a) {
        std::size_t at = 0;
        while (at < b.size() && (matched[at] || b[at].first != name)) ++at;
        if (at == b.size()) {
            out.push_back(placed(where, onlyIn(fieldText(name, value), "A")));
            continue;
        }
        matched[at] = true;
        if (b[at].second != value) {
            out.push_back(
                placed(where, changeText(fieldText(name, value), fieldText(name, b[at].second))));
        }
    }
    // Whatever was not paired above exists only in B.
    for (std::size_t at = 0; at < b.size(); ++at) {
        if (!matched[at])
            out.push_back(placed(where, onlyIn(fieldText(b[at].first, b[at].second), "B")));
    }
}

// Field by field where both records have the same fields, as one describer writes them; else
// the whole record.
void compareRecord(const std::string& where, const std::string& a, const std::string& b,
                   std::vector<std::string>& out) {
    const std::vector<std::string> fieldsA = recordFields(a);
    const std::vector<std::string> fieldsB = recordFields(b);
    // With equal counts the fields are compared by position, without matching their names.
    if (fieldsA.size() != fieldsB.size()) {
        out.push_back(placed(where, a + " -> " + b));
        return;
    }
    for (std::size_t n = 0; n < fieldsA.size(); ++n) {
        if (fieldsA[n] != fieldsB[n])
            out.push_back(placed(where, changeText(fieldsA[n], fieldsB[n])));
    }
}

std::string recordList(const std::vector<std::uint64_t>& numbers) {
    std::string list;
    // 25 numbers give the first 20 and then ", ...".
    for (std::size_t n = 0; n < numbers.size() && n < kNamedRecords; ++n) {
        list += (n == 0 ? "" : ", ") + std::to_string(numbers[n]);
    }
    if (numbers.size() > kNamedRecords) list += ", ...";
    return list;
}

// Both sections have the same title, so A's serves for either side. Records are matched by number
// alone: one inserted in the middle shifts those behind it, which then appear as changed, and the
// highest number appears as only in B.
void compareRecords(const Section& a, const Section& b, std::vector<std::string>& out) {
    std::vector<std::uint64_t> onlyA;
    std::vector<std::uint64_t> onlyB;
    for (const auto& [number, record] : a.records) {
        const auto other = b.records.find(number);
        if (other == b.records.end()) {
            onlyA.push_back(number);
        } else if (other->second != record) {
            compareRecord(a.title + " " + std::to_string(number), record, other->second, out);
        }
    }
    for (const auto& [number, record] : b.records) {
        if (!a.records.contains(number)) onlyB.push_back(number);
    }
    // Pointers spare a copy of the two lists.
    for (const auto& [numbers, side] : {std::pair{&onlyA, "A"}, std::pair{&onlyB, "B"}}) {
        if (numbers->empty()) continue;
        out.push_back(placed(a.title, std::to_string(numbers->size()) +
                                          (numbers->size() == 1 ? " record" : " records") +
                                          " only in " + side + ": " + recordList(*numbers)));
    }
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& file) {
    const BoundedRead read = readBoundedFile(file, kMaxImageFileBytes);
    // A missing file is kept apart from a failed read, so that the message can say which it was.
    if (!read.exists || !read.error.empty()) {
        throw DiffRefusal{"Cannot read " + file.string() + ": " +
                          (read.exists ? read.error : "No such file or directory")};
    }
    return {read.content.begin(), read.content.end()};
}

// Returns a pointer into the layout, valid as long as the layout is, or null when no file has that
// name.
const ImageFileLayout* layoutFile(const VariantImageLayout& layout, const std::string& name) {
    const auto found = std::ranges::find_if(
        layout.files, [&name](const ImageFileLayout& file) { return name == file.name; });
    return found == layout.files.end() ? nullptr : &*found;
}

// The file of the layout that the configuration area holds: the one at the image's base address,
// else the first.
const ImageFileLayout& areaFile(const VariantImageLayout& layout) {
    // front() needs a layout with at least one file.
    const auto found =
        std::ranges::find(layout.files, ImageBaseAddress, &ImageFileLayout::firstAddress);
    return found == layout.files.end() ? layout.files.front() : *found;
}

std::string describe(const ImageFileLayout& file, const ImageSide& side) {
    // at() relies on the name being present: the three functions that make a side store the bytes
    // of each name they list in `compared`.
    const std::vector<std::uint8_t>& image = side.files.at(file.name);
    // A describer that needs only the image comes first; describeWith also takes the bytes of a
    // second file.
    if (file.describe != nullptr) return file.describe(image);
    if (file.describeWith == nullptr) {
        throw DiffRefusal{"Decoding " + std::string(file.name) +
                          " of this product variant is not available in this build."};
    }
    const auto beside = side.files.find(file.describedBeside);
    // Happens for a side made from a device area, which holds a single file.
    if (beside == side.files.end()) {
        throw DiffRefusal{std::string(file.name) + " cannot be decoded without " +
                          file.describedBeside};
    }
    return file.describeWith(image, beside->second);
}

std::optional<std::size_t> firstDifferentByte(const std::vector<std::uint8_t>& a,
                                              const std::vector<std::uint8_t>& b) {
    // Limits the comparison to the shorter image, so neither is read past its end. Bytes beyond
    // that length play no part in the result.
    const std::size_t length = std::min(a.size(), b.size());
    const auto [atA, atB] =
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(length), b.begin());
    if (atA == a.begin() + static_cast<std::ptrdiff_t>(length)) return std::nullopt;
    return static_cast<std::size_t>(atA - a.begin());
}

}  // namespace

// Compiles the project in memory and writes no file. A CompileError from the build passes through
// to the caller.
ImageSide projectSide(const VariantImageLayout& layout, const std::filesystem::path& projectDir) {
    ImageFiles files;
    BuildImage(layout, projectDir, files);
    ImageSide side;
    for (const ImageFile& file : files) {
        const auto bytes = file.bytes();
        // Copied, because the buffers go away when this function returns.
        side.files[file.name] = {bytes.begin(), bytes.end()};
        side.compared.push_back(file.name);
    }
    return side;
}

ImageSide areaSide(const VariantImageLayout& layout, std::vector<std::uint8_t> area) {
    const ImageFileLayout& file = areaFile(layout);
    // An area read from a device can be longer than the image in it. A fixed-length image ends at
    // its capacity, so the rest is cut off; an image that grows with its tables has no such known
    // end and keeps everything.
    if (file.fixedLength && area.size() > file.capacity) area.resize(file.capacity);
    ImageSide side;
    side.files[file.name] = std::move(area);
    side.compared.emplace_back(file.name);
    return side;
}

ImageSide fileSide(const VariantImageLayout& layout, const std::filesystem::path& file) {
    const ImageFileLayout* named = layoutFile(layout, file.filename().string());
    // A name that is not in the layout is taken for a saved device area.
    if (named == nullptr) return areaSide(layout, readFile(file));
    ImageSide side;
    side.files[named->name] = readFile(file);
    side.compared.emplace_back(named->name);
    if (named->describedBeside != nullptr) {
        // The second file is expected in the same folder. It goes into `files` but not into
        // `compared`, so it helps with decoding and is not compared itself.
        side.files[named->describedBeside] = readFile(file.parent_path() / named->describedBeside);
    }
    return side;
}

std::vector<std::string> descriptionDifferences(std::string_view a, std::string_view b) {
    const std::vector<Section> sectionsA = sections(a);
    const std::vector<Section> sectionsB = sections(b);
    std::vector<std::string> out;
    // Sections are paired by title in the way compareFields pairs fields, each section of B at
    // most once.
    std::vector<bool> matched(sectionsB.size(), false);
    for (const Section& section : sectionsA) {
        std::size_t at = 0;
        while (at < sectionsB.size() && (matched[at] || sectionsB[at].title != section.title)) ++at;
        if (at == sectionsB.size()) {
            // A section without a partner is reported by its title alone, without its fields and
            // records.
            out.push_back(onlyIn(section.title, "A"));
            continue;
        }
        matched[at] = true;
        compareFields(section.title, section.fields, sectionsB[at].fields, out);
        compareRecords(section, sectionsB[at], out);
    }
    for (std::size_t at = 0; at < sectionsB.size(); ++at) {
        if (!matched[at]) out.push_back(onlyIn(sectionsB[at].title, "B"));
    }
    return out;
}

std::vector<std::string> imageDifferences(const VariantImageLayout& layout, const ImageSide& a,
                                          const ImageSide& b) {
    std::vector<std::string> out;
    bool comparedAny = false;
    for (const ImageFileLayout& file : layout.files) {
        const std::string name = file.name;
        // Files that only one side lists are passed over, including one that was loaded just to
        // decode another.
        if (std::ranges::find(a.compared, name) == a.compared.end() ||
            std::ranges::find(b.compared, name) == b.compared.end()) {
            continue;
        }
        comparedAny = true;
        // The file name is put in front only when the layout has several files to tell apart.
        const std::string prefix = layout.files.size() > 1 ? name + ": " : "";
        std::vector<std::string> differences =
            descriptionDifferences(describe(file, a), describe(file, b));
        // Equal texts can still hide a difference in bytes that no field covers, so the first such
        // offset is reported instead.
        if (differences.empty()) {
            if (const auto offset = firstDifferentByte(a.files.at(name), b.files.at(name))) {
                differences.push_back("bytes differ from offset " + std::to_string(*offset) +
                                      ", outside the decoded fields");
            }
        }
        for (const std::string& line : differences) out.push_back(prefix + line);
    }
    // Refused, because an empty result would read as two equal images.
    if (!comparedAny) throw DiffRefusal{"The two sides hold no image file in common."};
    return out;
}

}  // namespace weaver
