/*
 * Builds and tears down the database that the copy tests work on, and reads it back for them. The
 * constructor puts a private copy of Palquin.mdb in the fixture's directory, points the program's
 * global paths and session at it, then seeds eleven registers through addRegister, fillRegister
 * and addShape. Seeding, test queries and triggers go through db(), which is the session's own
 * global database, so one fixture must be gone before the next is made. The destructor closes the
 * log and the database and resets the workspace.
 */
#include "copydata_helpers.h"

#include "base/Config.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "linkutil/TlMiscFds.h"
#include "runstate/comms_t.h"
#include "support/WorkingDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Binds the values by position to one "?" per column, so both lists must have the same length and
// order. Table and column names go into the SQL text as they are, because a placeholder can stand
// only for a value.
void insert(platform::dao::Database& db, const QString& table, const QStringList& columns,
            const QVariantList& values) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.Execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks.join(',')),
        values);
}

// Counts from 1: numbered("SKSN", 25) gives SKSN1 to SKSN25. An n below 1 gives an empty list.
QStringList numbered(const QString& prefix, int n) {
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names << prefix + QString::number(i);
    return names;
}

// 32 types, more than the 30 the form once had room for.
const QList<int> registerTypes = {107, 120, 130, 160, 240, 244, 254, 260,  270,  350, 360,
                                  361, 370, 371, 380, 381, 390, 391, 500,  600,  700, 800,
                                  870, 871, 872, 890, 891, 900, 950, 5800, 5801, 5899};

} // namespace

CopyFixture::CopyFixture() {
    const QString copy = dir.file(QStringLiteral("Palquin.mdb"));
    EXPECT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("Palquin.mdb")), copy));
    // QFile::copy carries the source's permissions over, so a read-only original would otherwise
    // leave a copy that cannot be written.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    base::databasePath = copy;
    base::databaseFolder = dir.path();
    base::programShortName = QStringLiteral("Palquin");
    base::versionText = QStringLiteral("2.01 [build 0007]");
    database::commsLogPath = QStringLiteral("PalquinLog.Txt");
    database::WantToCommsLog = false;
    // A database that is still open is closed before its workspace is replaced by a fresh one.
    database::CloseTavikDbase();
    database::dbWorkspace = platform::dao::Workspace();
    EXPECT_TRUE(database::OpenTavikDbase(false));
    linkutil::fdsDirectoryChanged();
    // No target register is chosen at this point, so a test has to set TlCt after making the
    // fixture, not before.
    runstate::TlCt.regno.clear();
    runstate::TlCt.regtype = 0;

    exec(QStringLiteral("DELETE FROM tblRegisterTypes"));
    for (int t : registerTypes)
        insert(db(), QStringLiteral("tblRegisterTypes"), {QStringLiteral("RegisterCode")}, {t});

    const QList<QPair<QString, int>> registers = {
        {reg::r370, 370},   {reg::r371, 371},   {reg::r390, 390},  {reg::r391, 391},
        {reg::r870, 870},   {reg::r871, 871},   {reg::r871b, 871}, {reg::r890, 890},
        {reg::r5800, 5800}, {reg::r5801, 5801}, {reg::r350, 350},
    };
    // The tag is "r" plus the register's number, so a copied text shows which register it came
    // from: the first logo line of the 5800 reads r000014-logo1.
    for (const auto& [regno, type] : registers) {
        addRegister(regno, type, QStringLiteral("Till ") + regno, regno == reg::r390);
        fillRegister(regno, type, QStringLiteral("r") + regno);
        // The 890 differs from the others in slots, tables and label size, so a copy that used the
        // wrong register's shape shows up in its row counts. The 391 is given no directory entries
        // at all.
        if (regno == reg::r890)
            addShape(regno, 10, 30, 5);
        else if (regno != reg::r391)
            addShape(regno, 20, 10);
    }
}

// This body runs before the members are destroyed, so the log and the database are closed while
// dir still exists.
CopyFixture::~CopyFixture() {
    database::CloseTheLogFile();
    database::logComms = false;
    database::CloseTavikDbase();
    database::dbWorkspace = platform::dao::Workspace();
    linkutil::fdsDirectoryChanged();
}

platform::dao::Database& CopyFixture::db() {
    return database::dbWorking;
}

void CopyFixture::exec(const QString& sql, const QVariantList& params) {
    db().Execute(sql, params);
}

// The condition is spliced into the SQL and its placeholders are bound from params; an empty
// condition counts the whole table.
int CopyFixture::count(const QString& table, const QString& where, const QVariantList& params) {
    QString sql = QStringLiteral("SELECT count(*) FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return db().scalar(sql, params).toInt();
}

QVariant CopyFixture::value(const QString& sql, const QVariantList& params) {
    return db().scalar(sql, params);
}

// Null gets a text of its own because toString() would turn it into the same empty string as an
// empty field.
QStringList CopyFixture::rows(const QString& sql, const QVariantList& params) {
    QStringList out;
    platform::dao::Recordset rs = db().OpenRecordset(sql, params);
    for (; !rs.eof(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells << (rs.value(c).isNull() ? QStringLiteral("<null>") : rs.value(c).toString());
        out << cells.join(u'|');
    }
    return out;
}

void CopyFixture::addRegister(const QString& regno, int type, const QString& name, bool ticked) {
    insert(db(), QStringLiteral("RegisterParameters"),
           {QStringLiteral("RegisterNumber"), QStringLiteral("RegisterName"), QStringLiteral("RegType"),
            QStringLiteral("RegisterTicked"), QStringLiteral("RegisterKbdCopied")},
           {regno, name, type, ticked ? platform::dao::Yes : platform::dao::No, platform::dao::No});
}

// Tests rely on these row counts and values literally. Adding a third FreeKey5800 row, for
// instance, would change the first progress maximum that the touch screen test expects from 2 to
// 3.
void CopyFixture::fillRegister(const QString& regno, int type, const QString& tag) {
    const QString date = QStringLiteral("date-") + tag;
    for (int k = 1; k <= 3; ++k)
        insert(db(), "FreeKey", {"RegisterNumber", "RegType", "KeyNumber", "KeyValue", "DateUpdated"},
               {regno, type, k, 100 + k, date});
    for (int k = 1; k <= 2; ++k) {
        QVariantList v{regno, type, k, platform::dao::Yes, date};
        for (int l = 1; l <= 10; ++l)
            v << tag + QStringLiteral("-L") + QString::number(l);
        insert(db(), "DirectKey",
               QStringList{"RegisterNumber", "RegType", "KeyNumber", "IsPreset", "DateUpdated"} +
                   numbered("CodeLevel", 10),
               v);
    }
    {
        // The values must follow the column order below: 4 leading fields, then SKSN1 to SKSN25 as
        // 1001 to 1025, then Layout1 to Layout25 as 1, 2, 0, 1 and so on, 54 in all.
        QVariantList v{regno, type, 1, date};
        for (int i = 1; i <= 25; ++i)
            v << 1000 + i;
        for (int i = 1; i <= 25; ++i)
            v << i % 3;
        insert(db(), "tblAutoKey",
               QStringList{"RegisterNumber", "RegType", "KeyNumber", "DateUpdated"} + numbered("SKSN", 25) +
                   numbered("Layout", 25),
               v);
    }
    const QStringList condo{"RegisterNumber", "RegType",     "CondoTable", "CondoLink",
                            "CondoDesc",      "CondoPluSeq", "CondoPluNum"};
    // Table 1 fills three slots and table 2 just one, short of either shape's 20 or 10 slots, so
    // copying them calls for fillers.
    for (int s = 1; s <= 3; ++s)
        insert(db(), "CondimentTables", condo,
               {regno, type, 1, 2, tag + "-C1", s, QStringLiteral("0000000000000") + QString::number(s)});
    insert(db(), "CondimentTables", condo, {regno, type, 2, 0, tag + "-C2", 1, "00000000000042"});
    const QStringList menu{"RegisterNumber", "RegType", "MenuNumber", "MenuDesc", "MenuPluSeq", "MenuPluNum"};
    insert(db(), "PluMenuPreset", menu, {regno, type, 1, tag + "-M1", 1, "FC002"});
    insert(db(), "PluMenuPreset", menu, {regno, type, 1, tag + "-M1", 2, "00000000000007"});
    for (int k = 1; k <= 2; ++k)
        insert(db(), "FreeKey5800",
               {"RegisterNumber", "RegType", "KeySize", "KeyBoard", "Keye", "Xpos", "Ypos", "Height", "Width",
                "DataHeight", "DataWidth", "SKSN", "AttributeIndex"},
               {regno, type, 1, 1, k, 10 * k, 20, 30, 40, 5, 6, 7000 + k, k});
    // RowType is k - 1, so the two rows hold 0 and 1 and a copy that wrote one fixed row type
    // would be noticed.
    for (int k = 1; k <= 2; ++k) {
        QVariantList v{regno, type, 1, k, k - 1};
        for (int l = 1; l <= 10; ++l)
            v << tag + QStringLiteral("-T") + QString::number(l);
        insert(db(), "DirectKey5800",
               QStringList{"RegisterNumber", "RegType", "BlockNumber", "KeyPosition", "RowType"} +
                   numbered("CodeLevel", 10),
               v);
    }
    for (int a = 1; a <= 3; ++a)
        insert(db(), "KeyAttribute5800",
               {"RegisterNumber", "RegType", "AttributeIndex", "Attribute", "Keyname"},
               {regno, type, a, 50 + a, tag + "-A" + QString::number(a)});
    insert(db(), "KeyboardName5800", {"RegisterNumber", "RegType", "KeyBoard", "Description"},
           {regno, type, 1, tag + "-kbd"});
    insert(db(), "KeySize5800", {"RegisterNumber", "RegType", "Address", "Data"}, {regno, type, 16, 99});
    for (int j = 1; j <= 2; ++j)
        insert(db(), "SRVparameter", {"RegisterNumber", "RegType", "SRVjob", "SRVvalue", "DateUpdated"},
               {regno, type, 900 + j, tag + "-S" + QString::number(j), date});
    for (int f = 1; f <= 2; ++f)
        insert(db(), "FuncText",
               {"RegisterNumber", "RegType", "FuncNo", "FuncText", "FuncTextOrg", "DateUpdated"},
               {regno, type, f, tag + "-F", tag + "-Forg", date});
    for (int l = 1; l <= 2; ++l)
        insert(db(), "tblLogoText", {"RegisterNumber", "RegType", "LogoLine", "LogoText", "DateUpdated"},
               {regno, type, l, tag + "-logo" + QString::number(l), date});
    // The transaction ids 5, 6 and 7 are nonzero so that zeroing them can be seen. The three Nulls
    // let a test check what each becomes in a copy.
    insert(db(), "tblTcpConfig",
           {"RegisterNumber", "GamingSystemID", "GamingTransIdLow", "GamingTransIdHigh",
            "GamingTransIdCurrent", "GatewayAddress", "DNSServerAddress", "GamingServerPort",
            "TLogSendingEnabled", "DateUpdated"},
           {regno, 77, 5, 6, 7, tag + "-gw", QVariant(), QVariant(), QVariant(), date});
}

// S is not stored as such: files 20 and 171 get the product of slots and label size, and file 17
// the label size. That makes 20 * 7 = 140 for most registers and 10 * 5 = 50 for the 890.
void CopyFixture::addShape(const QString& regno, int slotCount, int tables, int labelSize) {
    testsupport::addFdsRow(db(), regno, 17, {labelSize, 10}, 500, labelSize);
    testsupport::addFdsRow(db(), regno, 20, {slotCount * labelSize}, tables, 2);
    testsupport::addFdsRow(db(), regno, 171, {slotCount * labelSize}, tables, 2);
    linkutil::fdsDirectoryChanged();
}

// The trigger lives in the database, so it must be created after the register is seeded or it
// would refuse the seeding too. ABORT undoes just the refused statement; rows written earlier in a
// transaction stay until that is rolled back. The trigger's name comes from the table, so a table
// can have one at a time.
void CopyFixture::failInsertOf(const QString& table, const QString& regno, const QString& also) {
    exec(QStringLiteral("CREATE TRIGGER failInsert_%1 BEFORE INSERT ON %1 WHEN NEW.RegisterNumber = '%2'%3 "
                        "BEGIN SELECT RAISE(ABORT, 'refused by the fixture'); END")
             .arg(table, regno, also.isEmpty() ? QString() : QStringLiteral(" AND ") + also));
}

// A log that was never written, or cannot be opened, reads as an empty string.
QString CopyFixture::commsLog() const {
    QFile f(dir.file(QStringLiteral("PalquinLog.Txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll());
}

QStringList CopyFixture::messageTitles() const {
    QStringList titles;
    for (const auto& m : prompts.messages())
        titles << m.title;
    return titles;
}
