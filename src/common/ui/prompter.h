#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace weaver {

// Every message box and confirmation of our windows goes through a Prompter, so tests can read
// what a window said and answer its questions without a modal loop.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A modal error box with an OK button.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // A modal information box with an OK button.
    virtual void information(QWidget* parent, const QString& text) = 0;
    // A modal warning box with an OK button; an error box where no warning box is offered.
    virtual void warning(QWidget* parent, const QString& text) { error(parent, text); }
    // A modal question with Yes and No; true for Yes.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
};

// Texts of the boxes' standard buttons; an empty text keeps Qt's own, which Qt's translations
// follow.
struct ButtonTexts {
    QString ok;
    QString cancel;
    QString yes;
    QString no;
};

// The real boxes (QMessageBox), titled with the product's title.
class MessageBoxPrompter final : public Prompter {
public:
    // `buttons` is asked at every box, so that the texts follow a change of language.
    explicit MessageBoxPrompter(QString title, std::function<ButtonTexts()> buttons = {});

    void error(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;

private:
    QMessageBox::StandardButton show(QMessageBox::Icon icon, QWidget* parent, const QString& text,
                                     QMessageBox::StandardButtons buttons);

    QString title_;
    std::function<ButtonTexts()> buttons_;
};

}  // namespace weaver
