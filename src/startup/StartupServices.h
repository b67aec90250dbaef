#pragma once

#include <QString>

#include <functional>

// What the start-up calls in the database and link layers, as replaceable functions so that a test
// can stand in for them. installStartupServices() puts the real ones in; with a hook left empty the
// start-up carries on without it (without a database it says so in the status label).
namespace startup {

struct DatabaseStartup {
    // The engine's workgroup file, default user and password, given before any database opens.
    std::function<void(const QString& workgroupFile, const QString& user, const QString& password)>
        configureEngine;
    std::function<void()> takeWorkspace; // dbWorkspace: the engine's workspace, also TlCt.ws
    std::function<void(const QString& dbName)> updateDatabaseVersion;
    std::function<void()> RenameDatabaseFiles;
    std::function<bool(bool exclusive)> OpenTavikDbase;
    std::function<void()> CloseTavikDbase;
    std::function<void()> UpdatePLUCountDisplay;
    std::function<long()> dbVersionNumber;
};

struct OtherStartupHooks {
    std::function<void()> closeSerialPort; // MSComm1, when its port is open
};

DatabaseStartup& databaseStartup();
OtherStartupHooks& startupHooks();

inline const QString databaseNotOpenedText =
    QStringLiteral("The working database was not opened: this build has no database layer.");

} // namespace startup
