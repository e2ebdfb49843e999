#include <gtest/gtest.h>

#include <QTest>

#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::receiveDocumentWithRows;
using testing::writeFile;

class TableSaveQuestionsTest : public testing::TableWindowFixture<> {};

TEST_F(TableSaveQuestionsTest, OkAsksBeforeDroppingRowsBelowABlankKey) {
    const std::string stored = receiveDocumentWithRows(250);
    writeFile(document, stored);
    showActive();
    click(2, 2);
    key(Qt::Key_Delete);
    ASSERT_EQ(cell(2, 2), "");

    prompter.answers = {false};
    clickButton("Btn_OK");
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions[0].contains("248 rows")) << prompter.questions[0].toStdString();
    EXPECT_TRUE(prompter.questions[0].contains("row 3")) << prompter.questions[0].toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(readFile(document), stored);

    clickButton("Btn_OK");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readFile(document), receiveDocumentWithRows(2));
}

TEST_F(TableSaveQuestionsTest, OkDoesNotAskWhenNothingBelowTheTableEndHoldsData) {
    writeFile(document, receiveDocumentWithRows(3));
    showActive();
    click(2, 1);
    click(2, 8, Qt::ShiftModifier);
    key(Qt::Key_Delete);
    clickButton("Btn_OK");
    EXPECT_EQ(prompter.shown(), 0);
    EXPECT_EQ(readFile(document), receiveDocumentWithRows(2));
}

}  // namespace
}  // namespace weaver
