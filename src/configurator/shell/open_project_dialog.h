#pragma once

#include <QDialog>
#include <QStringList>

#include "configurator/shell/lang_text.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace weaver {

// TFOpenConf: lists the project folders and returns the chosen name in Name_Conf, which is empty
// when the list is.
class TFOpenConf : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    explicit TFOpenConf(ConfiguratorState& state, QWidget* parent = nullptr);
    void Set_Lang() override;
    const QString& Name_Conf() const { return nameConf_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ConfiguratorState& state_;
    QLabel* lSwDesc_;
    QLabel* label1_;
    QListWidget* listBox1_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
    QStringList sl_;
    QString nameConf_;
};

}  // namespace weaver
