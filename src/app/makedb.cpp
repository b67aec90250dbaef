// makedb: builds the files shipped beside the program from the text sources in data/:
//   makedb <data folder> <output folder>
// writes "dbUpdates.mdb", "Kelvoran.mdw" and the working database of every edition that names one
// ("Palquin.mdb", "Taviklink.mdb", "KelvoConfig.mdb") into the output folder.
// Each file is built under a temporary name and moved into place only when it is complete.

#include "base/ProgramNames.h"
#include "database/upgrade/UpdateDatabaseVersion.h"
#include "platform/EndProgram.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"
#include "platform/dao/Dao.h"
#include "startup/LocalNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <stdexcept>

namespace {

const QString referenceDatabaseName = QStringLiteral("dbUpdates.mdb");
const QString workgroupFileName = QStringLiteral("Kelvoran.mdw");

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) fail(QStringLiteral("cannot read ") + path);
    return QString::fromUtf8(file.readAll());
}

// The statements of an SQL source: each ends with a semicolon at the end of a line; "--" lines are comments.
QStringList statementsOf(const QString& text) {
    QStringList statements;
    QString current;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--"))) continue;
        current += line + QLatin1Char(' ');
        if (line.endsWith(QLatin1Char(';'))) {
            current.chop(2);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        fail(QStringLiteral("statement without its closing semicolon: ") + current.left(60));
    return statements;
}

void executeSqlFile(platform::dao::Database& db, const QString& path) {
    for (const QString& statement : statementsOf(readText(path))) {
        try {
            db.Execute(statement);
        } catch (const platform::dao::DaoError& e) {
            fail(QFileInfo(path).fileName() + QStringLiteral(": ") + e.description() +
                 QStringLiteral(" in: ") + statement.left(120));
        }
    }
}

// A database file made afresh under a temporary name and moved over the old file when complete.
class NewFile {
public:
    explicit NewFile(QString finalPath)
        : finalPath(std::move(finalPath)), tempPath(this->finalPath + ".new") {
        removeFile(tempPath);
    }
    ~NewFile() {
        if (!placed) removeFile(tempPath);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    const QString& path() const { return tempPath; }
    void place() {
        removeFile(finalPath);
        if (!QFile::rename(tempPath, finalPath))
            fail(QStringLiteral("cannot move ") + tempPath + QStringLiteral(" to ") + finalPath);
        placed = true;
    }

private:
    static void removeFile(const QString& path) {
        for (const QString& p : {path, path + "-wal", path + "-shm", path + "-journal"})
            if (QFileInfo::exists(p) && !QFile::remove(p)) fail(QStringLiteral("cannot remove ") + p);
    }
    QString finalPath;
    QString tempPath;
    bool placed = false;
};

// ---- the three files

void makeReferenceDatabase(const QDir& data, const QString& out) {
    NewFile file(out);
    platform::dao::Workspace ws;
    platform::dao::Database db = ws.CreateDatabase(file.path());
    platform::dao::Transaction transaction(ws);
    executeSqlFile(db, data.filePath(QStringLiteral("dbUpdates.sql")));
    transaction.commit();
    db.Close();
    ws.Close();
    file.place();
}

void makeWorkgroupFile(const QString& out) {
    const QString user = platform::setting(QStringLiteral("Workgroup"), QStringLiteral("DefaultUser"));
    const QString password =
        platform::setting(QStringLiteral("Workgroup"), QStringLiteral("DefaultPassword"));
    if (user.isEmpty() || password.isEmpty())
        fail(QStringLiteral("settings.ini has no [Workgroup] DefaultUser and DefaultPassword"));
    NewFile file(out);
    platform::dao::Workgroup::create(file.path());
    platform::dao::Workgroup::addAccount(file.path(), user, password);
    file.place();
}

// The version-0 database, as base_v0.sql describes it.
void makeVersion0Database(const QDir& data, const QString& path) {
    platform::dao::Workspace ws;
    platform::dao::Database db = ws.CreateDatabase(path);
    platform::dao::Transaction transaction(ws);
    executeSqlFile(db, data.filePath(QStringLiteral("base_v0.sql")));
    transaction.commit();
    db.Close();
    ws.Close();
}

// The working database as every customer's database becomes it: version 0 brought up by the upgrade,
// which runs here as at start-up under the edition's names, in the database's folder and without
// anybody to answer a question.
void upgradeToCurrentVersion(const QDir& data, const QString& path, const QString& referencePath,
                             const startup::Edition& edition) {
    makeVersion0Database(data, path);
    base::programShortName = edition.shortName;
    base::programDisplayName = edition.displayName;
    base::programFamilyName = edition.familyName;
    base::databasePath = path;
    base::updatesDatabase = referencePath;
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(QFileInfo(path).absolutePath());
    platform::ScriptedPrompter nobody;
    platform::ScopedPrompter scope(&nobody);
    platform::EndProgram::setHandler([](int) {});
    try {
        database::upgrade::updateDatabaseVersion(path);
    } catch (const platform::ProgramEnded&) {
        QDir::setCurrent(previousFolder);
        fail(QStringLiteral("the upgrade ended: ") + nobody.lastMessage());
    }
    QDir::setCurrent(previousFolder);
    if (!nobody.messages().isEmpty()) fail(QStringLiteral("the upgrade asked: ") + nobody.lastMessage());
}

// The upgrade reads the reference database without writing; a writable open and close afterwards
// folds back the journal files such a reader leaves, so that only the database lies beside the program.
void removeReadersJournal(const QString& path) {
    platform::dao::Workspace ws;
    platform::dao::Database db = ws.OpenDatabase(path);
    db.Close();
    ws.Close();
}

void makeWorkingDatabase(const QDir& data, const QString& out, const QString& referencePath,
                         const startup::Edition& edition) {
    NewFile file(out);
    upgradeToCurrentVersion(data, file.path(), referencePath, edition);
    file.place();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: makedb <data folder> <output folder>\n";
        return 2;
    }
    const QDir data(args[1]);
    const QDir out(args[2]);
    try {
        if (!out.exists() && !QDir().mkpath(out.path())) fail(QStringLiteral("cannot make ") + out.path());
        platform::setSettingsPath(data.filePath(QStringLiteral("settings.ini")));
        const QString referencePath = out.filePath(referenceDatabaseName);
        makeReferenceDatabase(data, referencePath);
        makeWorkgroupFile(out.filePath(workgroupFileName));
        for (const startup::EditionDatabase& d : startup::editionDatabases())
            makeWorkingDatabase(data, out.filePath(d.databaseFile), referencePath,
                                startup::editionFor(d.executable, base::programTitle));
        removeReadersJournal(referencePath);
    } catch (const base::RuntimeError& e) {
        QTextStream(stderr) << "makedb: " << e.description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "makedb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
