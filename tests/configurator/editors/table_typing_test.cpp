#include <gtest/gtest.h>

#include <QTest>

#include "tests/configurator/editors/table_window_fixture.h"

namespace weaver {
namespace {

using testing::kReceiveDocument;
using testing::writeFile;

class TableTypingTest : public testing::TableWindowFixture<> {
protected:
    void SetUp() override {
        TableWindowFixture::SetUp();
        writeFile(document, kReceiveDocument);
        showActive();
    }
};

// However the editing of a cell starts, what is typed next lands in that cell, whole.
TEST_F(TableTypingTest, TypedTextLandsWholeInTheCellThatWasClicked) {
    struct Start {
        const char* how;
        std::function<void(TableTypingTest&, int, int)> begin;
        int pauseMs;
    };
    const std::vector<Start> starts = {
        {"click, then type at once", [](TableTypingTest& t, int r, int c) { t.click(r, c); }, 0},
        {"double-click", [](TableTypingTest& t, int r, int c) { t.doubleClick(r, c); }, 0},
        {"second click on the current cell",
         [](TableTypingTest& t, int r, int c) {
             t.click(r, c);
             QTest::qWait(QApplication::doubleClickInterval() + 200);
             t.click(r, c);
         },
         120},
        {"second click, then typing at once",
         [](TableTypingTest& t, int r, int c) {
             t.click(r, c);
             QTest::qWait(QApplication::doubleClickInterval() + 200);
             t.click(r, c);
         },
         0},
    };
    int row = 3;
    for (const Start& start : starts) {
        SCOPED_TRACE(start.how);
        start.begin(*this, row, 2);
        type("61444", start.pauseMs);
        key(Qt::Key_Return);
        QTest::qWait(QApplication::doubleClickInterval() + 100);  // no late editor may open
        EXPECT_EQ(cell(row, 2), "61444");
        EXPECT_EQ(cell(0, 2), "65262");
        EXPECT_EQ(grid->currentRow(), row + 1);

        start.begin(*this, row, 8);
        type("1234567", start.pauseMs);
        key(Qt::Key_Tab);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        EXPECT_EQ(cell(row, 8), "1234567");
        row += 2;
    }
}

}  // namespace
}  // namespace weaver
