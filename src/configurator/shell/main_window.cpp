/*
 * Builds the configurator's main window and routes its clicks. The constructor creates the widgets
 * once, layOut places those that the variant's record offers, and Set_Lang fills in their texts.
 * Btn_Click sends a click to a project dialog, to a registered action or, through openStep, to a
 * step window; all but the first need an active project. The dialogs, actions and version query
 * arrive through setters after construction, and until then their triggers open nothing. The
 * update timer is a cycle: a tick stops it, and the answer to the query starts it again if the
 * switches still allow.
 */
#include "configurator/shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include "configurator/shell/board_type.h"
#include "configurator/shell/maker_web.h"
#include "configurator/shell/new_project_dialog.h"
#include "configurator/shell/open_project_dialog.h"
#include "configurator/shell/project_switches.h"
#include "configurator/shell/software_version.h"
#include "configurator/shell/window_style.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

namespace {

constexpr int kStepButtonWidth = 170;
constexpr int kStepButtonHeight = 36;
constexpr int kStepLabelCount = 8;
// The timer starts with this one-minute interval; the first answer in Timer_UpdateTimer replaces
// it with the two-hour one below.
constexpr int kFirstUpdateCheckMs = 60000;
constexpr int kUpdateCheckIntervalMs = 2 * 60 * 60 * 1000;

// LangStrings row of each step button's caption; -1 for the captions that are not translated.
int stepButtonCaptionRow(StepButton button) {
    switch (button) {
        case StepButton::Receive_J1939: return 14;
        case StepButton::Transmit_J1939: return 15;
        case StepButton::Define_Receive_J1939: return 16;
        case StepButton::Define_Transmit_J1939: return 17;
        case StepButton::Modbus_Write_Request: return 334;
        case StepButton::Modbus_Read_Request: return 335;
        case StepButton::Define_Receive_SDO: return 337;
        case StepButton::Define_Transmit_SDO: return 338;
        case StepButton::Define_Receive_TPDO: return 339;
        case StepButton::Define_Transmit_RPDO: return 340;
        case StepButton::Set_SDO_Client: return 341;
        case StepButton::Set_NodeGuard: return 342;
        case StepButton::CANopen_EDSFile: return 343;
        case StepButton::Receive_CAN: return 591;
        case StepButton::Transmit_CAN: return 592;
        case StepButton::Define_Alarms_DM1:
        case StepButton::Modbus_Read_DM1:
        case StepButton::GSD_File: return -1;
    }
    // The switch has no default, so a compiler can warn about a step that lacks a case. This line
    // serves values outside the enumeration.
    return -1;
}

// Complements stepButtonCaptionRow: a step that has row -1 there needs its text here, or Set_Lang
// gives its button an empty caption.
const char* fixedCaption(StepButton button) {
    switch (button) {
        case StepButton::Define_Alarms_DM1: return "Define Alarms DM1";
        case StepButton::Modbus_Read_DM1: return "Modbus Read DM1";
        case StepButton::GSD_File: return "GSD File";
        default: return "";
    }
}

QLabel* boldLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // font() gives the label's current font, so this changes a copy that must be set back to take
    // effect.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The top edge and the size are the same for these buttons, so a caller chooses only the left
// edge. The parent owns the button.
QToolButton* pictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                           int left) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // picture buttons act like a toolbar
    button->setGeometry(left, 8, 50, 50);
    return button;
}

}  // namespace

const char* stepButtonName(StepButton button) {
    switch (button) {
        case StepButton::Receive_J1939: return "Btn_Receive_J1939";
        case StepButton::Define_Receive_J1939: return "Btn_Define_Receive_J1939";
        case StepButton::Transmit_J1939: return "Btn_Transmit_J1939";
        case StepButton::Define_Transmit_J1939: return "Btn_Define_Transmit_J1939";
        case StepButton::Modbus_Write_Request: return "Btn_Modbus_Write_Request";
        case StepButton::Modbus_Read_Request: return "Btn_Modbus_Read_Request";
        case StepButton::Define_Alarms_DM1: return "Btn_Define_Alarms_DM1";
        case StepButton::Modbus_Read_DM1: return "Btn_Modbus_Read_DM1";
        case StepButton::Define_Receive_SDO: return "Btn_Define_Receive_SDO";
        case StepButton::Define_Receive_TPDO: return "Btn_Define_Receive_TPDO";
        case StepButton::Define_Transmit_SDO: return "Btn_Define_Transmit_SDO";
        case StepButton::Define_Transmit_RPDO: return "Btn_Define_Transmit_RPDO";
        case StepButton::Set_SDO_Client: return "Btn_Set_SDO_Client";
        case StepButton::Set_NodeGuard: return "Btn_Set_NodeGuard";
        case StepButton::CANopen_EDSFile: return "Btn_CANopen_EDSFile";
        case StepButton::Receive_CAN: return "Btn_Receive_CAN";
        case StepButton::Transmit_CAN: return "Btn_Transmit_CAN";
        case StepButton::GSD_File: return "Btn_GSD_File";
    }
    return "";
}

// The window flags ask for a title bar without the usual system buttons, so btnClose_ is the
// visible way to close. The order in the body matters: layOut and Set_Lang use the widgets without
// null checks, so both run after the last one is created.
TFWeaverFirmWare::TFWeaverFirmWare(ConfiguratorState& state, Prompter& prompter)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint),
      state_(state),
      prompter_(prompter) {
    setObjectName("TFWeaverFirmWare");
    applyWindowStyle(this);
    setWindowTitle(qt(state.identity.configuratorTitle));

    const TitleStrip title = addTitleStrip(this, qt(state.identity.productCode));
    lSwCode_ = title.L_SW_Code;
    lSwDesc_ = title.L_SW_Desc;
    lSwDesc_->setText(qt(state.identity.productDescription));
    lSwDesc_->adjustSize();

    lBegin_ = boldLabel(this, "L_Begin");
    lBegin_->move(16, 84);
    shape2_ = new QFrame(this);
    shape2_->setObjectName("Shape2");
    shape2_->setFrameShape(QFrame::Box);
    shape2_->setGeometry(80, 70, 348, 36);
    lNameConf_ = new QLabel(this);
    lNameConf_->setObjectName("L_Name_Conf");
    lNameConf_->setGeometry(87, 75, 336, 13);
    lNameConfL2_ = new QLabel(this);
    lNameConfL2_->setObjectName("L_Name_Conf_L2");
    lNameConfL2_->setGeometry(87, 88, 336, 15);

    btnInfo_ = pictureButton(this, "Btn_Info", QStyle::SP_MessageBoxInformation, 516);
    btnOpz_ = pictureButton(this, "Btn_Opz", QStyle::SP_FileDialogDetailedView, 574);
    btnClose_ = pictureButton(this, "Btn_Close", QStyle::SP_DialogCloseButton, 632);
    // The action is looked up at the click, not now, so setAboutAction may be called after
    // construction.
    connect(btnInfo_, &QToolButton::clicked, this, [this] {
        if (aboutAction_) aboutAction_();
    });
    connect(btnOpz_, &QToolButton::clicked, this, &TFWeaverFirmWare::Show_Options);
    connect(btnClose_, &QToolButton::clicked, this, &QWidget::close);

    btnNew_ = addStepButton("Btn_New");
    btnNew_->move(80, 112);
    btnOpen_ = addStepButton("Btn_Open");
    btnOpen_->move(258, 112);
    btnPrmGen_ = addStepButton("Btn_Prm_Gen");
    btnPrmGen_->move(80, 156);
    btnCreateBin_ = addStepButton("Btn_CreateBin");
    btnCreateBinUsb_ = addStepButton("Btn_CreateBin_USB");
    for (int step = 1; step <= kStepLabelCount; ++step) {
        const std::string name = "L_Step_" + std::to_string(step);
        stepLabels_.push_back(boldLabel(this, name.c_str()));
    }
    // Walks the enumeration by value, which relies on GSD_File being the last step and on values
    // without gaps from 0. A step added after it would get no button, and layOut would throw at
    // stepButtons_.at if a record placed it.
    for (int b = 0; b <= static_cast<int>(StepButton::GSD_File); ++b) {
        const auto button = static_cast<StepButton>(b);
        stepButtons_[button] = addStepButton(stepButtonName(button));
    }

    lVelnor_ = boldLabel(this, "L_Velnor");
    lVelnor_->setCursor(Qt::PointingHandCursor);
    QFont addressFont = lVelnor_->font();
    addressFont.setPointSize(7);  // the address must fit between its fixed left and the edge
    lVelnor_->setFont(addressFont);
    // Read once: the product link and the update link share this host for the life of the window.
    const std::string host = makerWebHost(state.workspace);
    lVelnor_->setText(QString("<a href=\"%1\" style=\"color:#000080; text-decoration:none\">%2</a>")
                          .arg(qt(productPageAddress(host, state.identity)), qt(host)));
    lVelnor_->adjustSize();
    connect(lVelnor_, &QLabel::linkActivated, this,
            [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); });
    llUpdate_ = new QLabel(this);
    llUpdate_->setObjectName("LL_Update");
    llUpdate_->move(208, 19);
    llUpdate_->hide();
    // Must be set before Set_Lang, which builds the link text of llUpdate_ around it.
    updateLinkTarget_ = qt(downloadPageAddress(host, mainWindowDownloadAnchor(state.record)));
    connect(llUpdate_, &QLabel::linkActivated, this,
            [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); });
    shape1_ = new QFrame(this);
    shape1_->setObjectName("Shape1");
    shape1_->setFrameShape(QFrame::HLine);
    shape1_->setFrameShadow(QFrame::Plain);

    // Set before Apply_Update_Timer below, which may start the timer at once with whatever
    // interval it has.
    timerUpdate_.setInterval(kFirstUpdateCheckMs);
    connect(&timerUpdate_, &QTimer::timeout, this, &TFWeaverFirmWare::Timer_UpdateTimer);

    layOut();
    Apply_Update_Timer();
    Set_Lang();
}

// Creates a button of the common size, which the caller or layOut then positions. The click
// handler passes the button's own pointer, by which Btn_Click tells the buttons apart.
QPushButton* TFWeaverFirmWare::addStepButton(const char* name) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->resize(kStepButtonWidth, kStepButtonHeight);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
    return button;
}

void TFWeaverFirmWare::layOut() {
    const MainWindowLayout layout = state_.record.layout();
    // Start from all hidden, then show only the steps the record places. The hidden ones stay in
    // the map, so code that goes through or looks up stepButtons_ still finds them.
    for (auto& [button, widget] : stepButtons_) widget->hide();
    for (int step = 1; step <= kStepLabelCount; ++step) {
        // Steps count from 1 but the vector from 0: the label of step 1 is stepLabels_[0].
        QLabel* label = stepLabels_[step - 1];
        label->move(16, layout.stepLabelTop(step));
        label->setVisible(step <= layout.lastStepLabel);
    }
    for (const StepButtonPlacement& placement : layout.stepButtons) {
        QPushButton* button = stepButtons_.at(placement.button);
        button->move(placement.at.left, placement.at.top);
        button->show();
    }
    btnCreateBin_->move(80, layout.updateTop);
    btnCreateBinUsb_->setVisible(layout.updateUsb.has_value());
    if (layout.updateUsb) btnCreateBinUsb_->move(layout.updateUsb->left, layout.updateUsb->top);
    lVelnor_->move(565, layout.velnorTop());
    shape1_->setGeometry(10, layout.lineTop(), 674, 1);
    // The size is fixed before centring, so that the window is centred at its final size.
    setFixedSize(layout.clientWidth(), layout.clientHeight());
    centreOnScreen(this);
}

// Only the addresses are kept, so both dialogs must outlive their use here. Before this call
// Btn_New and Btn_Open do nothing.
void TFWeaverFirmWare::setProjectDialogs(TFNew_Project& newProject, TFOpenConf& openProject) {
    newProject_ = &newProject;
    openProject_ = &openProject;
}

void TFWeaverFirmWare::setProjectAction(ProjectAction action, std::function<void()> run) {
    QPushButton* button = action == ProjectAction::Prm_Gen     ? btnPrmGen_
                          : action == ProjectAction::CreateBin ? btnCreateBin_
                                                               : btnCreateBinUsb_;
    // Keyed by the button pointer that Btn_Click receives; setting an action again replaces the
    // earlier one.
    actions_[button] = std::move(run);
}

void TFWeaverFirmWare::Btn_Click(QPushButton* sender) {
    // New and Open are tested before the project check, because they are how a user without a
    // project gets one.
    if (sender == btnNew_) return Create_New_Project();
    if (sender == btnOpen_) return Open_Project();
    if (!state_.hasProject()) {
        prompter_.error(this, langText(state_, 22));
        return;
    }
    if (auto action = actions_.find(sender); action != actions_.end()) {
        // An action registered as an empty function is skipped, since calling it would throw
        // std::bad_function_call.
        if (action->second) action->second();
        // Show_ParGen_Form: the settings just saved may have switched the DM1 messages.
        if (sender == btnPrmGen_) Check_DM1_Enable();
        return;
    }
    // What is left is a step button. The map is keyed by step, so the step is found by comparing
    // widget pointers.
    for (const auto& [button, widget] : stepButtons_) {
        if (widget == sender) return openStep(button);
    }
}

// The board type is read at each click, so a step follows the last save of the settings.
void TFWeaverFirmWare::openStep(StepButton button) {
    if (!openStepWindow_) return;
    for (const StepRecord& step : state_.record.steps) {
        // The first record with this button decides the window; a button without a record opens
        // nothing.
        if (step.button != button) continue;
        const int boardType = Select_Type_580(state_.record, state_.projectDir());
        return openStepWindow_(step, stepWindow(step, boardType));
    }
}

void TFWeaverFirmWare::Check_DM1_Enable() {
    // One step stands for both here: a variant that does not offer Modbus_Read_DM1 leaves the two
    // buttons as they are.
    if (!offersStep(state_.record, StepButton::Modbus_Read_DM1)) return;
    const bool enabled = sendsDm1(state_.projectDir());
    stepButtons_.at(StepButton::Modbus_Read_DM1)->setEnabled(enabled);
    stepButtons_.at(StepButton::Define_Alarms_DM1)->setEnabled(enabled);
}

// Can be called again at any time, as it only rewrites texts from state_. Labels are resized after
// each new text because no Qt layout does it for them.
void TFWeaverFirmWare::Set_Lang() {
    lBegin_->setText(langText(state_, 0));
    lBegin_->adjustSize();
    for (int step = 1; step <= kStepLabelCount; ++step) {
        // Steps 1 to 7 use the rows of the same number, but row 8 already holds a project label,
        // so step 8 takes row 336.
        stepLabels_[step - 1]->setText(langText(state_, step <= 7 ? step : 336));
        stepLabels_[step - 1]->adjustSize();
    }
    btnNew_->setText(langText(state_, 11));
    btnOpen_->setText(langText(state_, 12));
    btnPrmGen_->setText(langText(state_, 13));
    btnCreateBin_->setText(langText(state_, 18));
    btnCreateBinUsb_->setText(langText(state_, 818));
    for (auto& [button, widget] : stepButtons_) {
        const int row = stepButtonCaptionRow(button);
        widget->setText(row >= 0 ? langText(state_, row) : QString(fixedCaption(button)));
    }
    btnInfo_->setToolTip(langText(state_, 19));
    btnOpz_->setToolTip(langText(state_, 20));
    btnClose_->setToolTip(langText(state_, 21));
    // The translated text is escaped because the label reads it as rich text, where a "<" or "&"
    // would otherwise act as markup. Both values go into one arg call, so a percent sequence
    // inside the address is not taken for a placeholder.
    llUpdate_->setText(QString("<a href=\"%1\">%2</a>")
                           .arg(updateLinkTarget_, langText(state_, 23).toHtmlEscaped()));
    llUpdate_->adjustSize();
    showProjectLabels();
}

void TFWeaverFirmWare::showProjectLabels() {
    if (state_.hasProject()) {
        lNameConf_->setText(langText(state_, 10));
        // The label has a fixed width, so a long project name is shortened to fit rather than cut
        // off.
        setElidedText(lNameConfL2_, qt(state_.settings.projectName));
    } else {
        lNameConf_->setText(langText(state_, 8));
        setElidedText(lNameConfL2_, langText(state_, 9));
    }
}

void TFWeaverFirmWare::Change_Language() {
    Set_Lang();
    // The registered windows are not owned here, so each pointer must stay valid for as long as
    // the language can change.
    for (LanguageAware* window : languageWindows_) window->Set_Lang();
}

void TFWeaverFirmWare::Create_New_Project() {
    // Unlike Open_Project, this does not set the project itself; after Accepted it only refreshes
    // what depends on it.
    if (newProject_ && newProject_->exec() == QDialog::Accepted) projectChanged();
}

void TFWeaverFirmWare::Open_Project() {
    // OK on an empty list chose nothing, so the active project stays.
    if (!openProject_ || openProject_->exec() != QDialog::Accepted ||
        openProject_->Name_Conf().isEmpty()) {
        return;
    }
    // Comes before projectChanged, which reads the project name and folder from state_.
    state_.setProject(fromQt(openProject_->Name_Conf()));
    projectChanged();
}

// The DM1 steps follow the project now active, not the one whose settings were last shown.
void TFWeaverFirmWare::projectChanged() {
    showProjectLabels();
    Check_DM1_Enable();
}

void TFWeaverFirmWare::Show_Options() {
    // Without an action, or when the user did not press OK, nothing is saved and the timer is left
    // alone.
    if (!optionsAction_ || !optionsAction_()) return;
    // A failed save is reported but does not end the method: the timer still follows the switches
    // held in memory.
    if (const std::string error = state_.saveSettings(); !error.empty()) {
        prompter_.error(
            this,
            QString("Cannot write %1: %2").arg(qtPath(state_.workspace.settingsFile()), qt(error)));
    }
    Apply_Update_Timer();
}

void TFWeaverFirmWare::Apply_Update_Timer() {
    if (state_.settings.enableInternet && state_.settings.enableUpdate) {
        // Calling start on a running QTimer begins its countdown again, so a pending check keeps
        // its time when the options are confirmed with both switches still on.
        if (!timerUpdate_.isActive()) timerUpdate_.start();
    } else {
        timerUpdate_.stop();
    }
}

void TFWeaverFirmWare::Timer_UpdateTimer() {
    timerUpdate_.stop();
    // The next check is timed from this one's answer, so that two never overlap.
    const auto answered = [this](bool newer) {
        llUpdate_->setVisible(newer);
        timerUpdate_.setInterval(kUpdateCheckIntervalMs);
        // Tests the switches again, so turning either off while the query runs ends the cycle.
        Apply_Update_Timer();
    };
    // With no query set, the tick counts as answered with no newer version: the link is hidden and
    // the longer interval applies.
    if (!updateCheck_) return answered(false);
    // A fresh object for this one query. As a child of the window it is destroyed with it if no
    // answer has come by then.
    auto* check = new QObject(this);
    updateCheck_(*check, [check, answered](bool newer) {
        // deleteLater waits for the event loop, so the object still exists while the code that
        // delivers the answer finishes.
        check->deleteLater();
        answered(newer);
    });
}

void TFWeaverFirmWare::showEvent(QShowEvent* event) {
    // The constructor does not set the DM1 buttons, so their state is brought up to date each time
    // the window is shown.
    Check_DM1_Enable();
    QWidget::showEvent(event);
}

// Btn_Close also arrives here, through QWidget::close. A failed save is only reported; the event
// is accepted either way, so an unwritable settings file cannot keep the window open.
void TFWeaverFirmWare::closeEvent(QCloseEvent* event) {
    if (const std::string error = state_.saveSettings(); !error.empty()) {
        prompter_.error(
            this,
            QString("Cannot write %1: %2").arg(qtPath(state_.workspace.settingsFile()), qt(error)));
    }
    event->accept();
}

}  // namespace weaver
