/*
 * Holds back a window's close while work scopes are open and repeats it when the outermost one
 * ends.
 */
#include "bootloader/close_when_done.h"

#include <QCloseEvent>
#include <QWidget>

namespace weaver::boot {

void CloseWhenDone::closeEvent(QCloseEvent& event) {
    if (!working()) {
        event.accept();
        return;
    }
    event.ignore();
    // A repeated request would otherwise save the extended title as the one to restore.
    if (closeAsked_) return;
    closeAsked_ = true;
    title_ = window_.windowTitle();
    window_.setWindowTitle(title_ + " - closes when the update has ended");
}

void CloseWhenDone::leave() {
    if (--depth_ > 0 || !closeAsked_) return;
    closeAsked_ = false;
    window_.setWindowTitle(title_);
    window_.close();
}

}  // namespace weaver::boot
