// The retrieved-data view after real retrievals over the serial line, offscreen.
#include "base/ProgramNames.h"
#include "linkutil/RegisterNumbers.h"
#include "mainwindow/frmMain.h"
#include "platform/gui/FormDialog.h"
#include "retrieve/AllRamRetrieval.h"
#include "retrieve/StoredDataCurrency.h"
#include "retrieve/TcpConfigRetrieval.h"
#include "retrieve/frmViewData.h"
#include "retrieve_helpers.h"
#include "sim/SimKeysAndTexts.h"
#include "startup/QtStartupSupport.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace retrieve;

namespace {

// These tests run retrievals against a simulated register, then open the stored-data view modally
// and compare its grid with what the database holds. Because a modal call blocks, the tests that
// open the view first queue a zero-delay timer, whose callback runs inside the view's event loop,
// inspects it and closes it. The assertions after the call then read the closed view, its model or
// the values the callback captured.
QStringList gridRow(QTableView* grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        cells << grid->model()->index(row, c).data().toString();
    return cells;
}

QStringList headings(QTableView* grid) {
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

// With PALQUIN_SCREENSHOT_DIR set (a run under Xvfb), the view is saved as a picture.
void saveShot(QWidget* w, const char* name) {
    const QByteArray dir = qgetenv("PALQUIN_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

} // namespace

TEST(RetrievedDataView, ShowsWhenEachRegistersImageAndConfigurationCame) {
    RetrievalRig rig(runstate::commsSerial, 890);
    const QString me = base::RNFormat(rig.ct().regno);
    rig.db().Execute(
        "INSERT INTO RegisterParameters (RegisterNumber, RegType, RegisterName) VALUES (?, 890, ?)",
        {me, "Front Bar"});
    rig.db().Execute("INSERT INTO RegisterParameters (RegisterNumber, RegType) VALUES ('000099', 370)");
    // Three RAM image rows and a configuration row: still one row for the register.
    rig.reg().ramImage = {"00000001000A", "00010001000B", "00020001010C"};
    ASSERT_TRUE(rig.section("All RAM Data", GetAllRamData));
    ASSERT_EQ(rig.count("allram"), 3);
    sim::SimFile& tcp = rig.file(sim::tcpFile);
    tcp.records = {sim::encodeTcpRecord(1, {}, tcp), sim::encodeTcpRecord(20, {}, tcp)};
    rig.readDirectory();
    ASSERT_TRUE(rig.section("TCP/IP Configuration Data", GetTcpConfig));
    // Three allram rows share this register, so the oldest DateUpdated is taken as the one time
    // the grid must show for them.
    const QString ramStored = rig.value("SELECT MIN(DateUpdated) FROM allram").toString();
    const QString tcpStored = rig.value("SELECT DateUpdated FROM tblTcpConfig").toString();

    // The window title checked below starts with this name.
    base::executableName = "Palquin";
    startup::setScreenPointer(startup::ScreenPointer::Hourglass); // as the menu item leaves it
    frmViewData view;
    // Must be queued before exec(), which does not return until something closes the view.
    QTimer::singleShot(0, &view, [&] {
        saveShot(&view, "frmViewData");
        QTest::keyClick(&view, Qt::Key_Escape);
    });
    view.exec();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(view.windowTitle(), "Palquin, View Currency of Stored Data");
    EXPECT_EQ(view.lblInfo->text(),
              "Date & Time in fields show when the data was last updated.  If the field "
              "is blank, then the data has never been retrieved from the register.");
    EXPECT_EQ(view.btClose->text(), "&Ok");

    QTableView* grid = view.vsFgViewData;
    // In Fatal mode the tester aborts the run on the first breach of the model rules.
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(headings(grid), (QStringList{"Register Number", "Register Name", "Ram Image Updated",
                                           "TCP/IP Config Updated"}));
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // The insert gave this register no name, so the NULL reads back as an empty string, just like
    // the two missing times.
    EXPECT_EQ(gridRow(grid, 1), (QStringList{"000099", "", "", ""})); // never retrieved, no name
    EXPECT_EQ(gridRow(grid, 0),
              (QStringList{me, "Front Bar", generalDateTime(ramStored), generalDateTime(tcpStored)}));
    // Without this, the row comparison above would also pass if both sides were blank.
    EXPECT_FALSE(generalDateTime(ramStored).isEmpty());
    // Adding 7 before dividing by 15 rounds to the nearest pixel: 2512 / 15 gives 167 in integer
    // division.
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), (2505 + 7) / 15);
}

TEST(RetrievedDataView, ADatabaseWithoutRegistersShowsTheHeadingsAlone) {
    RetrievalRig rig(runstate::commsSerial, 370);
    // Emptied before the view is constructed, so its model finds no registers to list.
    rig.db().Execute("DELETE FROM RegisterParameters");
    frmViewData view;
    QTimer::singleShot(0, &view, [&] { QTest::mouseClick(view.btClose, Qt::LeftButton); });
    view.exec();
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.vsFgViewData->model()->rowCount(), 0);
    EXPECT_EQ(view.vsFgViewData->model()->columnCount(), 4);
}

// Enter closes the view as Esc and the button do; the grid is 24 heading rows high and 50 twips more.
TEST(RetrievedDataView, EnterClosesItAndTheGridIsTwentyFourHeadingsHigh) {
    RetrievalRig rig(runstate::commsSerial, 370);
    frmViewData view;
    int heading = 0;
    bool closedByEnter = false;
    QTimer::singleShot(0, &view, [&] {
        // Measured while the view is open; if the callback never ran, heading would stay 0 and the
        // EXPECT_GT below would fail.
        heading = view.vsFgViewData->horizontalHeader()->height();
        // Sent to the grid, not the dialog, so the key has to close the view even when the table
        // receives it.
        QTest::keyClick(view.vsFgViewData, Qt::Key_Return);
        closedByEnter = !view.isVisible();
        // Falls back to Esc so that exec() returns and a failure is reported instead of the test
        // hanging.
        if (!closedByEnter) QTest::keyClick(&view, Qt::Key_Escape);
    });
    view.exec();
    EXPECT_TRUE(closedByEnter);
    EXPECT_GT(heading, 0);
    EXPECT_EQ(view.vsFgViewData->height(), 24 * heading + platform::twips(50));
}

TEST(RetrievedDataView, AnHourglassAlreadyShowingIsGoneOnceTheViewIsUp) {
    RetrievalRig rig(runstate::commsSerial, 370);
    startup::setScreenPointer(startup::ScreenPointer::Hourglass); // e.g. a database wait still showing
    // Starts as the value the test must not see, so a callback that never ran fails the check.
    startup::ScreenPointer whileOpen = startup::ScreenPointer::Hourglass;
    // No context object is given, because showModal creates the view itself; the callback finds it
    // as the active modal widget.
    QTimer::singleShot(0, [&] {
        whileOpen = startup::screenPointer();
        if (QWidget* modal = QApplication::activeModalWidget()) QTest::keyClick(modal, Qt::Key_Escape);
    });
    frmViewData::showModal(nullptr);
    EXPECT_EQ(whileOpen, startup::ScreenPointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(RetrievedDataView, StoredTimesInTheGeneralForm) {
    // Day 15 cannot be mistaken for a month, and the single-digit hour, minute and second show
    // that leading zeros are kept.
    const QDateTime when(QDate(2026, 12, 15), QTime(9, 5, 7));
    // The date part follows the system locale's short format, while the time is expected as
    // hh:mm:ss whatever the locale.
    EXPECT_EQ(generalDateTime("2026-12-15 09:05:07"),
              QLocale::system().toString(when.date(), QLocale::ShortFormat) + " 09:05:07");
    EXPECT_EQ(generalDateTime(""), "");
    // Text that does not parse as a time comes back unchanged rather than blank, so it stays
    // distinct from never retrieved.
    EXPECT_EQ(generalDateTime("not a time"), "not a time");
}

TEST(RetrievedDataView, TheToolsMenuOpensIt) {
    RetrievalRig rig(runstate::commsSerial, 370);
    frmMain main;
    auto* item = main.findChild<QAction*>("mnuViewStoredData");
    // Stops the test here, since the lines below dereference item.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "View Currency of Stored Data");
    QString opened;
    // Queued before trigger(), so it can run in the event loop of the dialog the menu item opens;
    // opened stays empty if no modal appears.
    QTimer::singleShot(0, &main, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            QTest::keyClick(modal, Qt::Key_Return);
        }
    });
    item->trigger();
    EXPECT_EQ(opened, "frmViewData");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
