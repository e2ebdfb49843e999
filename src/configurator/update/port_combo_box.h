#pragma once

#include <QComboBox>
#include <QRect>
#include <string>
#include <vector>

class QToolButton;

namespace weaver {

// A port list that shows a port too long for the box with its middle left out, so that ports
// differing only at the end ("/tmp/…/can", "/tmp/…/usb") still look different; the whole name is
// the tooltip, and the open list is as wide as its longest port.
class PortComboBox final : public QComboBox {
    Q_OBJECT
public:
    explicit PortComboBox(QWidget* parent = nullptr);

    // Shows `ports` in their order, the first selected (none when the list is empty).
    void setPorts(const std::vector<std::string>& ports);

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A launcher's port list and the button beside it that reads the ports again.
struct PortPicker {
    PortComboBox* list;
    QToolButton* refresh;  // Btn_COM_List; takes no focus
};

// Creates the list `listName` at `listGeometry` in `parent`, the refresh button right of it.
PortPicker addPortPicker(QWidget* parent, const char* listName, const QRect& listGeometry);

}  // namespace weaver
