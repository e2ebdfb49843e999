#pragma once

#include <QDialog>

#include "common/clock.h"
#include "configurator/update/address_fields.h"
#include "configurator/update/boot_can_window.h"
#include "configurator/update/send_ping.h"

class QCheckBox;
class QFrame;

namespace weaver {

// TFBoot: the USB form picks the converter's USB port and what to write and starts the USB
// updater; the Ethernet form (variant 10) checks that the device answers a ping, writes
// "Ethernet_Update.xml" in AppDir and starts the Ethernet updater. The form is chosen by
// Form_Type before each showing and rebuilt then.
class TFBoot : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEthernetForm = 1;
    static constexpr int kUsbForm = 2;

    TFBoot(ConfiguratorState& state, Prompter& prompter, ProgramLauncher& launcher,
           PortLister enumPorts, Pinger& pinger, Clock& clock, QWidget* parent = nullptr);

    int Form_Type = kUsbForm;

    void Set_Lang();
    void update_ComPort();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void Btn_UpdateClick();
    void updateUsb();
    void updateEthernet();

    ConfiguratorState& state_;
    Prompter& prompter_;
    ProgramLauncher& launcher_;
    PortLister enumPorts_;
    Pinger& pinger_;
    Clock& clock_;

    // Kept for the run: put back at every showing, stored by the USB form's update.
    int rememberedOption_ = 0;
    bool rememberedReadBack_ = false;

    QFrame* pTitle_;
    QFrame* pSerial_;
    QFrame* pIpAddress_;
    QFrame* pOptions_;
    QFrame* pButton_;
    QLabel* lSwDesc_;
    QLabel* lComPort_;
    PortComboBox* cbComPort_;
    QToolButton* btnComList_;
    QLabel* lIpAddress_;
    AddressFields address_;
    QLabel* lUpdateOption_;
    QComboBox* cbUpdateOptions_;
    QCheckBox* cbReadBack_;
    QPushButton* btnCancel_;
    QPushButton* btnUpdate_;
};

}  // namespace weaver
