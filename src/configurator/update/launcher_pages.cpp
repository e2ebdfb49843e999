/*
 * Creates and drives the widgets that several launcher windows have in common. addLauncherPages
 * places the widgets of both pages in the same window and returns pointers to them; the window
 * owns the widgets as their parent. The caller then uses showPage to switch between the pages,
 * setTexts to label them and operations to read the ticked boxes when the update starts. Until
 * showPage is called, neither page is hidden.
 */
#include "configurator/update/launcher_pages.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "configurator/shell/lang_text.h"

namespace weaver {

namespace {

constexpr int kBottomBar = 40;

}  // namespace

LauncherPages addLauncherPages(QDialog* window) {
    LauncherPages pages;
    // The names are references to the members of pages, bound in declaration order, so this list
    // must follow the order of the struct.
    auto& [Btn_Cancel, Btn_Next, L_Options, CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf,
           Btn_Update] = pages;
    window->setFixedSize(kLauncherWidth, kLauncherHeight);
    // 233 - 40 + 7 = 200, which leaves 7 pixels above and below the 26-pixel buttons.
    const int barTop = kLauncherHeight - kBottomBar + 7;
    Btn_Cancel = namedChild<QPushButton>(window, "Btn_Cancel");
    Btn_Cancel->setGeometry(kLauncherWidth - 196, barTop, 86, 26);
    Btn_Next = namedChild<QPushButton>(window, "Btn_Next");
    Btn_Next->setGeometry(kLauncherWidth - 102, barTop, 86, 26);
    Btn_Next->setDefault(true);

    L_Options = namedChild<QLabel>(window, "L_Options");
    L_Options->move(16, 75);
    CB_Firmware = namedChild<QCheckBox>(window, "CB_Firmware");
    CB_Firmware->move(36, 96);
    CB_Read_Firm = namedChild<QCheckBox>(window, "CB_Read_Firm");
    CB_Read_Firm->move(56, 119);
    CB_Conf = namedChild<QCheckBox>(window, "CB_Conf");
    CB_Conf->move(36, 142);
    CB_Read_Conf = namedChild<QCheckBox>(window, "CB_Read_Conf");
    CB_Read_Conf->move(56, 165);
    Btn_Update = namedChild<QPushButton>(window, "Btn_Update");
    // Shares the bar with Cancel, which starts at x 154, while this button reaches 216. They can
    // overlap because showPage makes just one of them visible.
    Btn_Update->setGeometry(16, barTop, 200, 26);
    for (QCheckBox* box : {CB_Firmware, CB_Read_Firm, CB_Conf, CB_Read_Conf}) box->setChecked(true);

    QObject::connect(Btn_Cancel, &QPushButton::clicked, window, &QDialog::reject);
    return pages;
}

// A page number other than 1 or 2 hides the widgets of both pages.
void LauncherPages::showPage(int page, const std::vector<QWidget*>& firstPage) const {
    for (QWidget* widget : firstPage) widget->setVisible(page == 1);
    for (QWidget* widget : {static_cast<QWidget*>(Btn_Cancel), static_cast<QWidget*>(Btn_Next)}) {
        widget->setVisible(page == 1);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{L_Options, CB_Firmware, CB_Read_Firm,
                                                           CB_Conf, CB_Read_Conf, Btn_Update}) {
        widget->setVisible(page == 2);
    }
}

// The values fill UpdateOperations by position, so their order must match its fields. A read box
// is reported as ticked even when its write box is clear.
boot::UpdateOperations LauncherPages::operations() const {
    return {CB_Firmware->isChecked(), CB_Read_Firm->isChecked(), CB_Conf->isChecked(),
            CB_Read_Conf->isChecked()};
}

// The boxes take the four rows after optionsRow: with optionsRow 100, CB_Firmware gets 101 and
// CB_Read_Conf 104, so these rows must stay consecutive.
void LauncherPages::setTexts(const ConfiguratorState& state, std::size_t cancelRow,
                             std::size_t nextRow, std::size_t optionsRow,
                             std::size_t updateRow) const {
    Btn_Cancel->setText(langText(state, cancelRow));
    Btn_Next->setText(langText(state, nextRow));
    L_Options->setText(langText(state, optionsRow));
    CB_Firmware->setText(langText(state, optionsRow + 1));
    CB_Read_Firm->setText(langText(state, optionsRow + 2));
    CB_Conf->setText(langText(state, optionsRow + 3));
    CB_Read_Conf->setText(langText(state, optionsRow + 4));
    Btn_Update->setText(langText(state, updateRow));
    // The label and boxes were placed without a size, so they have to be fitted to each new text.
    for (QWidget* widget : std::initializer_list<QWidget*>{L_Options, CB_Firmware, CB_Read_Firm,
                                                           CB_Conf, CB_Read_Conf}) {
        widget->adjustSize();
    }
}

}  // namespace weaver
