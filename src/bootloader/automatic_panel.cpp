/*
 * Shows the progress of an update as three status lines, a bar and a cause text, and sets up the
 * look and place of the windows around it. A status code goes through statusLook to become a text
 * and a colour; the label takes both on each call, while the stream gets the text only when it
 * differs from the last one printed. Both show methods repaint before they return, so a caller
 * that blocks between steps still leaves the current state on screen.
 */
#include "bootloader/automatic_panel.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

namespace weaver::boot {

namespace {

// Takes red from bits 16 to 23, green from 8 to 15 and blue from the lowest eight: 0xFF8000 gives
// 255, 128, 0.
QColor rgbColor(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The order here is the row order of the captions, lines_, printed_ and the codes in showStatus,
// all joined by index alone.
constexpr StatusLine kLines[] = {StatusLine::Init, StatusLine::Firmware, StatusLine::Project};

}  // namespace

AutomaticPanel::AutomaticPanel(const QString& version, const QString& barName,
                               std::ostream& statusOutput, QWidget* parent,
                               std::ostream& causeOutput)
    : QFrame(parent), statusOutput_(statusOutput), causeOutput_(causeOutput) {
    setObjectName("P_Auto");
    auto* grid = new QGridLayout(this);
    const char* captions[] = {"INIT :", "FIRMWARE :", "PROJECT :"};
    const char* names[] = {"LInit", "LFirm", "LProj"};
    for (int row = 0; row < 3; ++row) {
        auto* line = new QLabel("Waiting...", this);
        line->setObjectName(names[row]);
        QFont bold = line->font();
        bold.setBold(true);
        line->setFont(bold);
        lines_[row] = line;
        grid->addWidget(new QLabel(captions[row], this), row, 0, Qt::AlignRight);
        grid->addWidget(line, row, 1);
    }
    bar_ = new QProgressBar(this);
    bar_->setObjectName(barName);
    bar_->setRange(0, 100);
    grid->addWidget(bar_, 3, 0, 1, 2);
    cause_ = new QLabel(this);
    cause_->setObjectName("LCause");
    cause_->setWordWrap(true);
    grid->addWidget(cause_, 4, 0, 1, 2);
    auto* versionLabel = new QLabel(version, this);
    versionLabel->setObjectName("LVersion");
    grid->addWidget(versionLabel, 5, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
}

void AutomaticPanel::showStatus(int init, int firmware, int project) {
    const int codes[] = {init, firmware, project};
    for (int i = 0; i < 3; ++i) {
        const StatusLook look = statusLook(kLines[i], codes[i]);
        const QString text =
            QString::fromLatin1(look.text.data(), static_cast<qsizetype>(look.text.size()));
        lines_[i]->setText(text);
        QPalette palette = lines_[i]->palette();
        palette.setColor(QPalette::WindowText, rgbColor(look.rgb));
        lines_[i]->setPalette(palette);
        // printed_ starts empty, so the first call prints each line that has a text, even one
        // equal to the label's initial "Waiting...".
        if (printed_[i] != text) {
            printed_[i] = text;
            statusOutput_ << statusLineName(kLines[i]) << ": " << look.text << std::endl;
        }
    }
    repaint();
}

void AutomaticPanel::showCause(StatusLine line, const std::string& text) {
    const std::string shown = std::string(statusLineName(line)) + ": " + text;
    causeOutput_ << shown << std::endl;
    cause_->setText(QString::fromStdString(shown));
    cause_->setToolTip(cause_->text());
    repaint();
}

void applyUpdaterWindowLook(QWidget& window) {
    window.setFont(QFont("Verdana", 8));
    window.setAutoFillBackground(true);
    QPalette background = window.palette();
    background.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xED));  // BGR 15595512
    window.setPalette(background);
}

// Uses the window's current size, so that has to be set first. On an 800 pixel wide area starting
// at 0, a 1000 pixel window would land at 399 - 499 = -100, and max moves it to 0.
void centreOnScreen(QWidget& window) {
    const QScreen* display = window.screen();
    if (!display) return;
    const QRect available = display->availableGeometry();
    // A window taller or wider than the screen keeps its title bar on it.
    const QPoint centred = available.center() - window.rect().center();
    window.move(std::max(centred.x(), available.left()), std::max(centred.y(), available.top()));
}

}  // namespace weaver::boot
