#pragma once

#include <QDialog>

#include "configurator/shell/configurator_state.h"

class QLabel;

namespace weaver {

// TFAbout: names the configurator, the product, its software code, version and manual code,
// and leads to the maker's product page. Its texts are fixed English; no language changes them.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(const ConfiguratorState& state, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Label4Click();

    const ConfiguratorState& state_;
    QLabel* image2_;
    QLabel* label2_;
    QLabel* label9_;
    QLabel* label10_;
    QLabel* label12_;
    QLabel* label4_;
};

}  // namespace weaver
