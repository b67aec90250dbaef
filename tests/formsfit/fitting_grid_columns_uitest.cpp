// The room a screen leaves a window across, shared out among a grid's cut columns: the first cut
// column takes what it lacks first, the next one what is left, and the window never grows past the
// screen for them.
#include "FormCheck.h"

#include "platform/gui/FormFit.h"
#include "platform/gui/WindowPlace.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kCutWidth = 60; // each column's width as designed, less than its cell needs

// The width a column needs to show its one cell whole: the cell's text and the grid line beside it.
int cellNeed(const QTableWidget* grid, int column) {
    return grid->sizeHintForIndex(grid->model()->index(0, column)).width() + (grid->showGrid() ? 1 : 0);
}

} // namespace

TEST(FittingGridColumns, TwoCutColumnsShareTheRoomInTheirOrder) {
    struct Case {
        const char* name;
        int extraRoom; // beyond what the first column lacks, in what the second lacks (-1: all of it)
        bool secondWhole;
    };
    const Case cases[] = {
        {"room for the first column only", 0, false},
        {"room for the first column and a pixel", 1, false},
        {"room for both columns", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog form;
        auto* grid = new QTableWidget(1, 2, &form);
        grid->setObjectName(QStringLiteral("vsFgPlanted"));
        grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->setItem(0, 0,
                      new QTableWidgetItem(QStringLiteral("Corner Shop Till (Back Office), by the door")));
        grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("KV-5801 TavikSmart")));
        grid->setColumnWidth(0, kCutWidth);
        grid->setColumnWidth(1, kCutWidth);
        grid->verticalHeader()->hide();
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        form.show();
        QApplication::processEvents();

        const int firstLacks = cellNeed(grid, 0) - kCutWidth;
        const int secondLacks = cellNeed(grid, 1) - kCutWidth;
        const int room = firstLacks + (c.extraRoom < 0 ? secondLacks : c.extraRoom);
        // The grid as wide as its columns; the window as wide as leaves it that room on its screen, the
        // rest of it a margin beside the grid.
        grid->setGeometry(8, 8, 2 * kCutWidth + 2 * grid->frameWidth(), 120);
        const int width = platform::roomOnScreen(&form).width() - room;
        form.resize(width, 136);
        ASSERT_GT(secondLacks, 1);
        ASSERT_GE(width, grid->geometry().right() + 1 + 8);

        platform::fitForm(&form);
        QApplication::processEvents();

        EXPECT_EQ(grid->columnWidth(0), cellNeed(grid, 0));
        EXPECT_EQ(grid->columnWidth(1), c.secondWhole ? cellNeed(grid, 1) : kCutWidth + c.extraRoom);
        const QRect free = form.screen()->availableGeometry();
        EXPECT_TRUE(free.contains(platform::outlineOnScreen(&form)))
            << "the window with its frame lies on the screen";
        EXPECT_EQ(
            formsfit::misfits(&form, QStringLiteral("frmPlanted")).join(QLatin1Char('\n')).toStdString(), "");
    }
}
