#pragma once

#include <QComboBox>

namespace weaver {

// The in-place editor of a drop-down cell: typed keys select the first item that begins with
// everything typed so far, whatever the case, blanks included; Backspace takes back a key.
class PrefixListBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool selectPrefix(const QString& prefix);

    QString typed_;
};

}  // namespace weaver
