/*
 * Supplies tests with a database of the shipped schema. The schema is read from the table list
 * into a template file, one with keys and one without, each built on first use; a WorkingDatabase
 * copies its template into its own folder, opens the copy and installs it as the session's
 * dbWorking. Whenever dbWorking is replaced, linkutil is told that the fds directory changed. Rows
 * for the fds table can then be added with addFdsRow.
 */
#include "support/WorkingDatabase.h"

#include "database/Session.h"
#include "linkutil/TlMiscFds.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// A type word that is not in the map counts as text.
platform::dao::DataType typeOf(const QString& word) {
    static const QMap<QString, platform::dao::DataType> types{
        {"TEXT", platform::dao::dbText},     {"SMALLINT", platform::dao::dbInteger},
        {"LONG", platform::dao::dbLong},     {"CURRENCY", platform::dao::dbCurrency},
        {"DATETIME", platform::dao::dbDate}, {"LONGTEXT", platform::dao::dbMemo},
        {"YESNO", platform::dao::dbBoolean},
    };
    return types.value(word, platform::dao::dbText);
}

struct SchemaTable {
    QList<platform::dao::FieldSpec> fields;
    QMap<QString, platform::dao::IndexInfo> indexes;
};

// The shipped schema's table list: table, field, type, size, key, ... separated by tabs.
QMap<QString, SchemaTable> shippedSchema() {
    QFile file(QStringLiteral(PALQUIN_FIXTURES "/../../data/schema.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "data/schema.tsv";
    QMap<QString, SchemaTable> tables;
    // A key column such as "PK(Main)" gives the kind "PK" and the index name "Main"; a column of
    // another form puts the field in no index.
    static const QRegularExpression key(QStringLiteral("^(PK|UQ)\\((.+)\\)$"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        const QStringList cols = line.split(u'\t');
        if (cols.size() < 5) continue;
        // The first line of a table creates its entry, and later lines append their fields in the
        // order of the file.
        SchemaTable& t = tables[cols[0]];
        t.fields.append({cols[1], typeOf(cols[2]), cols[3].toInt(), true, false});
        const auto m = key.match(cols[4]);
        if (m.hasMatch()) {
            // Lines of one table that name the same index share this entry, so a key over several
            // columns collects its fields line by line.
            platform::dao::IndexInfo& index = t.indexes[m.captured(2)];
            index.name = m.captured(2);
            index.primary = m.captured(1) == u"PK";
            index.unique = true;
            index.fields.append({cols[1]});
        }
    }
    return tables;
}

// The schema is built once per test program and copied for each database: building it takes far longer
// than copying the file.
QString templateDatabase(bool withKeys) {
    static QTemporaryDir dir;
    static QMap<bool, QString> built;
    // The two variants are kept apart by the flag, so a test program that uses only one builds
    // only that one.
    if (built.contains(withKeys)) return built[withKeys];
    const QString path = dir.filePath(withKeys ? QStringLiteral("keys.mdb") : QStringLiteral("plain.mdb"));
    platform::dao::Workspace ws;
    platform::dao::Database db = ws.CreateDatabase(path);
    const auto schema = shippedSchema();
    platform::dao::Transaction once(ws); // one commit for the whole schema
    for (auto it = schema.cbegin(); it != schema.cend(); ++it) {
        db.CreateTable(it.key(), it->fields);
        if (withKeys)
            for (const platform::dao::IndexInfo& index : it->indexes)
                db.tableDef(it.key()).CreateIndex(index);
    }
    once.commit();
    db.Close();
    ws.Close(); // the last connection: everything is in the file itself
    // Recorded only after both closes, so the path handed out names a finished file.
    built.insert(withKeys, path);
    return path;
}

} // namespace

WorkingDatabase::WorkingDatabase(bool withKeys) {
    const QString path = folder.file(QStringLiteral("Palquin.mdb"));
    EXPECT_TRUE(QFile::copy(templateDatabase(withKeys), path));
    // QFile::copy carries the template's permissions over, so the owner's right to write is made
    // sure of before the copy is opened.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    database = ws.OpenDatabase(path);
    database::dbWorking = database;
    linkutil::fdsDirectoryChanged();
}

WorkingDatabase::~WorkingDatabase() {
    // The session gets an empty Database before the real one is closed, so that it keeps no handle
    // on a closed database.
    database::dbWorking = platform::dao::Database();
    linkutil::fdsDirectoryChanged();
    database.Close();
    ws.Close();
}

// The table name and the condition go into the SQL text as they are; values belong in params, one
// for each question mark in the condition.
int WorkingDatabase::count(const QString& table, const QString& where, const QVariantList& params) {
    const QString sql = QStringLiteral("SELECT Count(*) FROM [%1]").arg(table) +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    return database.scalar(sql, params).toInt();
}

void addFdsRow(platform::dao::Database& db, const QString& reg, int file, const QList<int>& sizes,
               int records, int label) {
    QString columns = QStringLiteral("RegisterNumber, FileNumber, RegType, NumFields, NumRecords, LabelSize");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?");
    QVariantList values{reg, file, 370, int(sizes.size()), records, label};
    // All 79 size columns are written: sizes {4, 6} put 4 and 6 in the first two and 0 in the
    // other 77, with NumFields 2.
    for (int i = 0; i < 79; ++i) {
        columns += QStringLiteral(", ") + linkutil::fdsSizeColumn(i + 1);
        marks += QStringLiteral(", ?");
        values.append(i < sizes.size() ? sizes[i] : 0);
    }
    db.Execute(QStringLiteral("INSERT INTO fds (%1) VALUES (%2)").arg(columns, marks), values);
}

} // namespace testsupport
