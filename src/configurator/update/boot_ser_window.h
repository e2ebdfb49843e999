#pragma once

#include <QDialog>

#include "common/ui/prompter.h"
#include "configurator/update/boot_can_window.h"
#include "configurator/update/launcher_pages.h"
#include "configurator/update/program_launcher.h"

class QLabel;
class QToolButton;

namespace weaver {

class PortComboBox;

// TFBootSer: the update launcher of the variants with two board types when the board is not
// updated over Ethernet. Page 1 tells how to put the device into its boot mode and picks its
// serial port, page 2 the operations, whose button starts the variant's serial updater. The texts
// are applied once, at creation: a later language change does not reach this window.
class TFBootSer : public QDialog {
    Q_OBJECT
public:
    TFBootSer(ConfiguratorState& state, Prompter& prompter, ProgramLauncher& launcher,
              PortLister enumPorts, QWidget* parent = nullptr);

    void update_ComPort();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setTexts();
    void showPage(int page);
    void Btn_NextClick();
    void Btn_UpdateClick();

    ConfiguratorState& state_;
    Prompter& prompter_;
    ProgramLauncher& launcher_;
    PortLister enumPorts_;

    QLabel* lSwDesc_;
    std::vector<QLabel*> steps_;  // L_Steps1 to L_Steps5
    PortComboBox* cbCom_;
    QToolButton* btnComList_;
    LauncherPages pages_;
};

}  // namespace weaver
