#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/ui/prompter.h"
#include "configurator/shell/lang_text.h"
#include "configurator/shell/version_check.h"

class QLabel;
class QPushButton;
class QToolButton;
class QFrame;

namespace weaver {

class TFNew_Project;
class TFOpenConf;

// Buttons that act only while a project is active, beyond the variant's step buttons.
enum class ProjectAction { Prm_Gen, CreateBin, CreateBin_USB };

// The object name of a step button, "Btn_" and the step.
const char* stepButtonName(StepButton button);

// Shows `window` modally for `step`; the composition root knows the windows.
using OpenStepWindow = std::function<void(const StepRecord& step, WindowId window)>;

// TFWeaverFirmWare: the configurator's hub. It shows the product, the active project and the
// numbered steps. It picks the name of the window a step opens when the step is clicked; the
// composition root opens the window of that name, so this window knows no editor.
class TFWeaverFirmWare : public QWidget, public LanguageAware {
    Q_OBJECT
public:
    TFWeaverFirmWare(ConfiguratorState& state, Prompter& prompter);

    // The dialogs of Btn_New and Btn_Open, which are created after this window.
    void setProjectDialogs(TFNew_Project& newProject, TFOpenConf& openProject);
    void setStepOpener(OpenStepWindow open) { openStepWindow_ = std::move(open); }
    void setProjectAction(ProjectAction action, std::function<void()> run);
    // Btn_Info and Btn_Opz; the options action answers whether the user pressed OK.
    void setAboutAction(std::function<void()> action) { aboutAction_ = std::move(action); }
    void setOptionsAction(std::function<bool()> action) { optionsAction_ = std::move(action); }
    // The version query Timer_Update starts; it answers true when the maker offers a newer
    // version.
    void setUpdateCheck(StartVersionCheck check) { updateCheck_ = std::move(check); }
    // Windows whose Set_Lang follows the main window's in Change_Language, in that order.
    void addLanguageWindow(LanguageAware* window) { languageWindows_.push_back(window); }
    const std::vector<LanguageAware*>& languageWindows() const { return languageWindows_; }

    void Set_Lang() override;
    void Change_Language();
    void Create_New_Project();
    void Open_Project();
    // The Modbus TCP master only: enables its two DM1 steps exactly when the active project's
    // settings send DM1 messages.
    void Check_DM1_Enable();
    // Runs the options window; on OK saves the settings and sets the timer by the switches.
    void Show_Options();
    // Enables Timer_Update exactly when both internet switches are on.
    void Apply_Update_Timer();
    // One tick of Timer_Update: starts the version query; its answer shows or hides LL_Update,
    // and from then on the query repeats every two hours while both switches stay on.
    void Timer_UpdateTimer();

    QTimer* Timer_Update() { return &timerUpdate_; }
    QLabel* LL_Update() { return llUpdate_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Btn_Click(QPushButton* sender);
    void layOut();
    void showProjectLabels();
    void projectChanged();
    void openStep(StepButton button);
    QPushButton* addStepButton(const char* name);

    ConfiguratorState& state_;
    Prompter& prompter_;
    TFNew_Project* newProject_ = nullptr;
    TFOpenConf* openProject_ = nullptr;

    QLabel* lSwCode_;
    QLabel* lSwDesc_;
    QLabel* lBegin_;
    QFrame* shape2_;
    QLabel* lNameConf_;
    QLabel* lNameConfL2_;
    QToolButton* btnInfo_;
    QToolButton* btnOpz_;
    QToolButton* btnClose_;
    QPushButton* btnNew_;
    QPushButton* btnOpen_;
    QPushButton* btnPrmGen_;
    QPushButton* btnCreateBin_;
    QPushButton* btnCreateBinUsb_;
    std::vector<QLabel*> stepLabels_;
    std::map<StepButton, QPushButton*> stepButtons_;
    QLabel* lVelnor_;
    QLabel* llUpdate_;
    QString updateLinkTarget_;  // the download page, where LL_Update leads
    QFrame* shape1_;
    QTimer timerUpdate_;

    std::map<QPushButton*, std::function<void()>> actions_;
    OpenStepWindow openStepWindow_;
    std::function<void()> aboutAction_;
    std::function<bool()> optionsAction_;
    StartVersionCheck updateCheck_;
    std::vector<LanguageAware*> languageWindows_;
};

}  // namespace weaver
