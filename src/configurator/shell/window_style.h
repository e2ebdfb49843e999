#pragma once

#include <QColor>
#include <QFont>

class QWidget;
class QLabel;

namespace weaver {

// The configurator's look: Verdana 8 pt on a warm paper background.
inline const QColor kWindowBackground(248, 247, 237);
inline const QColor kTitleGrey(128, 128, 128);

QFont windowFont();
// Applies the background and font to a top-level window.
void applyWindowStyle(QWidget* window);

// The title strip every window carries: the product code (24 pt, grey) and a description line
// (8 pt bold, grey) at the top left.
struct TitleStrip {
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
};
TitleStrip addTitleStrip(QWidget* window, const QString& productCode);

// Moves a top-level window to the middle of its screen's available area.
void centreOnScreen(QWidget* window);

// Shows `text` in `label`, elided at the end when it is wider than the label; the whole text is
// then its tooltip.
void setElidedText(QLabel* label, const QString& text);

}  // namespace weaver
