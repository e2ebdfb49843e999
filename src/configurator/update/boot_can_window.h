#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/prompter.h"
#include "configurator/shell/lang_text.h"
#include "configurator/update/launcher_pages.h"
#include "configurator/update/program_launcher.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace weaver {

class PortComboBox;

using PortLister = std::function<std::vector<std::string>()>;

// TFBootCAN: picks the USB-to-CAN adapter's port, the CAN bit rate and the operations, then
// starts the CAN updater with them. Page 1 is the port and bit rate, page 2 the operations; the
// window stays on page 2 after the updater has run, until the user closes it.
class TFBootCAN : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    TFBootCAN(ConfiguratorState& state, Prompter& prompter, ProgramLauncher& launcher,
              PortLister enumPorts, QWidget* parent = nullptr);

    void Set_Lang() override;
    void update_ComPort();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPage(int page);
    void Btn_NextClick();
    void Btn_UpdateClick();

    ConfiguratorState& state_;
    Prompter& prompter_;
    ProgramLauncher& launcher_;
    PortLister enumPorts_;

    QLabel* lSwDesc_;
    QLabel* lComList_;
    PortComboBox* cbCom_;
    QToolButton* btnComList_;
    QLabel* lBaud_;
    QComboBox* cbCanSearch_;
    LauncherPages pages_;
};

}  // namespace weaver
