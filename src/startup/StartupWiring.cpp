#include "startup/StartupWiring.h"

#include "linkutil/TlMiscZot.h"

#include "base/Config.h"
#include "database/Counts.h"
#include "database/Neighbours.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "database/Version.h"
#include "database/housekeeping/DatabaseHousekeeping.h"
#include "database/upgrade/UpdateDatabaseVersion.h"
#include "errortrap/FailSafeHooks.h"
#include "link/LinkLog.h"
#include "link/LinkServices.h"
#include "runstate/comms_t.h"
#include "startup/StartupServices.h"

namespace startup {

namespace {
constexpr int cfgSynchronousTcpipComms = 31;

// The engine settings of the splash stage, used by the login of the main window's load.
struct EngineSettings {
    QString workgroupFile;
    QString user;
    QString password;
};
EngineSettings& engine() {
    static EngineSettings e;
    return e;
}

void installDatabaseSession() {
    auto& db = databaseStartup();
    db.configureEngine = [](const QString& file, const QString& user, const QString& password) {
        engine() = {file, user, password};
    };
    db.takeWorkspace = [] {
        const auto& e = engine();
        database::dbWorkspace = dao::Workspace::login(e.workgroupFile, e.user, e.password);
        comms::TlCt.ws = &database::dbWorkspace;
    };
    db.updateDatabaseVersion = dbupgrade::updateDatabaseVersion;
    db.RenameDatabaseFiles = housekeeping::RenameDatabaseFiles;
    db.OpenTavikDbase = database::OpenTavikDbase;
    db.CloseTavikDbase = database::CloseTavikDbase;
    db.UpdatePLUCountDisplay = database::UpdatePLUCountDisplay;
    db.dbVersionNumber = [] { return long(database::dbVersionNumber); };

    housekeeping::setUpgradeProcedure(dbupgrade::updateDatabaseVersion);
    housekeeping::setCompactProcedure([](const QString& path) {
        return database::CompactOrRepairTheSecureDatabase(false, true, false, path);
    });
    housekeeping::setWorkspaceProvider([]() -> dao::Workspace& { return database::dbWorkspace; });
    fs::setDatabaseVersionReader([] { return long(database::dbVersionNumber); });
}
} // namespace

void installStartupServices() {
    installDatabaseSession();
    database::neighbours().LogNonCommsMessage = LogNonCommsMessage;
    database::neighbours().ZotRegisterFromDatabase = linkutil::ZotRegisterFromDatabase;
    comms::linkLogSinks().nonCommsMessage = LogNonCommsMessage;
    comms::linkServices().synchronousTcpipComms = [] { return getConfig(cfgSynchronousTcpipComms).toBool(); };
}

} // namespace startup
