#pragma once

#include <filesystem>
#include <vector>

#include "configurator/compiler/project_check.h"

namespace weaver::testing {

// A project whose every table editor holds `rows` rows (or as many as it has) that pass the
// editor's rules, found by trying each column's texts until no rule objects. Fails the running test
// when a table cannot be filled.
// Texts a cell of `column` may hold, tried in this order until the rules agree.
std::vector<std::string> cellTexts(const TableColumn& column);

class GeneratedProject {
public:
    GeneratedProject(int variant, std::filesystem::path projectDir, std::size_t rows);

    // Breaks one rule in each of `count` rows, spread over the tables (the first problem in the
    // first table, the next in the next, ...), writes the documents and returns what an editor
    // would point at: document, row and attribute, with an empty message.
    std::vector<ProjectProblem> plant(std::size_t count);
    bool hasTables() const { return !tables_.empty(); }
    const std::vector<EditedTable>& tables() const { return tables_; }

    // Sets one cell (0-based table, row and column) and writes the documents, when the table's
    // rules still pass with it; false, changing nothing, when they do not.
    bool change(std::size_t table, std::size_t row, std::size_t column, const std::string& text);
    // Changes one cell of `row` (0-based) of the first table to another passing text that
    // changes the compiled image; false when no such text is found.
    bool changeImageOfRow(std::size_t row);

private:
    void write() const;

    int variant_;
    std::filesystem::path projectDir_;
    std::vector<EditedTable> tables_;
    std::vector<std::vector<std::vector<std::string>>> rows_;  // by table, row, column
};

}  // namespace weaver::testing
