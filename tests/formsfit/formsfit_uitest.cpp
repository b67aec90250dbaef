// Every form of the program, opened with rows in its lists on a 1366x768 screen, offscreen and on an X
// server with a window manager, at the normal scale and at 1.5 times: each text fits its control, each
// control lies inside its window, each window with its title bar fits the screen and opens where its
// design says. The screen is set when the program starts, so each run is a child of this test program;
// the check itself is tested on planted faults.
#include "FormCases.h"
#include "FormCheck.h"
#include "OffscreenChild.h"
#include "ScreenFacts.h"

#include "mainwindow/mainwindow_helpers.h"
#include "platform/gui/FormDialog.h"
#include "platform/gui/FormFit.h"
#include "support/Screenshot.h"
#include "support/XvfbDisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

constexpr char kChildVariable[] = "PALQUIN_FORMSFIT_CHILD";

// The faults the check names in a planted window, one a line; empty where it names none.
std::string plantedFaults(QWidget* window) {
    return formsfit::misfits(window, QStringLiteral("frmPlanted")).join(QLatin1Char('\n')).toStdString();
}

constexpr char kChildTest[] = "FormsFitChild.EveryFormOpenedAndChecked";

// Runs the check of every form in a child of this program at `scale` on the offscreen platform.
void checkEveryFormOffscreen(const char* scale) {
    formsfit::runOffscreenChild(kChildTest, kChildVariable, scale);
}

// The same on a 1366x768 X server of its own with the openbox window manager, as a user's desktop shows
// the forms: the window manager frames and places them.
void checkEveryFormOnXServer(const char* scale) {
    testsupport::XvfbDisplay display;
    QString why;
    if (!display.start(&why, QSize(1366, 768)) || !display.startWindowManager(&why))
        GTEST_SKIP() << "no X server with a window manager to check the forms on: " << why.toStdString();
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    extra.insert(QString::fromLatin1(kChildVariable), QString::fromLatin1(scale));
    const testsupport::ChildRun run =
        testsupport::runTestCaseOn(display, QString::fromLatin1(kChildTest), extra, 240000);
    EXPECT_TRUE(run.passed()) << run.output.toStdString();
}

TEST(FormsFit, EveryFormFitsAt1366x768) {
    checkEveryFormOffscreen("1");
}

TEST(FormsFit, EveryFormFitsAt1366x768Scaled150) {
    checkEveryFormOffscreen("1.5");
}

TEST(FormsFit, EveryFormFitsOnAnXDesktop) {
    checkEveryFormOnXServer("1");
}

TEST(FormsFit, EveryFormFitsOnAnXDesktopScaled150) {
    checkEveryFormOnXServer("1.5");
}

// The check itself: a label narrower than its text, a button outside its window and a window taller
// than the screen are each named.
TEST(FormsFit, CheckNamesAPlantedNarrowLabel) {
    QDialog planted;
    auto* label = new QLabel(QStringLiteral("A caption far wider than its label"), &planted);
    label->setObjectName(QStringLiteral("lblPlanted"));
    label->setGeometry(10, 10, 40, 20);
    planted.resize(400, 100);
    planted.show();
    const QStringList faults = formsfit::misfits(&planted, QStringLiteral("frmPlanted"));
    ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("frmPlanted: lblPlanted: text wider than the label")))
        << faults[0].toStdString();

    label->adjustSize();
    auto* button = new QPushButton(QStringLiteral("Ok"), &planted);
    button->setObjectName(QStringLiteral("btOutside"));
    button->setGeometry(380, 40, 60, 24);
    button->show();
    EXPECT_EQ(plantedFaults(&planted), "frmPlanted: btOutside: lies outside its window");

    delete button;
    planted.resize(400, planted.screen()->availableGeometry().height());
    const QStringList tall = formsfit::misfits(&planted, QStringLiteral("frmPlanted"));
    ASSERT_EQ(tall.size(), 1) << tall.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tall[0].contains(QStringLiteral("larger than the screen"))) << tall[0].toStdString();
}

// The fitting itself, on a form laid out by hand as the designs are: a label too narrow for its text
// grows, the box beside it and the box under that box move over by the shortfall, so the column stays
// aligned; the frame and the window grow with them.
TEST(FormsFit, AGrownLabelMovesItsColumnAndTheFrameGrows) {
    platform::FormDialog form;
    auto* frame = new QGroupBox(QStringLiteral("Product"), &form);
    frame->setGeometry(8, 8, 200, 90);
    auto* caption = new QLabel(QStringLiteral("A Description Caption"), frame);
    caption->setGeometry(8, 24, 40, 20);
    auto* box = new QLineEdit(frame);
    box->setGeometry(56, 24, 120, 22);
    auto* under = new QLineEdit(frame);
    under->setGeometry(56, 56, 120, 22);
    form.resize(216, 106);
    form.show();
    const int shortfall = caption->sizeHint().width() - 40;
    ASSERT_GT(shortfall, 0);
    EXPECT_EQ(caption->width(), caption->sizeHint().width());
    EXPECT_GT(box->x(), caption->geometry().right()) << "the box moved clear of the label";
    EXPECT_LE(box->x(), 56 + shortfall) << "and no further than the design's gap";
    EXPECT_EQ(under->x(), box->x()) << "the column keeps its alignment";
    EXPECT_GE(frame->width(), box->geometry().right() + 1 + 24) << "the frame's right margin stays";
    EXPECT_TRUE(form.rect().contains(frame->geometry()));
    EXPECT_EQ(plantedFaults(&form), "");
}

// The check names a push button that shows only once its window is scrolled, a button lower than its
// caption, pages laid on one place in two sizes, and a page in front that lets those behind show through.
TEST(FormsFit, CheckNamesButtonsOutOfViewAndUnevenStackedPages) {
    QDialog planted;
    planted.resize(300, 200);
    auto* scroll = new QScrollArea(&planted);
    scroll->setGeometry(0, 0, 300, 200);
    auto* content = new QWidget;
    content->resize(280, 400);
    auto* below = new QPushButton(QStringLiteral("Ok"), content);
    below->setObjectName(QStringLiteral("btBelow"));
    below->setGeometry(8, 360, 80, 30);
    auto* low = new QPushButton(QStringLiteral("Ok"), content);
    low->setObjectName(QStringLiteral("btLow"));
    low->setGeometry(8, 8, 80, 12);
    scroll->setWidget(content);
    planted.show();
    QStringList faults = formsfit::misfits(&planted, QStringLiteral("frmPlanted"));
    ASSERT_EQ(faults.size(), 2) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(faults[0].toStdString(), "frmPlanted: btBelow: lies out of view until its window is scrolled");
    EXPECT_TRUE(faults[1].startsWith(QStringLiteral("frmPlanted: btLow: caption taller than the button")))
        << faults[1].toStdString();
    delete scroll;

    const auto page = [&planted](const char* name, QSize size) {
        auto* p = new QWidget(&planted);
        p->setObjectName(QString::fromLatin1(name));
        p->setGeometry(QRect(QPoint(8, 8), size));
        new QLabel(QStringLiteral("Text"), p);
        p->show();
        return p;
    };
    QWidget* back = page("Picture1(1)", {200, 120});
    QWidget* front = page("Picture1(0)", {200, 100});
    EXPECT_EQ(plantedFaults(&planted),
              "frmPlanted: Picture1(1) and Picture1(0): stacked pages differ in size: 200x120 and 200x100\n"
              "frmPlanted: Picture1(0): the page in front lets the pages behind show through");
    back->resize(front->size());
    front->setAutoFillBackground(true);
    EXPECT_EQ(plantedFaults(&planted), "");
}

// The check names a window away from where its design puts it, and a fixed dialog that asks for window
// buttons or can be resized; a dialog fitted and put where it opens passes.
TEST(FormsFit, CheckNamesAPlantedMisplacedWindowAndAResizableFixedDialog) {
    QWidget owner;
    owner.setGeometry(100, 120, 600, 400);
    owner.show();
    platform::FormDialog form(&owner);
    auto* caption = new QLabel(QStringLiteral("A caption that makes its form grow when it is fitted"), &form);
    caption->setGeometry(8, 8, 60, 20);
    form.resize(120, 60);
    form.show();
    QApplication::processEvents();
    const QRect ownerOutline = platform::outlineOnScreen(&owner);
    EXPECT_LE(std::abs(platform::outlineOnScreen(&form).center().x() - ownerOutline.center().x()), 1);
    EXPECT_LE(std::abs(platform::outlineOnScreen(&form).center().y() - ownerOutline.center().y()), 1);
    const auto onOwner = platform::Placement::CentreOnOwner;
    QStringList faults = formsfit::openingFaults(&form, QStringLiteral("frmPlanted"), onOwner, true);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    form.move(form.screen()->availableGeometry().topLeft());
    faults = formsfit::openingFaults(&form, QStringLiteral("frmPlanted"), onOwner, false);
    ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("frmPlanted: opens at (0, 0), not centred on its owner")))
        << faults[0].toStdString();

    QDialog resizable(&owner);
    resizable.setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resizable.resize(200, 100);
    resizable.show();
    EXPECT_EQ(formsfit::openingFaults(&resizable, QStringLiteral("frmPlanted"), std::nullopt, true)
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              "frmPlanted: a fixed dialog that asks for a minimise button\n"
              "frmPlanted: a fixed dialog that asks for a maximise button\n"
              "frmPlanted: a fixed dialog that can be resized");
}

// Over an owner moved off the screen's centre, as the forms' check moves the windows forms are opened
// from, the check names a dialog centred on the screen in place of on its owner, and one centred on its
// owner in place of on the screen; each passes where its design puts it.
TEST(FormsFit, CheckNamesAPlantedDialogCentredOnTheWrongWindow) {
    platform::FormDialog owner;
    owner.setObjectName(QStringLiteral("frmOwner"));
    owner.resize(600, 400);
    platform::placeWindow(&owner, platform::Placement::CentreOnScreen);
    owner.show();
    QApplication::processEvents();
    formsfit::moveOffCentre(&owner);
    for (const auto placed : {platform::Placement::CentreOnScreen, platform::Placement::CentreOnOwner}) {
        platform::FormDialog planted(&owner);
        planted.resize(200, 100);
        platform::placeWindow(&planted, placed);
        planted.show();
        QApplication::processEvents();
        for (const auto design : {platform::Placement::CentreOnOwner, platform::Placement::CentreOnScreen}) {
            const QStringList faults =
                formsfit::openingFaults(&planted, QStringLiteral("frmPlanted"), design, false);
            if (placed == design) {
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
                continue;
            }
            ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
            const QString named = design == platform::Placement::CentreOnOwner ? QStringLiteral("its owner")
                                                                               : QStringLiteral("the screen");
            EXPECT_TRUE(faults[0].contains(QStringLiteral(", not centred on ") + named))
                << faults[0].toStdString();
        }
    }
}

// The check names a grid cell cut where its window has room across for the column to grow, and leaves
// it alone in a window as wide as the screen; the fitting grows the column into that room.
TEST(FormsFit, CheckNamesAPlantedCutCellAndTheFittingGrowsItsColumn) {
    const QString name = QStringLiteral("Corner Shop Till (Back Office)");
    const auto plant = [&name](QWidget* form) {
        auto* grid = new QTableWidget(1, 2, form);
        grid->setObjectName(QStringLiteral("vsFgPlanted"));
        grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->setItem(0, 0, new QTableWidgetItem(name));
        grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("5801")));
        grid->setColumnWidth(0, 60);
        grid->setGeometry(8, 8, 200, 120);
        return grid;
    };
    QDialog planted;
    QTableWidget* grid = plant(&planted);
    planted.resize(216, 136);
    planted.show();
    const QStringList faults = formsfit::misfits(&planted, QStringLiteral("frmPlanted"));
    ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral(
        "frmPlanted: vsFgPlanted: cell \"Corner Shop Till (Back Office)\" cut in column \"Name\":")))
        << faults[0].toStdString();
    EXPECT_TRUE(faults[0].endsWith(QStringLiteral("and the window has room for it")))
        << faults[0].toStdString();
    const int free = planted.screen()->availableGeometry().width();
    planted.resize(free - (platform::outlineOnScreen(&planted).width() - planted.width()), 136);
    platform::keepOnScreen(&planted);
    EXPECT_EQ(plantedFaults(&planted), "");

    platform::FormDialog form;
    grid = plant(&form);
    form.resize(216, 136);
    form.show();
    QApplication::processEvents();
    EXPECT_GE(grid->columnWidth(0), grid->sizeHintForIndex(grid->model()->index(0, 0)).width());
    EXPECT_GE(form.width(), grid->geometry().right() + 1 + 8) << "the window grew with its grid";
    EXPECT_EQ(plantedFaults(&form), "");
}

// The check names a framed control that a container above its own frame cuts, and one that a sibling
// painted over it hides in part.
TEST(FormsFit, CheckNamesAPlantedCutControl) {
    QDialog planted;
    planted.resize(400, 300);
    auto* page = new QWidget(&planted);
    page->setObjectName(QStringLiteral("Picture1"));
    page->setGeometry(8, 8, 200, 100);
    auto* holder = new QWidget(page);
    holder->setObjectName(QStringLiteral("qt_holder")); // a widget of Qt's own, not looked at itself
    holder->setGeometry(0, 0, 300, 150);
    auto* note = new QPlainTextEdit(holder);
    note->setObjectName(QStringLiteral("Text1"));
    note->setGeometry(0, 0, 250, 60);
    auto* box = new QPlainTextEdit(&planted);
    box->setObjectName(QStringLiteral("Text2"));
    box->setGeometry(8, 150, 200, 100);
    auto* over = new QWidget(&planted);
    over->setObjectName(QStringLiteral("Picture2"));
    over->setAutoFillBackground(true);
    over->setGeometry(150, 200, 200, 80);
    planted.show();
    EXPECT_EQ(plantedFaults(&planted), "frmPlanted: Text1: cut by its container Picture1\n"
                                       "frmPlanted: Text2: cut by Picture2, which lies over it");
}

// The check names a scrolled page whose scroll bar gains it fewer pixels than the bar takes.
TEST(FormsFit, CheckNamesAPlantedPageThatScrollsForAFewPixels) {
    QDialog planted;
    planted.resize(300, 200);
    auto* scroll = new QScrollArea(&planted);
    scroll->setObjectName(QStringLiteral("formPage"));
    scroll->setGeometry(0, 0, 300, 200);
    auto* content = new QWidget;
    scroll->setWidget(content);
    planted.show();
    content->resize(scroll->viewport()->width() + 2, 100);
    QApplication::processEvents();
    EXPECT_EQ(plantedFaults(&planted), "frmPlanted: formPage: scrolls across for only 2 px");
    content->resize(scroll->viewport()->width() + 100, 100);
    QApplication::processEvents();
    EXPECT_EQ(plantedFaults(&planted), "");
}

// A grid taller and wider than the screen gives up rows and columns, down to a few rows and half its
// width, so that its window fits without scrolling: what lies under its foot comes up with it.
TEST(FormsFit, AGridGivesUpRoomSoThatItsWindowFits) {
    platform::FormDialog form;
    const QSize screen = form.screen()->availableGeometry().size();
    auto* grid = new QTableWidget(40, 12, &form);
    grid->setGeometry(8, 8, screen.width(), screen.height());
    auto* close = new QPushButton(QStringLiteral("&Close"), &form);
    close->setObjectName(QStringLiteral("btClose"));
    close->setGeometry(8, screen.height() + 16, 80, 24);
    form.setFixedSize(screen.width() + 16, screen.height() + 48);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.findChild<QScrollArea*>(QStringLiteral("formPage")), nullptr);
    EXPECT_LT(grid->height(), screen.height());
    EXPECT_GE(grid->height(), 5 * grid->verticalHeader()->defaultSectionSize());
    EXPECT_EQ(close->y(), grid->geometry().bottom() + 1 + 8) << "the button keeps its distance from the grid";
    EXPECT_EQ(form.width(), grid->geometry().right() + 1 + 8) << "the window keeps its margin";
    EXPECT_EQ(plantedFaults(&form), "");
}

// A window taller than the screen whose controls cannot give up room shows them in a page that
// scrolls; its command buttons, with what lies beside them, stay in view under the page. Its controls
// placed by hand or by a layout alike.
TEST(FormsFit, AWindowTallerThanTheScreenScrollsWithItsButtonsInView) {
    for (const bool laidOut : {false, true}) {
        SCOPED_TRACE(laidOut ? "laid out" : "placed by hand");
        platform::FormDialog form;
        const int screenHeight = form.screen()->availableGeometry().height();
        auto* frame = new QGroupBox(QStringLiteral("Options"), &form);
        auto* last = new QCheckBox(QStringLiteral("Last option"), frame);
        last->setGeometry(8, screenHeight + 30, 160, 20);
        auto* help = new QLabel(QStringLiteral("Close when done."), &form);
        auto* close = new QPushButton(QStringLiteral("&Close"), &form);
        close->setObjectName(QStringLiteral("btClose"));
        if (laidOut) {
            frame->setMinimumSize(180, screenHeight + 60);
            auto* layout = new QVBoxLayout(&form);
            layout->addWidget(help);
            layout->addWidget(frame);
            auto* row = new QHBoxLayout;
            row->addStretch();
            row->addWidget(close);
            layout->addLayout(row);
        } else {
            frame->setGeometry(8, 8, 180, screenHeight + 60);
            help->setGeometry(8, screenHeight + 76, 120, 30); // beside the button, reaching above it
            close->setGeometry(140, screenHeight + 80, 80, 24);
            form.setFixedSize(240, screenHeight + 116);
        }
        form.show();
        QApplication::processEvents();
        auto* page = form.findChild<QScrollArea*>(QStringLiteral("formPage"));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->widget()->isAncestorOf(last));
        auto* commands = form.findChild<QWidget*>(QStringLiteral("formCommands"));
        ASSERT_NE(commands, nullptr);
        EXPECT_TRUE(commands->isAncestorOf(close));
        EXPECT_EQ(commands->isAncestorOf(help), !laidOut);
        EXPECT_LE(platform::outlineOnScreen(&form).height(), screenHeight)
            << platform::outlineOnScreen(&form).height();
        EXPECT_EQ(plantedFaults(&form), "");
        page->ensureWidgetVisible(last);
        EXPECT_TRUE(last->visibleRegion().boundingRect().size() == last->size()) << "scrolled to, it shows";
    }
}

// A window taller than the screen with a list down its left side, beside the fields: the list stays in
// view beside the page, giving up the height the window lacks, and only the fields scroll, down alone.
TEST(FormsFit, AListBesideTheFieldsStaysInViewWhileTheFieldsScroll) {
    platform::FormDialog form;
    const int screenHeight = form.screen()->availableGeometry().height();
    auto* list = new QTableWidget(40, 2, &form);
    list->setObjectName(QStringLiteral("vsFgPlanted"));
    list->setGeometry(8, 8, 200, screenHeight + 40);
    auto* frame = new QGroupBox(QStringLiteral("Product"), &form);
    frame->setGeometry(216, 8, 180, screenHeight + 40);
    auto* last = new QCheckBox(QStringLiteral("Last option"), frame);
    last->setGeometry(8, screenHeight + 10, 160, 20);
    auto* close = new QPushButton(QStringLiteral("&Close"), &form);
    close->setObjectName(QStringLiteral("btClose"));
    close->setGeometry(316, screenHeight + 56, 80, 24);
    form.setFixedSize(404, screenHeight + 88);
    form.show();
    QApplication::processEvents();
    auto* page = form.findChild<QScrollArea*>(QStringLiteral("formPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->widget()->isAncestorOf(last));
    EXPECT_FALSE(page->isAncestorOf(list)) << "the list does not scroll with the page";
    EXPECT_EQ(list->visibleRegion().boundingRect().size(), list->size()) << "the list shows whole";
    EXPECT_FALSE(page->horizontalScrollBar()->isVisible()) << "the page scrolls down only";
    EXPECT_EQ(plantedFaults(&form), "");
}

// A tab page whose controls lie in layouts nested in its layout is as large as they need, not as large
// as a page never shown yet happens to be.
TEST(FormsFit, APageOfNestedLayoutsTakesTheSizeItsControlsNeed) {
    platform::FormDialog form;
    auto* tabs = new QTabWidget(&form);
    tabs->addTab(new QLabel(QStringLiteral("First page")), QStringLiteral("First"));
    auto* page = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("Flags"), page);
    (new QVBoxLayout(frame))->addWidget(new QCheckBox(QStringLiteral("Allow"), frame));
    auto* column = new QVBoxLayout;
    column->addWidget(frame);
    column->addStretch();
    (new QHBoxLayout(page))->addLayout(column);
    tabs->addTab(page, QStringLiteral("Second"));
    (new QVBoxLayout(&form))->addWidget(tabs);
    form.show();
    QApplication::processEvents();
    // A page made without a parent is 640 by 480 until its layout is first applied.
    EXPECT_LT(tabs->height(), 240) << "a page of one frame with one box";
}

// The child's work: every form opened, checked, pictured when PALQUIN_SCREENSHOT_DIR is set, and closed.
class FormsFitChild : public MainWindowTest {};

TEST_F(FormsFitChild, EveryFormOpenedAndChecked) {
    const QByteArray scale = qgetenv(kChildVariable);
    if (scale.isEmpty()) GTEST_SKIP() << "runs in the children of FormsFit.EveryFormFits*";
    const auto check = [&scale](const formsfit::FormCase& form) {
        bool inspected = false;
        std::cout << "opening " << form.name.toStdString() << std::endl;
        form.run([&](QWidget* window) {
            inspected = true;
            formsfit::awaitWindowManager(window);
            const QRect outline = platform::outlineOnScreen(window);
            std::cout << "opened " << form.name.toStdString() << ' ' << window->width() << 'x'
                      << window->height() << " at " << outline.x() << ',' << outline.y() << std::endl;
            QStringList faults = formsfit::openingFaults(window, form.name, form.opens, form.fixedDialog);
            const QString shot = form.name + QLatin1Char('@') + QString::fromLatin1(scale);
            if (formsfit::onXServer())
                testsupport::saveScreen(shot);
            else
                testsupport::saveShot(window, shot);
            faults << formsfit::misfits(window, form.name);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        });
        EXPECT_TRUE(inspected) << form.name.toStdString() << " did not open";
    };
    check(formsfit::splashCase());
    for (const formsfit::FormCase& box : formsfit::startupBoxCases())
        check(box);
    std::unique_ptr<frmMain> main = loaded();
    formsfit::fillDatabase();
    for (const formsfit::FormCase& form : formsfit::mainWindowCases(main.get()))
        check(form);
    formsfit::moveOffCentre(main.get()); // the forms opened from it, on its centre or the screen's
    for (const formsfit::FormCase& form : formsfit::formCases(main.get()))
        check(form);
}

} // namespace
