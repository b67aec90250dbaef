// Every form of the program, opened offscreen with rows in its lists on a 1366x768 screen, at the
// normal scale and at 1.5 times: each text fits its control, each control lies inside its window and
// each window with its title bar fits the screen. The screen is set when the program starts, so each
// scale runs in a child of this test program; the check itself is tested on a planted fault.
#include "FormCases.h"
#include "FormCheck.h"

#include "mainwindow/mainwindow_helpers.h"
#include "platform/gui/FormDialog.h"
#include "platform/gui/FormFit.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr char kChildVariable[] = "PALQUIN_FORMSFIT_CHILD";

// The offscreen platform's screen, as its configuration file gives it.
QByteArray screenConfiguration() {
    return R"({"windowFrameMargins": true,
               "screens": [{"name": "1366x768", "x": 0, "y": 0, "width": 1366, "height": 768,
                            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
}

// Runs the check of every form in a child of this program at `scale`; its output when it failed.
void checkEveryFormInChild(const char* scale) {
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(screenConfiguration());
    config.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    env.insert(QString::fromLatin1(kChildVariable), QString::fromLatin1(scale));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FormsFitChild.*")});
    ASSERT_TRUE(child.waitForFinished(240000)) << "the child did not finish";
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(FormsFit, EveryFormFitsAt1366x768) {
    checkEveryFormInChild("1");
}

TEST(FormsFit, EveryFormFitsAt1366x768Scaled150) {
    checkEveryFormInChild("1.5");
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
    EXPECT_EQ(formsfit::misfits(&planted, QStringLiteral("frmPlanted")).join(QLatin1Char('\n')).toStdString(),
              "frmPlanted: btOutside: lies outside its window");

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
    const QStringList faults = formsfit::misfits(&form, QStringLiteral("frmPlanted"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A window taller than the screen shows its controls in a page that scrolls, and fits the screen.
TEST(FormsFit, AWindowTallerThanTheScreenScrolls) {
    platform::FormDialog form;
    const int screenHeight = form.screen()->availableGeometry().height();
    auto* last = new QPushButton(QStringLiteral("&Close"), &form);
    last->setObjectName(QStringLiteral("btClose"));
    last->setGeometry(8, screenHeight + 100, 80, 24);
    form.setFixedSize(200, screenHeight + 140);
    form.show();
    QApplication::processEvents();
    auto* page = form.findChild<QScrollArea*>(QStringLiteral("formPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->widget()->isAncestorOf(last));
    EXPECT_LE(form.frameGeometry().height() + platform::titleBarAllowance(&form), screenHeight)
        << form.frameGeometry().height() << " + " << platform::titleBarAllowance(&form);
    const QStringList faults = formsfit::misfits(&form, QStringLiteral("frmPlanted"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    page->ensureWidgetVisible(last);
    EXPECT_TRUE(last->visibleRegion().boundingRect().size() == last->size()) << "scrolled to, it shows whole";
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
            std::cout << "opened " << form.name.toStdString() << ' ' << window->width() << 'x'
                      << window->height() << std::endl;
            testsupport::saveShot(window, form.name + QLatin1Char('@') + QString::fromLatin1(scale));
            const QStringList faults = formsfit::misfits(window, form.name);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        });
        EXPECT_TRUE(inspected) << form.name.toStdString() << " did not open";
    };
    check(formsfit::splashCase());
    std::unique_ptr<frmMain> main = loaded();
    formsfit::fillDatabase();
    for (const formsfit::FormCase& form : formsfit::formCases(main.get()))
        check(form);
}

} // namespace
