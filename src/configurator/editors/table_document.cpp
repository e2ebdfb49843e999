/*
 * Moves a table between its XML document and a grid of plain cell texts, and checks it on the way
 * out. loadTable fills a TableContent from the document's rows and records what a later save would
 * lose. tableRows then decides which grid rows count as the table, and the rule checks, the
 * question about dropped rows and the written document all build on that one answer. Attributes
 * that no column covers travel beside the cells and are matched to their rows again by position
 * when the document is built.
 */
#include "configurator/editors/table_document.h"

#include <algorithm>
#include <utility>

#include "common/xml_document.h"
#include "configurator/editors/table_rules.h"

namespace weaver {

TableContent::TableContent(std::size_t rowCount, std::size_t columnCount)
    : columnCount_(columnCount), rows_(rowCount, RowCells(columnCount)) {}

TableContent::TableContent(const TableDescription& table)
    : TableContent(static_cast<std::size_t>(table.rowCount), table.columns.size()) {}

void TableContent::setCell(std::size_t row, std::size_t column, std::string text) {
    rows_.at(row).at(column) = std::move(text);
}

// Pads or cuts the cells to the column count, so every row keeps the same width and cell() can
// reach each column whatever the caller passed.
void TableContent::setRow(std::size_t row, RowCells cells) {
    cells.resize(columnCount_);
    rows_.at(row) = std::move(cells);
}

void TableContent::clear() {
    for (RowCells& row : rows_) row.assign(columnCount_, std::string());
}

void TableContent::Delete_Row(std::size_t row) {
    if (row >= rows_.size()) return;
    // Copies from the top down, so each row is read before it is overwritten. The row count stays
    // fixed, which is why the last row is emptied rather than removed.
    for (std::size_t r = row; r + 1 < rows_.size(); ++r) rows_[r] = rows_[r + 1];
    rows_.back().assign(columnCount_, std::string());
}

void TableContent::insertRow(std::size_t row) {
    if (row >= rows_.size()) return;
    // Runs from the bottom up; going down instead would copy the contents of `row` into every row
    // after it.
    for (std::size_t r = rows_.size() - 1; r > row; --r) rows_[r] = rows_[r - 1];
    rows_[row].assign(columnCount_, std::string());
}

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The load ends at the first row that lacks an attribute without default; the rows before it stay.
void stopAtRowWithout(TableLoad& load, const std::string& name, std::size_t row,
                      const std::string& attribute) {
    const std::string number = std::to_string(row + 1);
    load.error = name + ": row " + number + " has no attribute " + quoted(attribute) +
                 "; it and the rows after it are not shown.";
    load.lossQuestion = name + " could not be read from row " + number +
                        " on. Saving writes only the rows shown and drops the others "
                        "from the file. Save anyway?";
}

// Compares with all columns, including hidden ones and those with a fixed saved text. Their
// attributes are written from the columns themselves, so collecting them here would write them
// twice.
RowAttributes otherAttributes(const TableDescription& table, pugi::xml_node row) {
    RowAttributes other;
    for (const pugi::xml_attribute attribute : row.attributes()) {
        const bool shown = std::ranges::any_of(table.columns, [&](const TableColumn& column) {
            return column.attribute == attribute.name();
        });
        if (!shown) other.emplace_back(attribute.name(), attribute.value());
    }
    return other;
}

}  // namespace

TableLoad loadTable(const TableDescription& table, const std::filesystem::path& path) {
    TableLoad load{TableContent(table), {}, {}, {}, 0, {}};
    const LoadedXml loaded = loadXmlFile(path);
    // A missing document is no error: the empty table is returned with no message and no question
    // before saving.
    if (!loaded.exists) return load;
    const std::string name = quoted(path.filename().string());
    if (!loaded.failure().empty()) {
        load.error = name + " " + loaded.failure();
        load.lossQuestion = name +
                            " could not be read. Saving replaces it with the table shown. "
                            "Save anyway?";
        return load;
    }
    const std::vector<pugi::xml_node> rows = documentRows(loaded.document);
    // Set before the rows are read, so a load that stops early still reports the full count of
    // stored rows.
    load.storedRows = rows.size();
    const std::size_t shown = std::min(rows.size(), load.content.rowCount());
    for (std::size_t r = 0; r < shown; ++r) {
        RowCells cells;
        for (const TableColumn& column : table.columns) {
            const pugi::xml_attribute attribute = rows[r].attribute(column.attribute.c_str());
            // Tested before the attribute itself, so a stored value is ignored and a missing one
            // does not stop the load. The empty cell keeps the later cells in their columns.
            if (column.savedAs) {
                cells.emplace_back();
            } else if (attribute && column.transform) {
                cells.push_back(column.transform->toCell(attribute.value(), column.items));
            } else if (attribute) {
                cells.emplace_back(attribute.value());
            } else if (column.defaultWhenMissing) {
                // The default is taken as cell text directly and does not pass through the
                // column's transform.
                cells.push_back(*column.defaultWhenMissing);
            } else {
                stopAtRowWithout(load, name, r, column.attribute);
                return load;
            }
        }
        // Reached only when every column got its cell, so a row that stops the load leaves nothing
        // half filled, and otherAttributes stays in step with the rows shown.
        load.content.setRow(r, std::move(cells));
        if (table.carriesOtherAttributes)
            load.otherAttributes.push_back(otherAttributes(table, rows[r]));
    }
    // With 260 stored rows and a grid of 250, the notice and the question name 10 dropped rows and
    // a capacity of 250.
    if (rows.size() > shown) {
        const std::string capacity = std::to_string(shown);
        const std::string extra = std::to_string(rows.size() - shown);
        load.notice = name + " holds " + std::to_string(rows.size()) + " rows; only the first " +
                      capacity + " are shown, and OK will drop the other " + extra + ".";
        load.lossQuestion = "Saving drops the " + extra + " rows of " + name + " past row " +
                            capacity + ". Save anyway?";
    }
    return load;
}

std::vector<std::size_t> tableRows(const TableDescription& table, const TableContent& content) {
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < content.rowCount(); ++r) {
        if (!isBlank(content.cell(r, table.keyColumn))) {
            rows.push_back(r);
        } else if (table.extent == TableExtent::UpToFirstBlankKey) {
            // The first blank key ends the table, so keys further down do not count. With the
            // other extent the loop goes on and merely skips the row.
            break;
        }
    }
    return rows;
}

std::string droppedRowsQuestion(const TableDescription& table, const TableContent& content,
                                const LangStrings& lang) {
    const std::vector<std::size_t> saved = tableRows(table, content);
    std::size_t dropped = 0;
    std::optional<std::size_t> firstDropped;
    // Walks the grid and the saved rows together; since the saved rows are in ascending order, one
    // index is enough to tell whether r is among them.
    for (std::size_t r = 0, next = 0; r < content.rowCount(); ++r) {
        if (next < saved.size() && saved[next] == r) {
            ++next;
            continue;
        }
        const RowCells& cells = content.row(r);
        // Rows without any data are lost silently, as there is nothing to ask about.
        if (std::all_of(cells.begin(), cells.end(), isBlank)) continue;
        ++dropped;
        if (!firstDropped) firstDropped = r;
    }
    if (dropped == 0) return {};
    const std::string key = trimmed(lang.get(table.columns[table.keyColumn].headerRow));
    const std::string count = std::to_string(dropped);
    const std::string first = std::to_string(*firstDropped + 1);
    if (table.extent == TableExtent::UpToFirstBlankKey) {
        // The saved rows here run from 0 without gaps, so their count leads to the blank key. With
        // keys in rows 1 to 3 and data in row 6, the text says that row 4 has no key and that 1
        // row from row 6 on is dropped.
        const std::string end = std::to_string(saved.size() + 1);
        return "Row " + end + " has no " + key + ", so the table ends above it. Saving drops the " +
               count + " rows from row " + first + " on that hold data. Save anyway?";
    }
    return "Saving drops the " + count + " rows that hold data but have no " + key +
           ", the first being row " + first + ". Save anyway?";
}

std::vector<TableFault> tableFaults(const TableDescription& table, const TableContent& content,
                                    const LangStrings& lang) {
    std::vector<TableFault> faults;
    std::vector<RowCells> checked;
    for (std::size_t r : tableRows(table, content)) {
        for (const TableRule& rule : table.rules) {
            if (std::optional<RuleFailure> failure = rule(content.row(r), checked, lang)) {
                const std::string prefix =
                    failure->fixedPrefix.value_or(lang.get(table.errorPrefixRow));
                // The number is the row's place in the grid, counted from 1, not its place among
                // the saved rows, so it still fits when blank rows are skipped.
                faults.push_back(TableFault{prefix + std::to_string(r + 1) + failure->message, r,
                                            failure->column});
                break;
            }
        }
        // Added even after a failure, so that rules looking at the rows above see all of the
        // table's rows.
        checked.push_back(content.row(r));
    }
    return faults;
}

std::optional<TableFault> firstFault(const TableDescription& table, const TableContent& content,
                                     const LangStrings& lang) {
    std::vector<TableFault> faults = tableFaults(table, content, lang);
    if (faults.empty()) return std::nullopt;
    return std::move(faults.front());
}

std::optional<std::string> Controllo_dati(const TableDescription& table,
                                          const TableContent& content, const LangStrings& lang) {
    if (std::optional<TableFault> fault = firstFault(table, content, lang)) return fault->message;
    return std::nullopt;
}

// With three stored rows, new numbers {0, none, 1} and two saved rows, the result holds the
// attributes of stored rows 0 and 2. A saved row that no stored row maps to keeps an empty list.
std::vector<RowAttributes> carriedAttributes(
    const std::vector<RowAttributes>& stored,
    const std::vector<std::optional<std::size_t>>& newNumbers, std::size_t savedRows) {
    std::vector<RowAttributes> carried(savedRows);
    for (std::size_t frame = 0; frame < stored.size() && frame < newNumbers.size(); ++frame) {
        if (newNumbers[frame] && *newNumbers[frame] < savedRows) {
            carried[*newNumbers[frame]] = stored[frame];
        }
    }
    return carried;
}

void buildTableDocument(const TableDescription& table, const TableContent& content,
                        pugi::xml_document& document, const std::string& comment,
                        const std::vector<RowAttributes>& carried) {
    const DocumentSchema& schema = documentSchema(table.document);
    pugi::xml_node root = startDocument(
        document, table.rootElement ? table.rootElement : schema.rootElement, comment.c_str());
    // The position in this list, not the grid row, indexes `carried`; the caller must have sized
    // and numbered it from the same table rows.
    const std::vector<std::size_t> rows = tableRows(table, content);
    for (std::size_t position = 0; position < rows.size(); ++position) {
        const std::size_t r = rows[position];
        pugi::xml_node row = root.append_child(kTableRowElement);
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const TableColumn& column = table.columns[c];
            if (column.transform) {
                // When the transform returns nothing, the attribute is left out. Such a column
                // needs a default for missing values, or the next load stops at that row.
                if (const std::optional<std::string> stored =
                        column.transform->toDocument(content.cell(r, c))) {
                    row.append_attribute(column.attribute.c_str()).set_value(stored->c_str());
                }
                continue;
            }
            row.append_attribute(column.attribute.c_str())
                .set_value(column.savedAs ? column.savedAs->c_str() : content.cell(r, c).c_str());
        }
        if (position < carried.size()) {
            for (const auto& [name, value] : carried[position]) {
                row.append_attribute(name.c_str()).set_value(value.c_str());
            }
        }
    }
}

}  // namespace weaver
