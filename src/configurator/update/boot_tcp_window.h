#pragma once

#include <QDialog>

#include "common/clock.h"
#include "common/ui/prompter.h"
#include "configurator/shell/lang_text.h"
#include "configurator/update/address_fields.h"
#include "configurator/update/launcher_pages.h"
#include "configurator/update/program_launcher.h"
#include "configurator/update/send_ping.h"

class QLabel;

namespace weaver {

// TFBootTCP: the update launcher of the variants updated over Ethernet with a command line (and of
// the Modbus TCP master, through "Ethernet_Update.xml"). Page 1 takes the device's address and
// checks with "Ping" that the device answers; only after a successful ping in this showing does
// "Next" lead to page 2, the operations, whose button starts the variant's updater.
class TFBootTCP : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    TFBootTCP(ConfiguratorState& state, Prompter& prompter, ProgramLauncher& launcher,
              Pinger& pinger, Clock& clock, QWidget* parent = nullptr);

    void Set_Lang() override;
    // Whether the last ping of this showing found the device.
    bool Esegui_Ping() const { return pingSucceeded_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(int page);
    void showPingResult(std::size_t row, const QColor& colour);
    void Btn_PingClick();
    void Btn_NextClick();
    void Btn_UpdateClick();

    ConfiguratorState& state_;
    Prompter& prompter_;
    ProgramLauncher& launcher_;
    Pinger& pinger_;
    Clock& clock_;
    bool pingSucceeded_ = false;

    QLabel* lIpAddress_;
    AddressFields address_;
    QLabel* lPing_;
    QPushButton* btnPing_;
    QLabel* lPingResult_;
    LauncherPages pages_;
};

}  // namespace weaver
