#include "configurator/shell/window_style.h"

#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace weaver {

QFont windowFont() {
    QFont font("Verdana");
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void applyWindowStyle(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, kWindowBackground);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(windowFont());
}

TitleStrip addTitleStrip(QWidget* window, const QString& productCode) {
    TitleStrip strip{new QLabel(productCode, window), new QLabel(window)};
    strip.L_SW_Code->setObjectName("L_SW_Code");
    strip.L_SW_Desc->setObjectName("L_SW_Desc");
    QFont codeFont = windowFont();
    codeFont.setPointSize(24);
    strip.L_SW_Code->setFont(codeFont);
    QFont descFont = windowFont();
    descFont.setBold(true);
    strip.L_SW_Desc->setFont(descFont);
    for (QLabel* label : {strip.L_SW_Code, strip.L_SW_Desc}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kTitleGrey);
        label->setPalette(palette);
    }
    strip.L_SW_Code->move(16, 8);
    strip.L_SW_Desc->move(16, 42);
    strip.L_SW_Code->adjustSize();
    return strip;
}

void centreOnScreen(QWidget* window) {
    if (const QScreen* display = window->screen()) {
        window->move(display->availableGeometry().center() - window->rect().center());
    }
}

void setElidedText(QLabel* label, const QString& text) {
    const QString shown =
        label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

}  // namespace weaver
