/*
 * Shows the five frames as a grid of controls and moves their values between those controls and a
 * J1939FramePanel. The constructor leaves out the row labels or priority lists that a window does
 * not want, and the other methods test for them before use. It creates the labels without text, so
 * setTexts has to run before they can be read. Values are not checked here; focusField lets a
 * caller lead the user to a field that failed a check.
 */
#include "configurator/editors/j1939_frame_panel_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "configurator/shell/lang_text.h"

namespace weaver {

namespace {

QComboBox* numberList(QWidget* parent, const QString& name, int items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    // The items are added in order from 0, so the index of an item is also its number;
    // listPosition relies on that.
    for (int item = 0; item < items; ++item) list->addItem(QString::number(item));
    return list;
}

QLineEdit* edit(QWidget* parent, const QString& name) {
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    return line;
}

std::string listPosition(const QComboBox* list) {
    return std::to_string(list->currentIndex());
}

}  // namespace

J1939FramePanelWidget::J1939FramePanelWidget(const FramePanelLook& look, QWidget* parent)
    : QWidget(parent), look_(look) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    // Without row labels the whole grid moves one column to the left, so no empty column remains.
    const int firstColumn = look.firstRowLabel ? 1 : 0;
    for (std::size_t c = 0; c < columnLabels_.size(); ++c) {
        columnLabels_[c] = new QLabel(this);
        grid->addWidget(columnLabels_[c], 0, firstColumn + static_cast<int>(c));
    }
    for (std::size_t k = 0; k < kPanelFrames; ++k) {
        Row& row = rows_[k];
        const QString n = QString::number(k + 1);
        const int line = static_cast<int>(k) + 1;
        if (look.firstRowLabel) {
            row.label = new QLabel(this);
            grid->addWidget(row.label, line, 0);
        }
        // A row without a list name keeps a null priority pointer, which setFrames and frames test
        // for.
        if (look.priorityLists[k]) {
            row.priority = numberList(this, look.priorityLists[k], kPriorityItems);
            grid->addWidget(row.priority, line, firstColumn);
        }
        // Object names count from 1: the first row has CB_DP_1, E_PGN_1 and so on.
        row.dataPage = numberList(this, "CB_DP_" + n, kDataPageItems);
        row.pgn = edit(this, "E_PGN_" + n);
        row.sourceAddress = edit(this, "E_SA_" + n);
        row.mnemonic = edit(this, "E_Mnemonic_" + n);
        grid->addWidget(row.dataPage, line, firstColumn + 1);
        grid->addWidget(row.pgn, line, firstColumn + 2);
        grid->addWidget(row.sourceAddress, line, firstColumn + 3);
        grid->addWidget(row.mnemonic, line, firstColumn + 4);
    }
    grid->setColumnStretch(firstColumn + 4, 1);
}

void J1939FramePanelWidget::setTexts(const ConfiguratorState& state) {
    for (std::size_t c = 0; c < columnLabels_.size(); ++c) {
        columnLabels_[c]->setText(langText(state, look_.firstColumnLabel + c));
    }
    if (!look_.firstRowLabel) return;
    for (std::size_t k = 0; k < kPanelFrames; ++k) {
        rows_[k].label->setText(langText(state, *look_.firstRowLabel + k));
    }
}

void J1939FramePanelWidget::setFrames(const J1939FramePanel& frames) {
    for (std::size_t k = 0; k < kPanelFrames; ++k) {
        Row& row = rows_[k];
        const J1939FrameRow& frame = frames[k];
        // findText gives -1 for a text that is not in the list, and that index clears the
        // selection.
        if (row.priority) row.priority->setCurrentIndex(row.priority->findText(qt(frame.priority)));
        const int dataPage = row.dataPage->findText(qt(frame.dataPage));
        row.dataPage->setCurrentIndex(dataPage);
        // A listed data page empties the remembered text, so a value from an earlier setFrames
        // call cannot come back.
        row.unlistedDataPage = dataPage < 0 ? frame.dataPage : std::string();
        row.pgn->setText(qt(frame.pgn));
        row.sourceAddress->setText(qt(frame.sourceAddress));
        row.mnemonic->setText(qt(frame.mnemonic));
    }
}

J1939FramePanel J1939FramePanelWidget::frames() const {
    J1939FramePanel frames;
    for (std::size_t k = 0; k < kPanelFrames; ++k) {
        const Row& row = rows_[k];
        // A remembered data page such as "5" is returned while the list shows nothing. Once the
        // user picks an item, the index is no longer negative and the choice replaces it.
        frames[k] = {
            row.priority ? listPosition(row.priority) : "0",
            row.dataPage->currentIndex() < 0 ? row.unlistedDataPage : listPosition(row.dataPage),
            fromQt(row.pgn->text()), fromQt(row.sourceAddress->text()),
            fromQt(row.mnemonic->text())};
    }
    return frames;
}

void J1939FramePanelWidget::focusField(std::size_t frame, FrameField field) {
    // A frame number past the last row throws std::out_of_range here.
    const Row& row = rows_.at(frame);
    switch (field) {
        case FrameField::DataPage: row.dataPage->setFocus(); return;
        case FrameField::Pgn: row.pgn->setFocus(); return;
        case FrameField::SourceAddress: row.sourceAddress->setFocus(); return;
    }
}

}  // namespace weaver
