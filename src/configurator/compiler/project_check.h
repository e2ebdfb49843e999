#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "configurator/editors/table_description.h"
#include "configurator/shell/lang_strings.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// One problem of a project: where a technician has to look and what the editor would say.
struct ProjectProblem {
    std::string document;   // file name
    int row = 0;            // 1-based as the editors number rows; 0: not in one row
    std::string attribute;  // the column's document attribute; empty: not in one attribute
    std::string message;
    // The window that edits the document and the 0-based data column to correct, for whoever
    // opens the editor there; empty and nothing where no table editor shows it.
    std::string window = {};
    std::optional<std::size_t> column = std::nullopt;

    bool operator==(const ProjectProblem&) const = default;
};

// How much of its device area one image file fills.
struct ImageUse {
    std::string file;
    std::size_t bytes;
    std::size_t area;

    // Of the area, rounded to the nearest whole percent.
    std::size_t percent() const { return area == 0 ? 0 : (bytes * 100 + area / 2) / area; }
};

struct ProjectCheck {
    std::vector<ProjectProblem> problems;
    // Filled only when the compile went through.
    std::vector<ImageUse> images;
};

// A table editor of a variant and the window that shows it.
struct EditedTable {
    std::string window;
    TableDescription table;  // as made for the project
};

// The tables the variant's steps edit for the project's board type, each document once, in step
// order.
std::vector<EditedTable> editedTables(const VariantRecord& record,
                                      const std::filesystem::path& projectDir);

// Every rule that the editors' OK and the compile apply to the project in `projectDir`, over
// every row of every document the variant edits, in the variant's step order: the settings form,
// each table editor (each row's first broken rule), each mapping window (the stored definitions
// Create or Modify would refuse), each frame panel (each frame's first broken rule), the mapping
// registers the settings also use, what "Update Device" refuses before compiling, then the
// compile in memory (a fault in a row already listed is not listed again). Messages come from
// `lang`. Writes nothing.
ProjectCheck checkProject(const VariantRecord& record, const std::filesystem::path& projectDir,
                          const LangStrings& lang);

// The mapping rows whose register the communication settings also use, which the mapping editors
// refuse but a hand-made document may hold.
std::vector<ProjectProblem> registersTakenBySettings(const std::filesystem::path& projectDir);

}  // namespace weaver
