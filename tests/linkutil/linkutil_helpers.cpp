#include "linkutil_helpers.h"

#include "base/Config.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "linkutil/TlMiscFds.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace linkutil::fixture {

void setOptions(const QByteArray& optionsFile) {
    QByteArray bytes = optionsFile;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    EXPECT_TRUE(startup::readConfigDevice(device, false, QStringLiteral("test.cfg")));
}

OpenCommsLog::OpenCommsLog(const QString& path) {
    database::commsLogPath = path;
    database::OpenTheLogFile();
}

OpenCommsLog::~OpenCommsLog() {
    database::CloseTheLogFile();
}

namespace {

dao::DataType typeOf(const QString& word) {
    static const QMap<QString, dao::DataType> types{
        {"TEXT", dao::dbText},         {"SMALLINT", dao::dbInteger}, {"LONG", dao::dbLong},
        {"CURRENCY", dao::dbCurrency}, {"DATETIME", dao::dbDate},    {"LONGTEXT", dao::dbMemo},
        {"YESNO", dao::dbBoolean},
    };
    return types.value(word, dao::dbText);
}

struct SchemaTable {
    QList<dao::FieldSpec> fields;
    QMap<QString, dao::IndexInfo> indexes;
};

// The shipped schema's table list: table, field, type, size, key, ... separated by tabs.
QMap<QString, SchemaTable> shippedSchema() {
    QFile file(QStringLiteral(PALQUIN_FIXTURES "/../../data/schema.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "data/schema.tsv";
    QMap<QString, SchemaTable> tables;
    static const QRegularExpression key(QStringLiteral("^(PK|UQ)\\((.+)\\)$"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        const QStringList cols = line.split(u'\t');
        if (cols.size() < 5) continue;
        SchemaTable& t = tables[cols[0]];
        t.fields.append({cols[1], typeOf(cols[2]), cols[3].toInt(), true, false});
        const auto m = key.match(cols[4]);
        if (m.hasMatch()) {
            dao::IndexInfo& index = t.indexes[m.captured(2)];
            index.name = m.captured(2);
            index.primary = m.captured(1) == u"PK";
            index.unique = true;
            index.fields.append({cols[1]});
        }
    }
    return tables;
}

} // namespace

WorkingDatabase::WorkingDatabase(bool withKeys) {
    database = ws.CreateDatabase(folder.file(QStringLiteral("Palquin.mdb")));
    const auto schema = shippedSchema();
    for (auto it = schema.cbegin(); it != schema.cend(); ++it) {
        database.CreateTable(it.key(), it->fields);
        if (withKeys)
            for (const dao::IndexInfo& index : it->indexes)
                database.tableDef(it.key()).CreateIndex(index);
    }
    database::dbWorking = database;
    fdsDirectoryChanged();
}

WorkingDatabase::~WorkingDatabase() {
    database::dbWorking = dao::Database();
    fdsDirectoryChanged();
    database.Close();
    ws.Close();
}

int WorkingDatabase::count(const QString& table, const QString& where, const QVariantList& params) {
    const QString sql = QStringLiteral("SELECT Count(*) FROM [%1]").arg(table) +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    return database.scalar(sql, params).toInt();
}

void addFdsRow(dao::Database& db, const QString& reg, int file, const QList<int>& sizes, int records,
               int label) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("fds"));
    rs.AddNew();
    rs.setValue(QStringLiteral("RegisterNumber"), reg);
    rs.setValue(QStringLiteral("FileNumber"), file);
    rs.setValue(QStringLiteral("RegType"), 370);
    rs.setValue(QStringLiteral("NumFields"), int(sizes.size()));
    rs.setValue(QStringLiteral("NumRecords"), records);
    rs.setValue(QStringLiteral("LabelSize"), label);
    for (int i = 0; i < 79; ++i)
        rs.setValue(fdsSizeColumn(i + 1), i < sizes.size() ? sizes[i] : 0);
    rs.Update();
    rs.Close();
}

} // namespace linkutil::fixture
