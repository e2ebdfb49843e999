/*
 * Shows the result of checkProject as a table with a summary of the image files below it. The
 * constructor checks nothing, so the table stays empty until refresh runs. Table line n stands for
 * problems_[n]; refresh sets both together, and openLine relies on that match to find the problem
 * behind a double click. After the editor callback returns, openLine refreshes, so the list
 * reflects what was changed.
 */
#include "configurator/shell/check_project_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "configurator/shell/lang_text.h"

namespace weaver {

namespace {

QTableWidgetItem* readOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Cells are editable by default, and a double click would then start editing the cell as well
    // as opening the problem.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// One line per image file; an empty list gives an empty text.
QString imageUseText(const std::vector<ImageUse>& images) {
    QStringList lines;
    for (const ImageUse& use : images) {
        lines << QString("%1: %2 of %3 bytes (%4 %)")
                     .arg(qt(use.file))
                     .arg(use.bytes)
                     .arg(use.area)
                     .arg(use.percent());
    }
    return lines.join('\n');
}

}  // namespace

TFCheckProject::TFCheckProject(ConfiguratorState& state, OpenProblem open, QWidget* parent)
    : QDialog(parent), state_(state), open_(std::move(open)) {
    setObjectName("TFCheckProject");
    setWindowTitle("Check Project");
    sgProblems_ = new QTableWidget(0, 4, this);
    sgProblems_->setObjectName("SG_Problems");
    sgProblems_->setHorizontalHeaderLabels({"Document", "Row", "Column", "Problem"});
    sgProblems_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgProblems_->horizontalHeader()->setStretchLastSection(true);
    sgProblems_->verticalHeader()->hide();
    // The table reports line and column, but the problem depends on the line alone.
    connect(sgProblems_, &QTableWidget::cellDoubleClicked, this,
            [this](int line, int) { openLine(line); });
    lbImages_ = new QLabel(this);
    lbImages_->setObjectName("LB_Images");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Btn_Close");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sgProblems_);
    layout->addWidget(lbImages_);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(760, 420);
}

void TFCheckProject::refresh() {
    const ProjectCheck check = checkProject(state_.record, state_.projectDir(), state_.lang);
    problems_ = check.problems;
    // Shrinking the row count deletes the surplus items, so no line of a longer earlier list
    // remains; setItem below replaces the items of the lines that stay.
    sgProblems_->setRowCount(static_cast<int>(problems_.size()));
    for (std::size_t n = 0; n < problems_.size(); ++n) {
        const ProjectProblem& problem = problems_[n];
        const int line = static_cast<int>(n);
        sgProblems_->setItem(line, 0, readOnlyItem(qt(problem.document)));
        // Row 0 means the problem has no row, and its cell is left blank.
        sgProblems_->setItem(line, 1,
                             readOnlyItem(problem.row != 0 ? QString::number(problem.row) : ""));
        sgProblems_->setItem(line, 2, readOnlyItem(qt(problem.attribute)));
        sgProblems_->setItem(line, 3, readOnlyItem(qt(problem.message)));
    }
    sgProblems_->resizeColumnsToContents();
    lbImages_->setText(problems_.empty() ? "No problem.\n" + imageUseText(check.images)
                                         : imageUseText(check.images));
}

void TFCheckProject::openLine(int line) {
    // An empty callback makes the double click do nothing, since calling an empty std::function
    // would throw.
    if (line < 0 || static_cast<std::size_t>(line) >= problems_.size() || !open_) return;
    open_(problems_[static_cast<std::size_t>(line)]);
    // The callback holds a reference into problems_, which refresh replaces, so the refresh has to
    // wait until the callback has returned.
    refresh();
}

}  // namespace weaver
