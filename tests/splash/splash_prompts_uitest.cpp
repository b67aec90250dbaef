// The boxes of the splash stage as the user sees them: the start-up runs on a private X display
// and each box's text is looked for in a grab of the screen, not in a picture of the widget.
#include "base/ProgramNames.h"
#include "platform/EndProgram.h"
#include "platform/QtPrompter.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"
#include "splash/frmSplash.h"
#include "startup/LocalNames.h"
#include "startup/StartupWiring.h"
#include "support/TestSupport.h"
#include "support/XvfbDisplay.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

const char* const kChildTest = "SplashStageOnScreen.DISABLED_BoxesArePaintedOnScreen";
const char* const kCaseVariable = "PALQUIN_SPLASH_CASE";

// A start-up case: the program's name, whether option 35 names a data folder, the boxes expected.
struct StartupCase {
    const char* name;
    bool dataFolderOption;
    QStringList titles;
};

const QList<StartupCase>& startupCases() {
    static const QList<StartupCase> cases = {
        {"MissingDatabase", false, {QStringLiteral("TavikLink - Error Updating Database")}},
        {"StartingInThenMissingDatabase",
         true,
         {QStringLiteral("Changing Database"), QStringLiteral("TavikLink - Error Updating Database")}},
    };
    return cases;
}

const StartupCase* caseNamed(const QString& name) {
    for (const StartupCase& c : startupCases())
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

// Pixels of the two pictures that agree, as a share of all (the pictures have one size).
double agreeingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 0;
    qint64 same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
            if (d <= 60) ++same;
        }
    return double(same) / (qint64(a.width()) * a.height());
}

int darkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
}

// Where a widget is on the screen, as the X server has it: the program's own idea of its window's
// place may still lag behind the window manager's moves.
QPoint positionOnScreen(QWidget* w) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QWidget* window = w->window();
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), root, 0, 0), nullptr);
    const QPoint origin = reply ? QPoint(reply->dst_x, reply->dst_y) : window->mapToGlobal(QPoint(0, 0));
    std::free(reply);
    return origin + w->mapTo(window, QPoint(0, 0));
}

// The share of the screen under a widget that shows the widget as it renders itself.
double onScreenShare(QWidget* w) {
    const QImage rendered = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = positionOnScreen(w);
    const QImage screen = w->screen()
                              ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    return agreeingShare(screen, rendered);
}

// The program's dialogs, noting before each box how much of the splash form is on the screen.
class SplashNotingPrompter : public platform::QtPrompter {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override {
        frmSplash* splash = frmSplash::current();
        splashShares.append(splash && splash->isVisible() ? onScreenShare(splash) : -1);
        return QtPrompter::msgBox(prompt, style, title);
    }
    QList<double> splashShares;
};

struct SeenBox {
    QString title;
    QString text;
    double agreeing = 0; // share of the screen under the text that shows the text as the box draws it
    int darkOnScreen = 0;
    int darkRendered = 0;
    bool ownedBySplash = false;
    bool arrowPointer = false; // the pointer over the box while it waits
};

// Watches for each message box of the start-up, compares the screen under its text with the text
// as the box renders it until they agree (or ten seconds pass), then presses the box's button.
class BoxWatcher {
public:
    BoxWatcher() {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { look(); });
        timer.start();
    }
    QList<SeenBox> seen;

private:
    void look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        if (box != current) {
            current = box;
            deadline = QDeadlineTimer(10000);
        }
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label) return;
        const double agreeing = onScreenShare(label);
        if (agreeing < 0.98 && !deadline.hasExpired()) return;
        const QImage rendered = label->grab().toImage();
        const QPoint at = positionOnScreen(label);
        const QImage screen =
            box->screen()->grabWindow(0, at.x(), at.y(), label->width(), label->height()).toImage();
        seen.append({box->windowTitle(), box->text(), agreeing, darkPixels(screen), darkPixels(rendered),
                     box->parentWidget() != nullptr && box->parentWidget() == frmSplash::current(),
                     QGuiApplication::overrideCursor() &&
                         QGuiApplication::overrideCursor()->shape() == Qt::ArrowCursor});
        saveScreen(seen.size());
        current = nullptr;
        box->button(QMessageBox::Ok)->click();
    }

    static void saveScreen(int number) {
        const QByteArray dir = qgetenv("PALQUIN_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        const QString name =
            QStringLiteral("%1/splash-%2-%3-%4.png")
                .arg(QString::fromLocal8Bit(dir), QString::fromLocal8Bit(qgetenv(kCaseVariable)),
                     QString::fromLocal8Bit(qgetenv("PALQUIN_SCREEN_WM")))
                .arg(number);
        QGuiApplication::primaryScreen()->grabWindow(0).save(name);
    }

    QTimer timer;
    QMessageBox* current = nullptr;
    QDeadlineTimer deadline;
};

// A program folder with the files the build puts beside the program, but no working database.
void prepareProgramFolder(const testsupport::WorkDir& work, const StartupCase& c) {
    for (const char* name : {"Kelvoran.mdw", "dbUpdates.mdb", "settings.ini"})
        ASSERT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QString::fromLatin1(name)),
                                work.file(QString::fromLatin1(name))))
            << name;
    platform::setSettingsPath(work.file(QStringLiteral("settings.ini")));
    startup::setProgramLocation(work.file(QStringLiteral("TavikLink")));
    if (c.dataFolderOption) {
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("data")));
        work.write(QStringLiteral("TavikLink.cfg"),
                   "defaultdirectory = " + work.file(QStringLiteral("data")).toUtf8() + "\r\n");
    }
}

} // namespace

// Runs only as the child of SplashStagePrompts, on its display: the real splash stage of TavikLink
// in a folder without its database, with the program's own dialogs.
TEST(SplashStageOnScreen, DISABLED_BoxesArePaintedOnScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const StartupCase* c = caseNamed(QString::fromLocal8Bit(qgetenv(kCaseVariable)));
    ASSERT_NE(c, nullptr);
    testsupport::WorkDir work;
    prepareProgramFolder(work, *c);
    SplashNotingPrompter dialogs;
    platform::ScopedPrompter scoped(&dialogs);
    platform::EndProgram::reset();
    platform::EndProgram::setHandler([](int) {});
    startup::installStartupServices();

    BoxWatcher watcher;
    auto* splash = new frmSplash;
    splash->Form_Load();
    splash->show();
    EXPECT_TRUE(QTest::qWaitFor([] { return platform::EndProgram::requested(); }, 60000));
    delete frmSplash::current();

    ASSERT_EQ(watcher.seen.size(), c->titles.size());
    for (qsizetype i = 0; i < c->titles.size(); ++i) {
        const SeenBox& box = watcher.seen[i];
        SCOPED_TRACE(box.title.toStdString());
        EXPECT_EQ(box.title, c->titles[i]);
        EXPECT_GT(box.darkRendered, 100) << "the box has text to show";
        EXPECT_GE(box.agreeing, 0.98) << "the screen shows the box's text";
        EXPECT_NEAR(box.darkOnScreen, box.darkRendered, box.darkRendered / 10);
        EXPECT_TRUE(box.ownedBySplash) << "the box opens over the splash form";
        EXPECT_TRUE(box.arrowPointer) << "the hourglass makes way for the ordinary pointer";
    }
    ASSERT_EQ(dialogs.splashShares.size(), c->titles.size());
    EXPECT_GE(dialogs.splashShares.first(), 0.98) << "the splash form is on the screen before its first box";
    EXPECT_EQ(platform::EndProgram::exitCode(), 1);
    platform::EndProgram::setHandler({});
    platform::setSettingsPath({});
}

struct ScreenCase {
    const char* startup;
    bool windowManager;
};

class SplashStagePrompts : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SplashStagePrompts, EveryBoxIsReadableOnScreen) {
    testsupport::XvfbDisplay display;
    QString why;
    if (!display.start(&why)) GTEST_SKIP() << why.toStdString();
    if (GetParam().windowManager) {
        ASSERT_TRUE(display.startWindowManager(&why)) << why.toStdString();
    }
    QProcessEnvironment extra;
    extra.insert(QString::fromLatin1(kCaseVariable), QString::fromLatin1(GetParam().startup));
    extra.insert(QStringLiteral("PALQUIN_SCREEN_WM"),
                 GetParam().windowManager ? QStringLiteral("openbox") : QStringLiteral("nowm"));
    const testsupport::ChildRun run =
        testsupport::runTestCaseOn(display, QString::fromLatin1(kChildTest), extra);
    EXPECT_TRUE(run.passed()) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, SplashStagePrompts,
                         ::testing::Values(ScreenCase{"MissingDatabase", false},
                                           ScreenCase{"MissingDatabase", true},
                                           ScreenCase{"StartingInThenMissingDatabase", true}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.startup) +
                                    (info.param.windowManager ? "WithOpenbox" : "WithoutWindowManager");
                         });
