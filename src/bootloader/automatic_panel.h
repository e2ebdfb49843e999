#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <iostream>
#include <ostream>
#include <string>

#include "common/status_lines.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace weaver::boot {

// The automatic panel of both updaters' windows: "INIT :", "FIRMWARE :" and "PROJECT :" with
// their status lines `LInit`, `LFirm`, `LProj` (bold, "Waiting..." at first), a progress bar
// and the version text. Every change of a line is painted at once and, when its text changed,
// printed on `statusOutput` as "INIT: OK". A line's cause is shown under the bar (`LCause`) and
// printed on `causeOutput` as "FIRMWARE: firmware file ... is empty; ...".
class AutomaticPanel final : public QFrame {
    Q_OBJECT
public:
    AutomaticPanel(const QString& version, const QString& barName, std::ostream& statusOutput,
                   QWidget* parent = nullptr, std::ostream& causeOutput = std::cerr);

    // Codes of the three lines (common/status_lines.h).
    void showStatus(int init, int firmware, int project);
    void showCause(StatusLine line, const std::string& text);
    QProgressBar* bar() const { return bar_; }

private:
    std::ostream& statusOutput_;
    std::ostream& causeOutput_;
    std::array<QLabel*, 3> lines_{};
    QLabel* cause_ = nullptr;
    std::array<QString, 3> printed_;
    QProgressBar* bar_ = nullptr;
};

// Both updater windows: font Verdana 8 pt on the background colour 15595512 (a BGR value).
void applyUpdaterWindowLook(QWidget& window);

// Puts a window of fixed size in the middle of its screen's available area, its top left corner
// never above or left of it.
void centreOnScreen(QWidget& window);

}  // namespace weaver::boot
