#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace weaver::testing {

// Clicks `button` as a user would; the object name of the modal window the click showed (closed
// again at once, as its Cancel would), or an empty text when none came up.
inline QString clickAndCloseModal(QAbstractButton& button) {
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            modal->close();
        }
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QApplication::processEvents();
    return shown;
}

}  // namespace weaver::testing
