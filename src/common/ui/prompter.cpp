/*
 * Sends all four kinds of message through show, which builds a QMessageBox, relabels its buttons
 * and blocks until the user answers. Only confirm looks at the answer; the others offer OK alone.
 */
#include "common/ui/prompter.h"

#include <QAbstractButton>
#include <utility>

namespace weaver {

MessageBoxPrompter::MessageBoxPrompter(QString title, std::function<ButtonTexts()> buttons)
    : title_(std::move(title)), buttons_(std::move(buttons)) {}

void MessageBoxPrompter::error(QWidget* parent, const QString& text) {
    show(QMessageBox::Critical, parent, text, QMessageBox::Ok);
}

void MessageBoxPrompter::information(QWidget* parent, const QString& text) {
    show(QMessageBox::Information, parent, text, QMessageBox::Ok);
}

void MessageBoxPrompter::warning(QWidget* parent, const QString& text) {
    show(QMessageBox::Warning, parent, text, QMessageBox::Ok);
}

// Qt takes the No button as the escape button of a Yes/No box, so Escape or closing the box counts
// as a refusal.
bool MessageBoxPrompter::confirm(QWidget* parent, const QString& text) {
    return show(QMessageBox::Question, parent, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QMessageBox::StandardButton MessageBoxPrompter::show(QMessageBox::Icon icon, QWidget* parent,
                                                     const QString& text,
                                                     QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title_, text, buttons, parent);
    // Calling an empty std::function throws, so a prompter built without `buttons` uses empty
    // texts, which leave Qt's labels in place.
    const ButtonTexts texts = buttons_ ? buttons_() : ButtonTexts{};
    for (const auto& [button, label] : {std::pair{QMessageBox::Ok, texts.ok},
                                        {QMessageBox::Cancel, texts.cancel},
                                        {QMessageBox::Yes, texts.yes},
                                        {QMessageBox::No, texts.no}}) {
        // button() returns null for a standard button this box was not given, which lets one list
        // of four serve every kind of box.
        if (QAbstractButton* shown = box.button(button); shown && !label.isEmpty()) {
            shown->setText(label);
        }
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace weaver
