#include "database/upgrade/UpgradeSupport.h"

#include "database/upgrade/UpgradeValues.h"
#include "errortrap/FailSafe.h"
#include "platform/EndProgram.h"
#include "platform/Prompter.h"
#include "startup/ProgramNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace dbupgrade {

// ---- The session of the working database -------------------------------------------------------

namespace {
dao::Database gWorking;
dao::Workspace gWorkspace;
bool gWorkingExclusive = false;
bool gWantToCommsLog = false;
bool gLogComms = false;
int gVersionNumber = 0;
} // namespace

dao::Database& working() {
    return gWorking;
}
dao::Workspace& workspace() {
    return gWorkspace;
}

bool openWorking(bool exclusive) {
    if (gWorking.isOpen() && gWorkingExclusive == exclusive) return true;
    closeWorking();
    try {
        gWorking = gWorkspace.OpenDatabase(startup::databasePath, exclusive);
        gWorkingExclusive = exclusive;
        return true;
    } catch (const fs::RuntimeError&) {
        return false;
    }
}

void closeWorking() {
    if (gWorking.isOpen()) gWorking.Close();
    gWorking = dao::Database();
}

namespace {
bool compactWorking() {
    closeWorking();
    const QString temp = QStringLiteral("Compacted.mdb");
    QFile::remove(temp);
    try {
        dao::CompactDatabase(startup::databasePath, temp);
    } catch (const fs::RuntimeError&) {
        return false;
    }
    QFile::remove(startup::databasePath);
    return QFile::rename(temp, startup::databasePath) && openWorking(false);
}
} // namespace

void setupForUpdate(bool& databaseSetup, bool skipCompact) {
    if (!databaseSetup && !skipCompact && !compactWorking()) {
        platform::prompter().msgBox(
            QStringLiteral("The Compaction of the database was not successful, you may need to "
                           "restore from a backup. ") +
                startup::programDisplayName + QStringLiteral(" will now terminate."),
            platform::vbCritical,
            startup::programShortName + QStringLiteral(" startup Compact Database Error"));
        platform::EndProgram::now(1);
    }
    gWorkspace.BeginTrans();
    (void)openWorking(true);
    databaseSetup = true;
}

int readVersion(const QString&) {
    if (!tableNamed(gWorking, QStringLiteral("DatabaseVersion"))) return 0;
    dao::Recordset rs = gWorking.OpenRecordset(QStringLiteral("DatabaseVersion"));
    if (rs.bof() || rs.eof()) return 0;
    return rs.value(QStringLiteral("DatabaseVersionNumber")).toInt();
}

void bumpVersion() {
    dao::Recordset rs = gWorking.OpenRecordset(QStringLiteral("DatabaseVersion"));
    const bool edit = anyData(rs);
    const int next = (edit ? rs.value(QStringLiteral("DatabaseVersionNumber")).toInt() : 0) + 1;
    if (edit)
        rs.Edit();
    else
        rs.AddNew();
    rs.setValue(QStringLiteral("DatabaseVersionNumber"), next);
    rs.Update();
    gVersionNumber = next;
}

void setVersionNumber(int version) {
    gVersionNumber = version;
}

bool anyData(const dao::Recordset& rs) {
    return !(rs.bof() && rs.eof());
}

int16_t addSimilarFields(const QString& table, const QString& field, const QString& type, int count) {
    dao::TableDef td = gWorking.tableDef(table);
    if (fieldNamed(td, count != 0 ? field + QStringLiteral("1") : field)) return 0;
    return trapped([&] {
        const auto add = [&](const QString& name) {
            dao::FieldSpec f;
            f.name = name;
            f.type = static_cast<dao::DataType>(type.toInt());
            f.allowZeroLength = f.type == dao::dbText;
            td.AppendField(f);
        };
        if (count == 0) add(field);
        for (int i = 1; i <= count; ++i)
            add(field + QString::number(i));
    });
}

int16_t addFieldToAllTables(dao::Database& db, const QString& field, const QString& type) {
    for (auto td : db.TableDefs()) {
        if (td.Name().left(4) == QLatin1String("MSys") || td.Name() == QLatin1String("DatabaseVersion"))
            continue;
        if (fieldNamed(td, field)) continue;
        dao::FieldSpec f;
        f.name = field;
        f.type = static_cast<dao::DataType>(type.toInt());
        f.allowZeroLength = f.type == dao::dbText;
        td.AppendField(f);
    }
    return 0;
}

int16_t changeRegTypeInAllTables(dao::Database& db, const QString& regNum, int newType) {
    for (const auto& td : db.TableDefs()) {
        const QString name = td.Name();
        if (name.left(15) == QLatin1String("FreeKeyFunction") || name.left(4) == QLatin1String("MSys") ||
            name == QLatin1String("DatabaseVersion") || !fieldNamed(td, QStringLiteral("RegType")))
            continue;
        db.Execute(QStringLiteral("UPDATE %1 SET RegType = ? WHERE RegisterNumber = ?").arg(ident(name)),
                   {newType, regNum});
    }
    return 0;
}

bool wantToCommsLog() {
    return gWantToCommsLog;
}
void setWantToCommsLog(bool want) {
    gWantToCommsLog = want;
}
void setLogComms(bool on) {
    gLogComms = on;
}

// ---- Shared helpers ------------------------------------------------------------------------------

QString ident(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

int16_t trapped(const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const fs::RuntimeError& e) {
        return static_cast<int16_t>(e.number() != 0 ? e.number() : -1);
    }
}

bool tableNamed(const dao::Database& db, const QString& name) {
    for (const auto& td : db.TableDefs())
        if (td.Name() == name) return true;
    return false;
}

bool fieldNamed(const dao::TableDef& td, const QString& name) {
    for (const auto& f : td.Fields())
        if (f.name == name) return true;
    return false;
}

namespace maint {
namespace {
QString gText;
bool gChanged = false;
} // namespace
void reset() {
    gText.clear();
    gChanged = false;
}
void record(const QString& message) {
    gText += message + QStringLiteral("\r\n");
    gChanged = true;
}
QString text() {
    return gText;
}
bool changed() {
    return gChanged;
}
} // namespace maint

namespace notes {
namespace {
QStringList gLines;
}
void reset() {
    gLines.clear();
}
void add(const QString& line) {
    gLines << line;
}
QStringList lines() {
    return gLines;
}
} // namespace notes

void writeMaintenanceBlock(const QString& lines) {
    const QString path = startup::programShortName + QStringLiteral("Log.Txt");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        fs::raise(75, QStringLiteral("Path/File access error"), QStringLiteral("writeMaintenanceBlock"));
    QStringEncoder toAnsi("windows-1252");
    const QByteArray bytes =
        toAnsi(maintenanceBlock(startup::versionText, QDateTime::currentDateTime(), lines));
    if (file.write(bytes) != bytes.size())
        fs::raise(61, QStringLiteral("Disk full"), QStringLiteral("writeMaintenanceBlock"));
}

namespace {
FaultHook gFaultHook;
}
void setFaultHook(FaultHook hook) {
    gFaultHook = std::move(hook);
}
void faultPoint(const QString& stepCode) {
    if (gFaultHook) gFaultHook(stepCode);
}

} // namespace dbupgrade
