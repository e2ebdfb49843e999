#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "configurator/compiler/project_check.h"
#include "configurator/shell/configurator_state.h"

class QLabel;
class QTableWidget;

namespace weaver {

// Opens the editor of a problem's document at its row and column.
using OpenProblem = std::function<void(const ProjectProblem& problem)>;

// "Check Project": every problem of the active project at once, one line each (document, row,
// column, message), and how much of its device area each image file fills. A double click on a
// line opens that editor there; the list is made again when the editor closes.
class TFCheckProject : public QDialog {
    Q_OBJECT
public:
    TFCheckProject(ConfiguratorState& state, OpenProblem open, QWidget* parent = nullptr);

    // Checks the active project and fills the list.
    void refresh();
    const std::vector<ProjectProblem>& problems() const { return problems_; }

private:
    void openLine(int line);

    ConfiguratorState& state_;
    OpenProblem open_;
    std::vector<ProjectProblem> problems_;
    QTableWidget* sgProblems_;
    QLabel* lbImages_;
};

}  // namespace weaver
