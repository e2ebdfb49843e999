#pragma once

#include <QDialog>
#include <vector>

#include "bootloader/updater_command_line.h"
#include "configurator/shell/configurator_state.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace weaver {

// A child widget under the name the code refers to.
template <typename Widget>
Widget* namedChild(QWidget* parent, const char* name) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// The client area of the CAN, serial and TCP launchers.
inline constexpr int kLauncherWidth = 350;
inline constexpr int kLauncherHeight = 233;

// What the CAN, serial and TCP launchers share: page 1 ends with "Cancel" and "Next" in the
// bottom bar, page 2 is what to write and read back (the four boxes are ticked once, at
// creation, and then keep the user's choice for the run) with the button that starts the update.
struct LauncherPages {
    QPushButton* Btn_Cancel = nullptr;  // closes the window
    QPushButton* Btn_Next = nullptr;
    QLabel* L_Options = nullptr;
    QCheckBox* CB_Firmware = nullptr;
    QCheckBox* CB_Read_Firm = nullptr;
    QCheckBox* CB_Conf = nullptr;
    QCheckBox* CB_Read_Conf = nullptr;
    QPushButton* Btn_Update = nullptr;

    // Page 1 is `firstPage` with "Cancel" and "Next"; page 2 the operations.
    void showPage(int page, const std::vector<QWidget*>& firstPage) const;
    boot::UpdateOperations operations() const;
    // The LangStrings rows: "Cancel", "Next", then "Update Device Options" and the four boxes in
    // the rows from `optionsRow` on, and the update button.
    void setTexts(const ConfiguratorState& state, std::size_t cancelRow, std::size_t nextRow,
                  std::size_t optionsRow, std::size_t updateRow) const;
};

// Creates them in `window`, which gets the launchers' fixed size. Called after page 1 is built,
// so that the tab order runs from page 1 to the bottom bar.
LauncherPages addLauncherPages(QDialog* window);

}  // namespace weaver
