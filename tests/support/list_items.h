/*
 * Copies the texts of a combo box or list widget into a string list, so that a test can compare
 * the whole content at once.
 */
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

namespace weaver::testing {

// The texts a list shows, in order.
inline QStringList items(const QComboBox* list) {
    QStringList result;
    for (int i = 0; i < list->count(); ++i) result << list->itemText(i);
    return result;
}

inline QStringList items(const QListWidget* list) {
    QStringList result;
    for (int i = 0; i < list->count(); ++i) result << list->item(i)->text();
    return result;
}

}  // namespace weaver::testing
