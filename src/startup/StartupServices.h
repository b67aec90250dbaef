#pragma once

#include <QString>

#include <functional>

// What the start-up calls in the database, error and link layers. Each hook is empty until its
// layer is built in; the start-up then carries on without it (without a database it says so).
namespace startup {

struct DatabaseStartup {
    // The engine's workgroup file, default user and password, given before any database opens.
    std::function<void(const QString& workgroupFile, const QString& user, const QString& password)>
        configureEngine;
    std::function<void()> takeWorkspace; // dbWorkspace = workspace 0, also TlCt.ws
    std::function<void(const QString& dbName)> updateDatabaseVersion;
    std::function<void()> RenameDatabaseFiles;
    std::function<bool(bool exclusive)> OpenTavikDbase;
    std::function<void()> CloseTavikDbase;
    std::function<void()> UpdatePLUCountDisplay;
    std::function<long()> dbVersionNumber;

    bool available() const { return static_cast<bool>(OpenTavikDbase); }
};

struct OtherStartupHooks {
    std::function<void()> closeSerialPort; // MSComm1, when its port is open
    std::function<void()> resetLinkState;  // stepOverallProgress, commsLogOpen at main load
};

DatabaseStartup& databaseStartup();
OtherStartupHooks& startupHooks();

inline const QString databaseNotOpenedText =
    QStringLiteral("The working database was not opened: this build has no database layer.");

} // namespace startup
