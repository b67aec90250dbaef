#pragma once

#include "base/Config.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "platform/EndProgram.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"
#include "runstate/comms_t.h"
#include "startup/PreviousInstance.h"
#include "startup/StartupSequence.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

// A program folder of its own (the work folder) with the Palquin names, a scripted prompter, and an
// end of the program that is only recorded.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EndProgram::reset();
        platform::EndProgram::setHandler([](int) {});
        work.write(QStringLiteral("settings.ini"),
                   "[Workgroup]\nDefaultUser=Kelvoran Services\nDefaultPassword=kprdlow36\n[Startup]\n");
        platform::setSettingsPath(work.file(QStringLiteral("settings.ini")));
        base::programFolder = work.path();
        base::executableName = QStringLiteral("Palquin");
        base::programTitle = QStringLiteral("Palquin");
        base::programShortName = QStringLiteral("Palquin");
        base::programDisplayName = QStringLiteral("Palquin");
        base::programFamilyName = QStringLiteral("Palquin");
        base::dataFolder = work.path();
        base::databaseFolder = work.path();
        base::databasePath = work.file(QStringLiteral("Palquin.mdb"));
        base::workgroupFile = work.file(QStringLiteral("Kelvoran.mdw"));
        base::versionText = QStringLiteral("2.01 [build 0007]");
        base::computerName = QStringLiteral("till-pc");
        base::bDeveloperMachine = false;
        startup::configureEngine({}, {}, {});
        database::CloseTheLogFile();
        database::commsLogPath = QStringLiteral("PalquinLog.Txt");
        (void)base::readConfigFile(false, work.file(QStringLiteral("none.cfg")));
    }
    void TearDown() override {
        database::CloseTheLogFile();
        database::CloseTavikDbase();
        database::dbWorkspace = platform::dao::Workspace();
        runstate::TlCt.ws = nullptr;
        startup::releaseInstanceLock();
        platform::setSettingsPath({});
        platform::EndProgram::setHandler({});
        platform::EndProgram::reset();
    }

    // The shipped workgroup file and reference database beside the program (the work folder) and the
    // shipped working database in `folder`, for a start that runs the real database layer.
    void copyShippedFiles(const QString& folder) {
        const auto copy = [](const QString& name, const QString& to) {
            QFile::remove(to + QLatin1Char('/') + name);
            ASSERT_TRUE(
                QFile::copy(testsupport::binDir() + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
                << name.toStdString();
        };
        copy(QStringLiteral("Kelvoran.mdw"), work.path());
        copy(QStringLiteral("dbUpdates.mdb"), work.path());
        copy(QStringLiteral("Palquin.mdb"), folder);
        base::updatesDatabase = work.file(QStringLiteral("dbUpdates.mdb"));
    }

    // Reads an options file of the given text from the work folder.
    bool readOptions(const QByteArray& text, bool mustExist = true) {
        work.write(QStringLiteral("Palquin.cfg"), text);
        return base::readConfigFile(mustExist, work.file(QStringLiteral("Palquin.cfg")));
    }

    testsupport::WorkDir work;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped{&prompter};
};
