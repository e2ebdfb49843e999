#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "configurator/editors/j1939_frame_panel.h"
#include "configurator/shell/configurator_state.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace weaver {

// How one window shows the five frames.
struct FramePanelLook {
    std::size_t firstColumnLabel;  // LangStrings: Priority, then Data Page, PGN, Source Addr.,
                                   // Mnemonic
    // LangStrings of the first row's label, the others following; none for unlabelled rows.
    std::optional<std::size_t> firstRowLabel;
    // The object name of each row's priority list; none for a row without priority, which
    // stores 0.
    std::array<const char*, kPanelFrames> priorityLists;
};

// Five fixed J1939 frames, one row each: a priority list where the frame has one, a data page
// list, PGN, source address and mnemonic edits.
class J1939FramePanelWidget : public QWidget {
    Q_OBJECT
public:
    J1939FramePanelWidget(const FramePanelLook& look, QWidget* parent = nullptr);

    void setTexts(const ConfiguratorState& state);
    // A data page the list does not offer shows no item and is kept as it was.
    void setFrames(const J1939FramePanel& frames);
    J1939FramePanel frames() const;
    // Puts the keyboard focus on the control of `field` in row `frame`.
    void focusField(std::size_t frame, FrameField field);

private:
    struct Row {
        QLabel* label = nullptr;
        QComboBox* priority = nullptr;
        QComboBox* dataPage = nullptr;
        QLineEdit* pgn = nullptr;
        QLineEdit* sourceAddress = nullptr;
        QLineEdit* mnemonic = nullptr;
        std::string unlistedDataPage;
    };

    FramePanelLook look_;
    std::array<QLabel*, 5> columnLabels_{};
    std::array<Row, kPanelFrames> rows_;
};

}  // namespace weaver
