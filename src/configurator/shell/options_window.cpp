/*
 * Runs the options dialog: a paged picker of languages, and a tab with two switches and a version
 * check. A showing by the program goes through FormShow, which lists the languages anew and loads
 * the controls from the settings. A confirmed language pick loads its texts into state_.lang at
 * once, while the settings are written only in Btn_OKClick. The version check reports through a
 * callback into updateAnswer_, and showUpdateAnswer turns that state into the label, so the answer
 * can be redrawn in another language.
 */
#include "configurator/shell/options_window.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

#include "configurator/shell/language_pages.h"
#include "configurator/shell/maker_web.h"
#include "configurator/shell/software_version.h"
#include "configurator/shell/window_style.h"

namespace weaver {

namespace {

// Flags of other sizes are stretched to this square, since the picture labels scale their
// contents.
constexpr int kFlagSize = 48;

// English only until the language files carry a row for it.
const char* const kCheckingText = "Checking for a newer version...";

// Two columns of three, inside the language page.
constexpr std::array<std::pair<int, int>, 6> kPictureAt = {
    {{24, 40}, {26, 94}, {24, 148}, {254, 40}, {254, 94}, {254, 148}}};
// Slots run down the first column before the second: slot 2 is at the bottom left and slot 3 at
// the top right. One slot index reads both tables, so their order must agree.
constexpr std::array<std::pair<int, int>, 6> kNameAt = {
    {{80, 56}, {80, 110}, {80, 164}, {310, 56}, {310, 110}, {310, 164}}};

QPushButton* button(QWidget* parent, const char* name, QRect geometry) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter does
    // not press one of them by default.
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

// The state and the prompter are kept as references, so both must outlive the dialog. The download
// address is composed once, here.
TFSoftOptions::TFSoftOptions(ConfiguratorState& state, Prompter& prompter,
                             std::function<void()> changeLanguage, StartVersionCheck checkVersion,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      state_(state),
      prompter_(prompter),
      changeLanguage_(std::move(changeLanguage)),
      checkVersion_(std::move(checkVersion)),
      downloadPage_(qt(downloadPageAddress(makerWebHost(state.workspace),
                                           optionsDownloadAnchor(state.record.versionService)))) {
    setObjectName("TFSoftOptions");
    applyWindowStyle(this);
    setFixedSize(509, 373);
    lSwDesc_ = addTitleStrip(this, qt(state.identity.productCode)).L_SW_Desc;

    pcOptions_ = new QTabWidget(this);
    pcOptions_->setObjectName("PC_Options");
    pcOptions_->setGeometry(8, 64, 493, 262);
    tsLanguage_ = new QWidget;
    tsLanguage_->setObjectName("TS_Language");
    tsConOptions_ = new QWidget;
    tsConOptions_->setObjectName("TS_Con_Options");
    // The tabs get their texts in Set_Lang by index, so the language tab must stay at 0 and the
    // other at 1.
    pcOptions_->addTab(tsLanguage_, QString());
    pcOptions_->addTab(tsConOptions_, QString());

    lSelLang_ = new QLabel(tsLanguage_);
    lSelLang_->setObjectName("L_Sel_Lang");
    lSelLang_->setGeometry(16, 12, 440, 16);
    QFont bold = lSelLang_->font();
    bold.setBold(true);
    lSelLang_->setFont(bold);
    for (std::size_t slot = 0; slot < slotNames_.size(); ++slot) {
        const std::string number = std::to_string(slot + 1);
        QLabel* picture = new QLabel(tsLanguage_);
        picture->setObjectName(qt("I_L" + number));
        picture->setGeometry(kPictureAt[slot].first, kPictureAt[slot].second, kFlagSize, kFlagSize);
        picture->setScaledContents(true);
        QLabel* name = new QLabel(tsLanguage_);
        name->setObjectName(qt("L_L" + number));
        name->move(kNameAt[slot].first, kNameAt[slot].second);
        for (QLabel* control : {picture, name}) {
            control->setCursor(Qt::PointingHandCursor);
            // A QLabel has no signal for a plain click, so the dialog watches the mouse events of
            // both labels itself; picture and name act as one target.
            control->installEventFilter(this);
        }
        slotPictures_[slot] = picture;
        slotNames_[slot] = name;
    }
    btnPrev_ = button(tsLanguage_, "Btn_Prev", {12, 204, 100, 25});
    lPageLang_ = new QLabel(tsLanguage_);
    lPageLang_->setObjectName("L_Page_Lang");
    lPageLang_->move(220, 212);
    btnNext_ = button(tsLanguage_, "Btn_Next", {379, 205, 100, 25});
    connect(btnPrev_, &QPushButton::clicked, this, [this] { Btn_NextClick(false); });
    connect(btnNext_, &QPushButton::clicked, this, [this] { Btn_NextClick(true); });

    cbEnCon_ = new QCheckBox(tsConOptions_);
    cbEnCon_->setObjectName("CB_En_Con");
    cbEnCon_->setGeometry(24, 24, 440, 20);
    cbUpdate_ = new QCheckBox(tsConOptions_);
    cbUpdate_->setObjectName("CB_Update");
    cbUpdate_->setGeometry(48, 56, 416, 20);
    btnCheckUpdate_ = button(tsConOptions_, "Btn_Check_Update", {48, 96, 180, 28});
    llCheckUpdate_ = new QLabel(tsConOptions_);
    llCheckUpdate_->setObjectName("LL_Check_Update");
    llCheckUpdate_->setTextFormat(Qt::RichText);
    llCheckUpdate_->move(48, 140);
    llCheckUpdate_->hide();
    connect(cbEnCon_, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(cbUpdate_, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(btnCheckUpdate_, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    // By default a QLabel only reports a clicked link, so opening the browser is done here.
    connect(llCheckUpdate_, &QLabel::linkActivated, this,
            [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); });

    btnOk_ = button(this, "Btn_OK", {150, 335, 100, 28});
    btnCancel_ = button(this, "Btn_Cancel", {262, 335, 100, 28});
    connect(btnOk_, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

void TFSoftOptions::Set_Lang() {
    setWindowTitle(langText(state_, 189));
    lSwDesc_->setText(langText(state_, 190));
    lSwDesc_->adjustSize();
    pcOptions_->setTabText(0, langText(state_, 191));
    pcOptions_->setTabText(1, langText(state_, 192));
    btnPrev_->setText(langText(state_, 196));
    btnNext_->setText(langText(state_, 197));
    cbEnCon_->setText(langText(state_, 198));
    cbUpdate_->setText(langText(state_, 199));
    btnCheckUpdate_->setText(langText(state_, 200));
    btnOk_->setText(langText(state_, 201));
    btnCancel_->setText(langText(state_, 202));
    // Texts composed of several rows follow the language too, with the page on show.
    showSelectedLanguage();
    // Passing the current page keeps the user's place in the list. During construction the list is
    // still empty, so this only hides the slots until FormShow fills them.
    Update_Lang_Page(showPage_);
    showUpdateAnswer();
}

void TFSoftOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Running FormShow then would discard choices not yet confirmed with OK.
    if (!event->spontaneous()) FormShow();
}

void TFSoftOptions::FormShow() {
    // The language in use is taken first, so that the page shows it from the start.
    languageInUse_ = qt(state_.settings.language);
    Create_Lang_List();
    // Needed although the boxes are set below: setChecked signals only a real change, so a box
    // that already holds the stored value would not refresh the enabled states.
    Update_CheckBox();
    delete runningCheck_;  // an answer asked for at an earlier showing is not shown now
    updateAnswer_ = UpdateAnswer::NotAsked;
    showUpdateAnswer();
    pcOptions_->setCurrentWidget(tsLanguage_);
    cbEnCon_->setChecked(state_.settings.enableInternet);
    cbUpdate_->setChecked(state_.settings.enableUpdate);
}

void TFSoftOptions::Create_Lang_List() {
    slLanguages_.clear();
    // The qualifier selects the free function; the bare name would find this method, which takes
    // no argument.
    for (const std::string& name : weaver::Create_Lang_List(state_.workspace.languageDir)) {
        slLanguages_ << qt(name);
    }
    showPage_ = 1;
    Update_Lang_Page(showPage_);
}

int TFSoftOptions::pageCount() const {
    return languagePageCount(static_cast<std::size_t>(slLanguages_.size()));
}

void TFSoftOptions::Update_Lang_Page(int page) {
    showSelectedLanguage();
    lPageLang_->setText(langText(state_, 194) + QString::number(page) + langText(state_, 195) +
                        QString::number(pageCount()));
    lPageLang_->adjustSize();
    btnPrev_->setVisible(page != 1);
    btnNext_->setVisible(page != pageCount());
    // Pages count from 1 and list positions from 0. With six languages a page, page 2 starts at
    // position 6, and its slot 2 shows position 8.
    const int first = kLanguagesPerPage * (page - 1);
    for (int slot = 0; slot < kLanguagesPerPage; ++slot) {
        QLabel* picture = slotPictures_[static_cast<std::size_t>(slot)];
        QLabel* name = slotNames_[static_cast<std::size_t>(slot)];
        const int position = first + slot;
        // The last page may be only partly filled, and its spare slots would otherwise keep the
        // languages of the page shown before.
        if (position >= slLanguages_.size()) {
            picture->hide();
            name->hide();
            continue;
        }
        const QString language = slLanguages_[position];
        name->setText(language);
        name->adjustSize();
        name->show();
        const auto flag = flagPicture(state_.workspace.languageDir, fromQt(language));
        // A missing flag file and one that cannot be loaded both end as a null pixmap. The picture
        // is then hidden, while the name stays on show and can still be clicked.
        const QPixmap pixmap = flag ? QPixmap(qtPath(*flag)) : QPixmap();
        picture->setPixmap(pixmap);
        picture->setVisible(!pixmap.isNull());
    }
}

// The page moves only if the neighbouring one exists; at either end the same page is simply drawn
// again. This keeps showPage_ at 1 or above, on which the position arithmetic depends.
void TFSoftOptions::Btn_NextClick(bool forward) {
    if (forward && pageCount() >= showPage_ + 1) ++showPage_;
    if (!forward && showPage_ - 1 > 0) --showPage_;
    Update_Lang_Page(showPage_);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int slot = 0; slot < kLanguagesPerPage; ++slot) {
            if (watched == slotPictures_[static_cast<std::size_t>(slot)] ||
                watched == slotNames_[static_cast<std::size_t>(slot)]) {
                LangClick(slot);
                // Ends the handling here, so the label itself does not receive the release; events
                // that match no slot go on to the base class.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::LangClick(int slot) {
    const int position = kLanguagesPerPage * (showPage_ - 1) + slot;
    // Guards the list access when the slot lies past the end: with three languages on page 1, slot
    // 4 gives position 4 and is ignored.
    if (position < 0 || position >= slLanguages_.size()) return;
    const QString language = slLanguages_[position];
    const QString question = langText(state_, 205) + languageInUse_ + langText(state_, 206) +
                             language + langText(state_, 207);
    // The question names both the old and the new language, so languageInUse_ must not change
    // before it is answered. A refusal leaves everything as it was.
    if (!prompter_.confirm(this, question)) return;
    languageInUse_ = language;
    // The setting changes only on OK; until then the picked language is only in use.
    std::string loaded = fromQt(language);
    loadLanguage(state_.workspace.languageDir, loaded, state_.lang);
    if (changeLanguage_) changeLanguage_();
    // The callback is optional, so the heading is refreshed here as well and names the new
    // language even without one.
    showSelectedLanguage();
}

void TFSoftOptions::showSelectedLanguage() {
    lSelLang_->setText(langText(state_, 193) + languageInUse_);
}

// The check button needs both boxes ticked. Unticking the first disables the second but keeps its
// tick, so ticking the first again brings the earlier choice back.
void TFSoftOptions::Update_CheckBox() {
    cbUpdate_->setEnabled(cbEnCon_->isChecked());
    btnCheckUpdate_->setEnabled(cbUpdate_->isEnabled() && cbUpdate_->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick() {
    // A new check replaces one still running; the window stays usable while it runs.
    delete runningCheck_;
    // Set before the check starts: an answer delivered during the call to checkVersion_ would
    // otherwise be overwritten by the waiting text.
    updateAnswer_ = UpdateAnswer::Checking;
    showUpdateAnswer();
    const auto answered = [this](bool newer) {
        updateAnswer_ = newer ? UpdateAnswer::Newer : UpdateAnswer::NoneNewer;
        showUpdateAnswer();
    };
    // Without a check function there is nothing to wait for, and the click is answered at once as
    // nothing newer.
    if (!checkVersion_) return answered(false);
    // As a child of the dialog the owner is destroyed with it, and the QPointer turns null
    // whenever the owner goes, so the next delete finds either a live object or null.
    QObject* check = runningCheck_ = new QObject(this);
    checkVersion_(*check, [check, answered](bool newer) {
        // The owner may still be in use by the code that is calling back, so its deletion is left
        // to the event loop.
        check->deleteLater();
        answered(newer);
    });
}

void TFSoftOptions::showUpdateAnswer() {
    switch (updateAnswer_) {
        case UpdateAnswer::NotAsked: llCheckUpdate_->hide(); return;
        case UpdateAnswer::Checking: llCheckUpdate_->setText(kCheckingText); break;
        case UpdateAnswer::Newer:
            // The label shows rich text, so the caption is escaped to appear literally. Both
            // places are filled by one arg call, so a percent sign and digit inside the address
            // are not taken for a place to fill.
            llCheckUpdate_->setText(QString("<a href=\"%1\">%2</a>")
                                        .arg(downloadPage_, langText(state_, 203).toHtmlEscaped()));
            break;
        case UpdateAnswer::NoneNewer:
            llCheckUpdate_->setText(langText(state_, 204).toHtmlEscaped());
            break;
    }
    llCheckUpdate_->adjustSize();
    llCheckUpdate_->show();
}

void TFSoftOptions::Btn_OKClick() {
    state_.settings.language = fromQt(languageInUse_);
    state_.settings.enableInternet = cbEnCon_->isChecked();
    // The tick is stored even while the box is disabled, so the choice survives a period with
    // internet access switched off.
    state_.settings.enableUpdate = cbUpdate_->isChecked();
    accept();
}

}  // namespace weaver
