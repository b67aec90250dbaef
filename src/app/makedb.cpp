// makedb: builds the files shipped beside the program from the text sources in data/:
//   makedb <data folder> <output folder>
// writes "dbUpdates.mdb", "Kelvoran.mdw" and the working database "Palquin.mdb" into the output folder.
// Each file is built under a temporary name and moved into place only when it is complete.

#include "platform/EndProgram.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Settings.h"
#include "platform/dao/Dao.h"
#include "startup/ProgramNames.h"

#if __has_include("database/upgrade/UpdateDatabaseVersion.h")
#include "database/upgrade/UpdateDatabaseVersion.h"
#define MAKEDB_RUNS_UPGRADE 1
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <stdexcept>

namespace {

const QString referenceDatabaseName = QStringLiteral("dbUpdates.mdb");
const QString workgroupFileName = QStringLiteral("Kelvoran.mdw");
const QString workingDatabaseName = QStringLiteral("Palquin.mdb");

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

void executeSqlFile(dao::Database& db, const QString& path) {
    for (const QString& statement : statementsOf(readText(path))) {
        try {
            db.Execute(statement);
        } catch (const dao::DaoError& e) {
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

// ---- the table structure of the current version, from schema.tsv

struct SchemaField {
    QString name;
    dao::DataType type = dao::dbText;
    int size = 0;
    QString key; // "PK(name)", "UQ(name)" or empty
};

struct SchemaTable {
    QString name;
    QList<SchemaField> fields;
};

dao::DataType typeNamed(const QString& word) {
    static const QHash<QString, dao::DataType> types = {{"TEXT", dao::dbText},
                                                        {"LONGTEXT", dao::dbMemo},
                                                        {"LONG", dao::dbLong},
                                                        {"SMALLINT", dao::dbInteger},
                                                        {"BYTE", dao::dbByte},
                                                        {"YESNO", dao::dbBoolean},
                                                        {"CURRENCY", dao::dbCurrency},
                                                        {"DOUBLE", dao::dbDouble},
                                                        {"SINGLE", dao::dbSingle},
                                                        {"DATETIME", dao::dbDate},
                                                        {"LONGBINARY", dao::dbLongBinary}};
    const auto it = types.find(word);
    if (it == types.end()) fail(QStringLiteral("unknown field type ") + word);
    return *it;
}

QList<SchemaTable> readSchema(const QString& path) {
    QList<SchemaTable> tables;
    bool header = true;
    for (const QString& line : readText(path).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (header) { // the column names
            header = false;
            continue;
        }
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() < 5) fail(QStringLiteral("schema line with too few columns: ") + line);
        if (tables.isEmpty() || tables.last().name != cols[0]) tables.append({cols[0], {}});
        tables.last().fields.append({cols[1], typeNamed(cols[2]), cols[3].toInt(), cols[4]});
    }
    return tables;
}

QString keyIndexName(const QString& key) {
    return key.mid(3, key.size() - 4);
}

void createSchemaTable(dao::Database& db, const SchemaTable& table) {
    QList<dao::FieldSpec> specs;
    QList<dao::IndexInfo> indexes;
    for (const SchemaField& field : table.fields) {
        specs.append({field.name, field.type, field.size, true, false});
        if (field.key.isEmpty()) continue;
        const QString indexName = keyIndexName(field.key);
        auto it =
            std::find_if(indexes.begin(), indexes.end(), [&](const auto& i) { return i.name == indexName; });
        if (it == indexes.end()) {
            const bool primary = field.key.startsWith(QLatin1String("PK"));
            indexes.append({indexName, {}, primary, true});
            it = indexes.end() - 1;
        }
        it->fields.append({field.name, false});
    }
    db.CreateTable(table.name, specs);
    dao::TableDef def = db.tableDef(table.name);
    for (const dao::IndexInfo& index : indexes)
        def.CreateIndex(index);
}

// ---- copying rows between databases

QString bracketed(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Copies every row of `table` from `from` into the table of the same name in `to`, through the fields
// both have.
void copyRows(dao::Database& from, dao::Database& to, const QString& table) {
    QStringList common;
    const dao::TableDef target = to.tableDef(table);
    for (const dao::FieldInfo& field : from.tableDef(table).Fields())
        if (target.hasField(field.name)) common << field.name;
    if (common.isEmpty()) return;
    QStringList quoted;
    for (const QString& name : common)
        quoted << bracketed(name);
    dao::Statement insert = to.Prepare(
        QStringLiteral("INSERT INTO ") + bracketed(table) + QStringLiteral(" (") +
        quoted.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
        QStringList(common.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")"));
    dao::Recordset rows = from.OpenRecordset(table);
    for (; !rows.eof(); rows.MoveNext()) {
        dao::Params values;
        for (const QString& name : common)
            values << rows.value(name);
        insert.execute(values);
    }
    rows.Close();
}

// Copies the rows of every table that both databases have (the system tables aside).
void copySharedTables(dao::Database& from, dao::Database& to) {
    for (const dao::TableDef& table : from.TableDefs())
        if (!table.isSystem() && to.tableExists(table.Name())) copyRows(from, to, table.Name());
}

// ---- the three files

void makeReferenceDatabase(const QDir& data, const QString& out) {
    NewFile file(out);
    dao::Workspace ws;
    dao::Database db = ws.CreateDatabase(file.path());
    ws.BeginTrans();
    executeSqlFile(db, data.filePath(QStringLiteral("dbUpdates.sql")));
    ws.CommitTrans();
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
    dao::Workgroup::create(file.path());
    dao::Workgroup::addAccount(file.path(), user, password);
    file.place();
}

// The version-0 database, as base_v0.sql describes it.
void makeVersion0Database(const QDir& data, const QString& path) {
    dao::Workspace ws;
    dao::Database db = ws.CreateDatabase(path);
    ws.BeginTrans();
    executeSqlFile(db, data.filePath(QStringLiteral("base_v0.sql")));
    ws.CommitTrans();
    db.Close();
    ws.Close();
}

#ifdef MAKEDB_RUNS_UPGRADE
// The working database as every customer's database becomes it: version 0 brought up by the upgrade,
// which runs here as at start-up, in the database's folder and without anybody to answer a question.
void upgradeToCurrentVersion(const QDir& data, const QString& path, const QString& referencePath) {
    makeVersion0Database(data, path);
    startup::programFamilyName = startup::programShortName = startup::programDisplayName =
        QStringLiteral("Palquin");
    startup::databasePath = path;
    startup::updatesDatabase = referencePath;
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(QFileInfo(path).absolutePath());
    platform::ScriptedPrompter nobody;
    platform::ScopedPrompter scope(&nobody);
    platform::EndProgram::setHandler([](int) {});
    try {
        dbupgrade::updateDatabaseVersion(path);
    } catch (const platform::ProgramEnded&) {
        QDir::setCurrent(previousFolder);
        fail(QStringLiteral("the upgrade ended: ") + nobody.lastMessage());
    }
    QDir::setCurrent(previousFolder);
    if (!nobody.messages().isEmpty()) fail(QStringLiteral("the upgrade asked: ") + nobody.lastMessage());
}
#endif

// The working database built directly at the current version, for builds that do not run the upgrade:
// the structure of schema.tsv, the rows of the version-0 database, the tables the upgrade copies from
// the reference database, and the rows the upgrade steps write.
void buildCurrentVersionDirectly(const QDir& data, const QString& path, const QString& referencePath) {
    NewFile version0(path + QStringLiteral(".v0"));
    makeVersion0Database(data, version0.path());

    dao::Workspace ws;
    dao::Database db = ws.CreateDatabase(path);
    ws.BeginTrans();
    for (const SchemaTable& table : readSchema(data.filePath(QStringLiteral("schema.tsv"))))
        createSchemaTable(db, table);
    dao::Database base = ws.OpenDatabase(version0.path());
    copySharedTables(base, db);
    base.Close();
    dao::Database reference = ws.OpenDatabase(referencePath);
    copySharedTables(reference, db);
    reference.Close();
    executeSqlFile(db, data.filePath(QStringLiteral("standin_rows.sql")));
    ws.CommitTrans();
    db.Close();
    ws.Close();
}

void makeWorkingDatabase(const QDir& data, const QString& out, const QString& referencePath) {
    NewFile file(out);
#ifdef MAKEDB_RUNS_UPGRADE
    upgradeToCurrentVersion(data, file.path(), referencePath);
#else
    buildCurrentVersionDirectly(data, file.path(), referencePath);
#endif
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
        makeWorkingDatabase(data, out.filePath(workingDatabaseName), referencePath);
    } catch (const fs::RuntimeError& e) {
        QTextStream(stderr) << "makedb: " << e.description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "makedb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
