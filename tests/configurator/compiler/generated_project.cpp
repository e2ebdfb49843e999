/*
 * Fills the tables of a variant's project with rows that pass the editor rules, and then breaks or
 * changes single cells on request. The constructor saves default settings where the image needs
 * them, searches passing rows for each table and writes the documents. tables_ and rows_ run in
 * parallel: rows_[t] holds the cell texts of tables_[t]. plant and change edit rows_ in memory,
 * ask the rules for faults, and then write the documents again from rows_, so edits made to those
 * files from outside are lost.
 */
#include "tests/configurator/compiler/generated_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <pugixml.hpp>
#include <string>

#include "configurator/compiler/image_compiler.h"
#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_document.h"
#include "configurator/editors/table_document.h"
#include "configurator/update/update_command_line.h"
#include "configurator/variants/variant_registry.h"
#include "configurator/variants/variant_settings_form.h"

namespace weaver::testing {

// The first text is what passingRows puts in a new cell, and the later ones are its replacements
// in this order. A list column without items falls through to the general texts.
std::vector<std::string> cellTexts(const TableColumn& column) {
    if (column.editor == CellEditor::List && !column.items.empty()) return column.items;
    if (column.editor == CellEditor::CheckBox) return {"N", "Y"};
    return {"1", "0", "2", "8", "10", "100", "1000", "65262", "250", "192.168.0.10", "[1,1]", "x"};
}

namespace {

// Texts no rule of a numeric column lets pass.
const std::vector<std::string> kBreakingTexts = {"-7", "99999999", "zz"};

TableContent contentOf(const TableDescription& table,
                       const std::vector<std::vector<std::string>>& rows) {
    TableContent content(table);
    for (std::size_t r = 0; r < rows.size(); ++r) content.setRow(r, rows[r]);
    return content;
}

// Rows that pass the table's rules; empty when the search gives up.
std::vector<std::vector<std::string>> passingRows(const TableDescription& table, std::size_t rows) {
    const LangStrings lang;
    std::vector<std::vector<std::string>> cells;
    // For each row and column, the index of the text now in the cell. It only moves forward, so a
    // rejected text is not tried again in that cell.
    std::vector<std::vector<std::size_t>> tried;
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<std::string> row;
        for (const TableColumn& column : table.columns) row.push_back(cellTexts(column).front());
        cells.push_back(row);
        tried.emplace_back(table.columns.size(), 0);
        // Rows are added one at a time, and the whole table is checked after each change, so rules
        // that compare rows take part too. If the rules object to "1" in a plain cell, it becomes
        // "0", then "2", and so on.
        for (int attempt = 0;; ++attempt) {
            const auto fault = firstFault(table, contentOf(table, cells), lang);
            if (!fault) break;
            // The earlier rows passed before this one was added. A fault reported there cannot be
            // cured by changing row r, so the search gives up instead of going back.
            if (attempt > 500 || fault->row != r) return {};
            const std::vector<std::string> texts = cellTexts(table.columns[fault->column]);
            std::size_t& next = tried[r][fault->column];
            if (++next >= texts.size()) return {};
            cells[r][fault->column] = texts[next];
        }
    }
    return cells;
}

}  // namespace

GeneratedProject::GeneratedProject(int variant, std::filesystem::path projectDir, std::size_t rows)
    : variant_(variant), projectDir_(std::move(projectDir)) {
    std::filesystem::create_directories(projectDir_);
    // Without saved settings an update of these variants is refused: the image would carry the
    // address 0.0.0.0.
    const VariantRecord& record = variantRecord(variant_);
    // The settings are written only if the variant has a settings form and its image carries a
    // network address; other variants go on without ParGen.xml.
    if (const std::optional<ParGenForm> form = parGenForm(record);
        form && imageCarriesNetworkAddress(record)) {
        EXPECT_EQ(
            saveParGen(*form, parGenDefaults(*form), documentPath(projectDir_, DocumentId::ParGen)),
            "");
    }
    tables_ = editedTables(record, projectDir_);
    for (const EditedTable& edited : tables_) {
        // A table with fewer rows than asked for is filled completely, so the row counts may
        // differ between tables.
        const std::size_t fitting = std::min(rows, static_cast<std::size_t>(edited.table.rowCount));
        rows_.push_back(passingRows(edited.table, fitting));
        // passingRows returns no rows when it fails, which shows here as a wrong count. EXPECT is
        // used because ASSERT returns from the function, which a constructor does not allow.
        EXPECT_EQ(rows_.back().size(), fitting) << "variant " << variant << ": " << edited.window;
    }
    write();
}

// The tables must pass their rules before the call: `planted` starts empty, so faults left by an
// earlier call would upset the count made below.
std::vector<ProjectProblem> GeneratedProject::plant(std::size_t count) {
    const LangStrings lang;
    std::vector<ProjectProblem> planted;
    for (std::size_t n = 0; n < count && !tables_.empty(); ++n) {
        // With 3 tables, problem 4 goes to table 1, row 1 (both 0-based). Each table is thus
        // broken from its first row downwards.
        const std::size_t t = n % tables_.size();
        const std::size_t r = n / tables_.size();
        const TableDescription& table = tables_[t].table;
        auto& rows = rows_[t];
        if (r >= rows.size()) {
            ADD_FAILURE() << "no row left for problem " << n << " in " << tables_[t].window;
            break;
        }
        // Each problem starts looking in another column, so that they spread over the rules.
        bool broken = false;
        for (std::size_t shift = 0; shift < table.columns.size() && !broken; ++shift) {
            const std::size_t c = (n + shift) % table.columns.size();
            for (const std::string& text : kBreakingTexts) {
                const std::string kept = rows[r][c];
                rows[r][c] = text;
                // The whole table is checked again, because one text may upset several rules or
                // another row.
                const auto faults = tableFaults(table, contentOf(table, rows), lang);
                std::size_t inTable = 0;
                for (const ProjectProblem& problem : planted) {
                    inTable += problem.document == documentSchema(table.document).fileName;
                }
                // Accepted only if the text adds exactly one fault and the last one is in this
                // row. Rows planted earlier in this table lie above r, so the new fault is
                // expected at the back.
                if (faults.size() == inTable + 1 && faults.back().row == r) {
                    // The column comes from the reported fault, not from c, since a rule may blame
                    // a different cell than the one changed. Rows are counted from 1 here.
                    planted.push_back({documentSchema(table.document).fileName,
                                       static_cast<int>(r) + 1,
                                       table.columns[faults.back().column].attribute,
                                       {}});
                    broken = true;
                    break;
                }
                // A text that adds no fault, or more than one, is taken back before the next is
                // tried.
                rows[r][c] = kept;
            }
        }
        EXPECT_TRUE(broken) << "variant " << variant_ << ": no rule to break in row " << r + 1
                            << " of " << tables_[t].window;
    }
    write();
    return planted;
}

// An index out of range throws through at() before anything is changed. The check covers the whole
// table, so while a planted fault is left in it, a good text is refused as well.
bool GeneratedProject::change(std::size_t table, std::size_t row, std::size_t column,
                              const std::string& text) {
    auto& rows = rows_.at(table);
    const std::string kept = rows.at(row).at(column);
    rows[row][column] = text;
    if (firstFault(tables_[table].table, contentOf(tables_[table].table, rows), LangStrings())) {
        rows[row][column] = kept;
        return false;
    }
    write();
    return true;
}

// Needs at least one table; tables_.at(0) throws otherwise. The images are built in memory and
// compared there.
bool GeneratedProject::changeImageOfRow(std::size_t row) {
    ImageFiles before;
    BuildImage(variantRecord(variant_).image(), projectDir_, before);
    const TableDescription& table = tables_.at(0).table;
    for (std::size_t column = 0; column < table.columns.size(); ++column) {
        for (const std::string& text : cellTexts(table.columns[column])) {
            // The cell's present text is among those tried. It passes, but leaves the image the
            // same, so the loop goes on.
            if (!change(0, row, column, text)) continue;
            ImageFiles after;
            BuildImage(variantRecord(variant_).image(), projectDir_, after);
            // One differing file is enough for a variant with several image files.
            for (std::size_t n = 0; n < after.size(); ++n) {
                const auto a = before[n].bytes();
                const auto b = after[n].bytes();
                if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) return true;
            }
        }
    }
    return false;
}

void GeneratedProject::write() const {
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        const TableDescription& table = tables_[t].table;
        pugi::xml_document document;
        buildTableDocument(table, contentOf(table, rows_[t]), document,
                           variantRecord(variant_).versionComment());
        // ASSERT_TRUE ends this function at the first failed save, leaving the later tables
        // unwritten; the caller still goes on.
        ASSERT_TRUE(document.save_file(documentPath(projectDir_, table.document).c_str()));
    }
}

}  // namespace weaver::testing
