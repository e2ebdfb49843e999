/*
 * Checks the title and button texts of the message boxes a MessageBoxPrompter shows, using real
 * QMessageBox objects. seeBox makes one prompter call and reads the box from a timer callback
 * while that call is still waiting for an answer. The test loads another language into the shared
 * state between calls and expects the same prompter to follow it.
 */
#include "configurator/shell/message_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::TempDir;
using testing::writeFile;

struct SeenBox {
    QString title;
    QStringList buttons;
};

// Shows one box through `show`, reads it and presses its first button.
SeenBox seeBox(const std::function<void()>& show) {
    SeenBox seen;
    // Armed before show(), because show() returns only once the box is closed; the callback runs
    // in the box's own event loop, and its click ends the wait.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.title = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        box->buttons().first()->click();
    });
    show();
    // Qt orders buttons by platform, so sorting makes the lists comparable.
    seen.buttons.sort();
    return seen;
}

TEST(MessageBoxes, TitledWithTheProductAndButtonsInTheLanguage) {
    TempDir folder;
    std::filesystem::create_directories(folder / "LANGUAGE");
    writeFile(folder / "LANGUAGE" / "Deutsch.lng", "STR27 = Gut\nSTR28 = Abbrechen\n");
    ConfiguratorState state(variantRecord(0), folder.path());
    state.startUp();
    // The button texts come through a callback, so a language loaded later reaches this prompter
    // too.
    MessageBoxPrompter prompter(messageBoxTitle(state.identity),
                                [&state] { return messageBoxButtons(state); });

    const SeenBox english = seeBox([&] { prompter.error(nullptr, "Project not valid"); });
    EXPECT_EQ(english.title, "Velnor - Configurator DA40510 - J1939 / Modbus Slave");
    EXPECT_EQ(english.buttons, QStringList{"OK"});

    state.loadLanguage("Deutsch");
    EXPECT_EQ(seeBox([&] { prompter.warning(nullptr, "x"); }).buttons, QStringList{"Gut"});
    const SeenBox question = seeBox([&] { prompter.confirm(nullptr, "Sure?"); });
    EXPECT_EQ(question.title, english.title);
    EXPECT_EQ(question.buttons.size(), 2) << "Yes and No keep Qt's texts";
    EXPECT_FALSE(question.buttons.contains("Gut"));
}

}  // namespace
}  // namespace weaver
