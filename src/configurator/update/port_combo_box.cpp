/*
 * Keeps the full port name as the item text and shortens it only while painting, so currentText
 * still gives a name that can be used to open the port. setPorts refills the list, and the tooltip
 * follows through currentTextChanged. addPortPicker places such a list and its button but connects
 * nothing to the button, so the caller has to do that.
 */
#include "configurator/update/port_combo_box.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStylePainter>
#include <QToolButton>

namespace weaver {

PortComboBox::PortComboBox(QWidget* parent) : QComboBox(parent) {
    view()->setTextElideMode(Qt::ElideMiddle);
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

void PortComboBox::setPorts(const std::vector<std::string>& ports) {
    clear();
    for (const std::string& port : ports) addItem(QString::fromStdString(port));
    setCurrentIndex(count() > 0 ? 0 : -1);
}

// The width is worked out at each opening because setPorts may have changed the names, and before
// the base call, which lays out the popup.
void PortComboBox::showPopup() {
    // Room for the longest port and the scroll bar beside it.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth() + 20);
    QComboBox::showPopup();
}

void PortComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect text =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Only this local option gets the shortened text. The width comes from the style's edit field,
    // so the arrow's space is already taken off.
    option.currentText =
        fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, text.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

PortPicker addPortPicker(QWidget* parent, const char* listName, const QRect& listGeometry) {
    auto* list = new PortComboBox(parent);
    list->setObjectName(listName);
    list->setGeometry(listGeometry);
    auto* refresh = new QToolButton(parent);
    refresh->setObjectName("Btn_COM_List");
    refresh->setIcon(parent->style()->standardIcon(QStyle::SP_BrowserReload));
    // QRect::right() is left + width - 1, so + 11 leaves ten free pixels: a list at x 20 and 200
    // wide ends at 219, and the button starts at 230.
    refresh->setGeometry(listGeometry.right() + 11, listGeometry.top() - 3, 28, 28);
    refresh->setFocusPolicy(Qt::NoFocus);
    return {list, refresh};
}

}  // namespace weaver
