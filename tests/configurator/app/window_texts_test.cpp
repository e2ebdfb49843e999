#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "configurator/app/configurator_app.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/fake_services.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

// Every text a widget shows a user: caption, hint, items, tab and column headers.
QStringList shownTexts(QWidget& widget) {
    QStringList texts{widget.windowTitle(), widget.toolTip()};
    if (auto* label = qobject_cast<QLabel*>(&widget)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) texts << button->text();
    if (auto* group = qobject_cast<QGroupBox*>(&widget)) texts << group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) texts << edit->text();
    if (auto* list = qobject_cast<QComboBox*>(&widget)) {
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    }
    if (auto* list = qobject_cast<QListWidget*>(&widget)) {
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    }
    if (auto* grid = qobject_cast<QTableWidget*>(&widget)) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (QTableWidgetItem* header = grid->horizontalHeaderItem(column)) {
                texts << header->text();
            }
        }
    }
    return texts;
}

class WindowTexts : public ::testing::TestWithParam<const VariantRecord*> {};

// After a language change, no widget of any window the variant has shows a row without a text
// of its own; the rows a language file leaves out are English again.
TEST_P(WindowTexts, NoWindowShowsNotUsedAfterALanguageChange) {
    TempDir appDir;
    RecordingPrompter prompter;
    FakeServices services;
    ConfiguratorApp app(*GetParam(), appDir.path(), services.services(prompter));
    writeFile(appDir / "LANGUAGE" / "Pirate.lng", "STR13 = Hoist the sails\n");
    app.state().loadLanguage("Pirate");
    app.mainWindow().Change_Language();
    ASSERT_EQ(app.mainWindow().findChild<QPushButton*>("Btn_Prm_Gen")->text(), "Hoist the sails");

    // The USB and Ethernet launcher takes its texts when it is shown, in the form it is shown in.
    TFBoot& boot = app.bootWindow();
    boot.Form_Type = GetParam()->update.updateDevice == Launcher::Ethernet ? TFBoot::kEthernetForm
                                                                           : TFBoot::kUsbForm;
    boot.show();

    int widgets = 0;
    for (const std::string& name : app.windowNames()) {
        QWidget* window = app.findWindow(name);
        if (!window) continue;
        QList<QWidget*> all = window->findChildren<QWidget*>();
        all.prepend(window);
        for (QWidget* widget : all) {
            ++widgets;
            for (const QString& text : shownTexts(*widget)) {
                EXPECT_FALSE(text.contains("Not used"))
                    << name << " / " << widget->objectName().toStdString() << ": "
                    << text.toStdString();
            }
        }
    }
    EXPECT_GT(widgets, 100);
}

INSTANTIATE_TEST_SUITE_P(Family, WindowTexts, ::testing::ValuesIn(allVariants()),
                         [](const ::testing::TestParamInfo<const VariantRecord*>& info) {
                             return "Variant" + std::to_string(info.param->variant);
                         });

}  // namespace
}  // namespace weaver::testing
