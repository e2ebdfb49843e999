#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "configurator/editors/point_map_editing.h"
#include "configurator/shell/lang_text.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace weaver {

// The request whose points the dialog maps, as its table row holds it.
struct PointRequest {
    std::string slaveId;
    std::string type;
    std::string address;
    std::int32_t nPoint;
    std::string map;
    bool readRequest;
};

// TFConf_Regs_560, "Configure Registers" or "Configure Status": one row per point of a request,
// each tied to bytes of the J1939 frames by their data positions. A position is typed by
// choosing it in the row's list, or imported from the frame and byte chosen below the rows;
// double-clicking a filled cell chooses its frame and byte there.
class TFConf_Regs_560 : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    explicit TFConf_Regs_560(ConfiguratorState& state, QWidget* parent = nullptr);

    // Shows the request's points modally; the map text on OK, nothing on Cancel.
    std::optional<std::string> edit(const PointRequest& request);
    void Set_Lang() override;

    QTableWidget* points() { return sgRegs_; }

private:
    void showRequest();
    void chooseFrame(int frame);
    void Btn_ImportClick();
    void selectFrameOfCell(int row, int column);
    std::vector<PointCells> rows() const;

    ConfiguratorState& state_;
    PointRequest request_{};
    bool registerType_ = true;
    std::vector<MapFrame> frames_;
    QLabel* lSwDesc_;
    QLabel* lRequest_[4];
    QLabel* lFrame_;
    QLabel* lByte_;
    QTableWidget* sgRegs_;
    QComboBox* cbFrame_;
    QComboBox* cbByte_;
    QPushButton* btnImport_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

}  // namespace weaver
