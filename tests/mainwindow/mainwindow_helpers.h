#pragma once

#include "startup/StartupFixture.h"
#include "support/QtPrinters.h"

#include "database/Session.h"
#include "database/Version.h"
#include "mainwindow/frmMain.h"
#include "runstate/comms_t.h"
#include "startup/StartupWiring.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <ostream>
#include <type_traits>

// The window's own control of that name, not one of a window it owns (the progress form has a
// "Frame3" too).
template <typename T> T* child(QWidget* w, const char* name) {
    const QList<T*> found = w->findChildren<T*>(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QWidget, T>)
        for (T* c : found)
            if (c->window() == w->window()) return c;
    return found.value(0);
}
inline QAction* action(QWidget* w, const char* name) {
    return child<QAction>(w, name);
}

// The real database layer on the shipped files, copied into the program folder of the test.
class MainWindowTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        copyShippedFiles(work.path());
        base::databasePath = work.file(QStringLiteral("Palquin.mdb"));
        startup::installStartupServices();
        startup::configureEngine(base::workgroupFile, QStringLiteral("Kelvoran Services"),
                                 QStringLiteral("kprdlow36"));
    }
    std::unique_ptr<frmMain> loaded(const QString& commandLine = {}) {
        auto main = std::make_unique<frmMain>();
        main->setCommandLine(commandLine);
        main->Form_Load();
        return main;
    }
    // The product count of the working database, as the main window's box shows it.
    static QString productCount() {
        return database::dbWorking
            .scalar(QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE [Delete] = 0"))
            .toString();
    }
    // The database was upgraded to the current version and opened shared, and its counts are shown.
    static void expectOpenedAndCounted(frmMain* main) {
        EXPECT_EQ(database::GetDatabaseVersion(base::databasePath), database::currentDatabaseVersion);
        ASSERT_TRUE(database::dbWorkingOpen);
        EXPECT_FALSE(database::dbWorkingExclusive);
        EXPECT_EQ(runstate::TlCt.ws, &database::dbWorkspace);
        EXPECT_EQ(child<QLineEdit>(main, "txtTotalPLURecords")->text(), productCount());
    }
};
