/*
 * Selects items of a drop-down list by the keys typed so far, which typed_ holds for the life of
 * the widget, and leaves other keys to QComboBox.
 */
#include "configurator/editors/prefix_list_box.h"

#include <QKeyEvent>

namespace weaver {

void PrefixListBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && event->key() == Qt::Key_Backspace) {
        typed_.chop(1);
        // An emptied prefix would match the first item, so the selection stays instead.
        if (!typed_.isEmpty()) selectPrefix(typed_);
        return;
    }
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        // A key that continues no item starts a new prefix, as list boxes do.
        if (selectPrefix(typed_ + text)) {
            // After "Ap", a "B" that continues no item restarts the prefix as "B".
            typed_ += text;
        } else if (selectPrefix(text)) {
            typed_ = text;
        }
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool PrefixListBox::selectPrefix(const QString& prefix) {
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

}  // namespace weaver
