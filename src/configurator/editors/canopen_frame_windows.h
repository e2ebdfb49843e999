#pragma once

#include <QDialog>

#include "common/ui/prompter.h"
#include "configurator/editors/j1939_frame_panel_widget.h"
#include "configurator/editors/table_document.h"
#include "configurator/shell/lang_text.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace weaver {

class TableGrid;

// A window of the J1939 / CANopen converter whose five J1939 frames of a special role sit in the
// frame panel: a title strip, the window's controls, OK (check, save, close) and Cancel. Each
// showing reloads the documents; Cancel, Escape and the close button ask first after a change.
class FramePanelWindow : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    void Set_Lang() override;
    // Checks the window's own values, then the frames in order; shows the first failure and
    // answers false.
    bool Controlla_Dati();
    J1939FramePanelWidget* panel() { return panel_; }

public slots:
    void reject() override;

protected:
    struct Texts {
        std::size_t caption;
        std::size_t description;
        std::size_t ok;  // then Cancel
    };
    FramePanelWindow(const FramePanelDocument& frames, const Texts& texts,
                     const FramePanelLook& look, ConfiguratorState& state, Prompter& prompter,
                     QWidget* parent);

    // Where the window puts its controls, the panel among them, between title and buttons.
    QVBoxLayout* body() { return body_; }
    void showEvent(QShowEvent* event) override;
    // Writes one document; reports a failure and answers false.
    bool save(const pugi::xml_document& document, DocumentId id);

    // The window's values besides the frames: shown at each showing, checked before the frames,
    // saved before them; saving may ask first and answer false to write nothing.
    virtual void loadOthers() {}
    virtual bool checkOthers() { return true; }
    virtual bool saveOthers() { return true; }
    virtual bool othersChanged() { return false; }

    ConfiguratorState& state_;
    Prompter& prompter_;

private:
    void Btn_OKClick();

    const Texts texts_;
    const FramePanelDocument frames_;
    QLabel* lSwDesc_;
    QVBoxLayout* body_;
    J1939FramePanelWidget* panel_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
    // The frames as the last showing loaded them, to tell whether anything was edited.
    J1939FramePanel shown_;
};

// "Define SDO Client": the five J1939 frames through which a J1939 node has the converter read
// or write a CANopen object, and gets the answer.
class TFDefine_Client_SDO : public FramePanelWindow {
    Q_OBJECT
public:
    TFDefine_Client_SDO(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr);
};

// "Define Node Guarding": the CANopen nodes the converter guards, in a grid up to the first row
// without a Node ID, and the five J1939 frames that carry their state.
class TFDefine_NodeGuard : public FramePanelWindow {
    Q_OBJECT
public:
    TFDefine_NodeGuard(ConfiguratorState& state, Prompter& prompter, QWidget* parent = nullptr);
    void Set_Lang() override;
    TableGrid* grid() { return sga_; }

protected:
    void loadOthers() override;
    bool checkOthers() override;
    bool saveOthers() override;
    bool othersChanged() override;

private:
    QGroupBox* nodesBox_;
    QGroupBox* framesBox_;
    TableGrid* sga_;
    TableContent shown_;
    // Asked before OK writes when the last showing could not read the whole node document.
    std::string lossQuestion_;
};

}  // namespace weaver
