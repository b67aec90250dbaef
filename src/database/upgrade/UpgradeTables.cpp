/*
 * Creates and fills the tables and stored queries that schema versions add, working on the
 * session's working database. Rows come from three sources: the old Defaults and Registers tables,
 * the arguments of a step, and the reference database, whose key tables are copied under the same
 * name. Failures travel in two ways: work inside trapped comes back as a non-zero error number,
 * while the copy procedures and the two creators that test for an existing table let the exception
 * through. A caller has to handle both, and nothing here rolls back by itself.
 */
#include "database/upgrade/UpgradeTables.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "database/upgrade/UpgradeSql.h"
#include "database/upgrade/UpgradeSupport.h"
#include "database/upgrade/UpgradeValues.h"

namespace database::upgrade {

namespace {

const QString kRegisterParameters = QStringLiteral("RegisterParameters");
const QString kMyobParameters = QStringLiteral("MyobParameters");

// Null stays Null; other values are reduced to the two constants of the DAO layer, so that no
// other form of true or false reaches the new table.
QVariant yesNo(const QVariant& v) {
    if (v.isNull()) return {};
    return platform::dao::isYes(v) ? platform::dao::Yes : platform::dao::No;
}

// The reference database beside the program, opened only to read from it.
platform::dao::Database openReference() {
    return workspace().OpenDatabase(base::updatesDatabase, false, true);
}

} // namespace

int16_t dbuAddRegisterParametersTable(const QString& dbName) {
    FS_FUNC_ARGS("dbuAddRegisterParametersTable", dbName);
    return trapped([] {
        platform::dao::Database& db = working();
        db.Execute(sql::createRegisterParameters());
        db.Execute(sql::createMyobParameters());

        // The recordset is never moved, so one row of Defaults serves all registers and its comms
        // settings are repeated in each new row.
        platform::dao::Recordset defaults = db.OpenRecordset(QStringLiteral("Defaults"));
        const auto dflt = [&](const char* field) { return defaults.value(QString::fromLatin1(field)); };
        const QVariant parity = parityWord(dflt("parity"));
        const QString commsLog = commsLogWord(dflt("CommsLog"));

        // Fourteen columns but thirteen placeholders: RegisterLocationNumber is the literal 0, so
        // the value after the retries binds to RegisterModemTimeout. The list passed to execute
        // has to keep this order.
        platform::dao::Statement insert = db.Prepare(QStringLiteral(
            "INSERT INTO RegisterParameters (RegisterNumber, RegisterPort, RegisterBaudRate, RegisterParity, "
            "RegisterDataBits, RegisterStopBits, RegisterModemNumber, RegType, RegisterModified, "
            "RegisterLogoWidth, RegisterCommsLog, RegisterCommsRetries, RegisterLocationNumber, "
            "RegisterModemTimeout) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
        platform::dao::Recordset registers = db.OpenRecordset(QStringLiteral("Registers"));
        for (; !registers.eof(); registers.MoveNext()) {
            const QVariant regnum = registers.value(QStringLiteral("regnum"));
            const QString number = base::RNFormat(regnum);
            // The row is still inserted under the shortened number; the note keeps the original
            // value, which the new table no longer shows.
            if (registerNumberCut(regnum))
                notes::add(QStringLiteral("Maint: Register number %1 cut to %2 (a register number has six "
                                          "digits)")
                               .arg(regnum.toString(), number));
            insert.execute({number, dflt("PortNumber"), dflt("baudrate"), parity, dflt("databits"),
                            dflt("stopbits"), registers.value(QStringLiteral("PhoneNumber")),
                            registers.value(QStringLiteral("regtype")),
                            yesNo(registers.value(QStringLiteral("modified"))), dflt("logowidth"), commsLog,
                            dflt("retries"), dflt("modemtimeout")});
        }
        // Stands outside the loop, so the MYOB settings get a single row, even when Registers is
        // empty.
        db.Execute(QStringLiteral("INSERT INTO MyobParameters (PathToMYOB, MYOBcr, MYOBdr) VALUES (?, ?, ?)"),
                   {dflt("PathToMYOB"), dflt("MYOBcr"), dflt("MYOBdr")});
    });
}

int16_t dbuAddTcpConfigTable(const QString& dbName) {
    FS_FUNC_ARGS("dbuAddTcpConfigTable", dbName);
    // A table that already exists is left as it is, rows included. There is no trapped here: an
    // error in Execute leaves as an exception, and otherwise the result is 0.
    if (!tableNamed(working(), QStringLiteral("tblTcpConfig"))) working().Execute(sql::createTcpConfig());
    return 0;
}

int16_t dbuAddLocationMaintenanceTable(const QString& dbName) {
    FS_FUNC_ARGS("dbuAddLocationMaintenanceTable", dbName);
    if (!tableNamed(working(), QStringLiteral("tblLocationMaintenance")))
        working().Execute(sql::createLocationMaintenance());
    return 0;
}

int16_t AddNewRegisterModel(int new_Model, const QString& new_ModelName) {
    FS_FUNC_ARGS("AddNewRegisterModel", QStringLiteral("%1, %2").arg(new_Model).arg(new_ModelName));
    return trapped([&] {
        platform::dao::Recordset rs = working().OpenRecordset(
            QStringLiteral("SELECT * from tblRegisterTypes where RegisterCode = ?"), {new_Model});
        // A register code already present counts as success, and its row keeps the name it has,
        // even if new_ModelName differs.
        if (anyData(rs)) return;
        working().Execute(
            QStringLiteral("INSERT INTO tblRegisterTypes (registerType, RegisterCode) VALUES (?, ?)"),
            {new_ModelName, new_Model});
    });
}

int16_t AddNewFreeKeyFunction(int reg_Type, const QString& key_Function, int key_Value, int skg_Number) {
    FS_FUNC_ARGS(
        "AddNewFreeKeyFunction",
        QStringLiteral("%1, %2, %3, %4").arg(reg_Type).arg(key_Function).arg(key_Value).arg(skg_Number));
    return trapped([&] {
        // A table name cannot be bound as a parameter, so it goes into the SQL text: reg_Type 7
        // gives [FreeKeyFunction7]. The values are still bound.
        const QString table = ident(QStringLiteral("FreeKeyFunction%1").arg(reg_Type));
        platform::dao::Recordset rs = working().OpenRecordset(
            QStringLiteral("SELECT * from %1 WHERE KeyValue = ?").arg(table), {key_Value});
        // The key value alone decides: an existing row keeps its function name and group, and the
        // result is still 0.
        if (anyData(rs)) return;
        working().Execute(
            QStringLiteral("INSERT INTO %1 (regtype, KeyFunction, keyvalue, skg) VALUES (?, ?, ?, ?)")
                .arg(table),
            {reg_Type, key_Function, key_Value, skg_Number});
    });
}

// The working table must already exist, with an SKG column unless keyGroups is None. Rows are
// added without a test for ones already there.
void copyKeyFunctionRows(const QString& tableName, KeyGroups keyGroups) {
    FS_SUB_ARGS("copyKeyFunctionRows", tableName);
    platform::dao::Database reference = openReference();
    platform::dao::Recordset source = reference.OpenRecordset(tableName);
    const bool withSkg = keyGroups != KeyGroups::None;
    // With None the text has three columns and three placeholders; otherwise SKG and a fourth
    // placeholder join them. The row built in the loop has to grow under the same condition.
    platform::dao::Statement insert = working().Prepare(
        QStringLiteral("INSERT INTO %1 (RegType, KeyValue, KeyFunction%2) VALUES (?, ?, ?%3)")
            .arg(ident(tableName), withSkg ? QStringLiteral(", SKG") : QString(),
                 withSkg ? QStringLiteral(", ?") : QString()));
    for (; !source.eof(); source.MoveNext()) {
        const QVariant keyValue = source.value(QStringLiteral("keyvalue"));
        QVariantList row{source.value(QStringLiteral("regtype")), keyValue,
                         source.value(QStringLiteral("KeyFunction"))};
        // A key value of 513 gives group 2; a Null key value gives a Null group, not group 0.
        if (keyGroups == KeyGroups::FromKeyValue)
            row << (keyValue.isNull() ? QVariant() : QVariant(keyGroupOf(keyValue.toLongLong())));
        else if (keyGroups == KeyGroups::FromReference)
            row << source.value(QStringLiteral("skg"));
        insert.execute(row);
    }
    source.Close();
    reference.Close();
}

void copyKeyGroupRows(const QString& tableName) {
    FS_SUB_ARGS("copyKeyGroupRows", tableName);
    platform::dao::Database reference = openReference();
    platform::dao::Recordset source = reference.OpenRecordset(tableName);
    platform::dao::Statement insert = working().Prepare(
        QStringLiteral("INSERT INTO %1 (SKG, Description, SKGt, TavikSmart) VALUES (?, ?, ?, ?)")
            .arg(ident(tableName)));
    for (; !source.eof(); source.MoveNext())
        insert.execute({source.value(QStringLiteral("skg")), source.value(QStringLiteral("description")),
                        source.value(QStringLiteral("SKGt")),
                        yesNo(source.value(QStringLiteral("TavikSmart")))});
    source.Close();
    reference.Close();
}

int16_t AddNewRegisterFreeKeyFunctions(int new_Model, bool add_SKG) {
    FS_FUNC_ARGS("AddNewRegisterFreeKeyFunctions", QStringLiteral("%1, %2").arg(new_Model).arg(add_SKG));
    const QString table = QStringLiteral("FreeKeyFunction%1").arg(new_Model);
    // Only the creation is trapped: if it fails, its error number is returned and no rows are
    // copied. An error during the copy is thrown to the caller instead.
    if (const int16_t r = trapped([&] { working().Execute(sql::createFreeKeyFunction(new_Model, add_SKG)); }))
        return r;
    copyKeyFunctionRows(table, add_SKG ? KeyGroups::FromKeyValue : KeyGroups::None);
    return 0;
}

int16_t AddNewRegisterSKGtable(int new_Model) {
    FS_FUNC_ARGS("AddNewRegisterSKGtable", QString::number(new_Model));
    const QString table = QStringLiteral("SKG%1").arg(new_Model);
    // As with the key functions, a failed creation returns before the copy starts, and an error in
    // the copy is thrown.
    if (const int16_t r = trapped([&] { working().Execute(sql::createSkgTable(table)); })) return r;
    copyKeyGroupRows(table);
    return 0;
}

bool findQueryDef(const platform::dao::Database& db, const QString& qname) {
    FS_FUNC_ARGS("findQueryDef", qname);
    // The comparison is case-sensitive, so a query stored in other letter case is not found.
    for (const auto& q : db.QueryDefs())
        if (q.name == qname) return true;
    return false;
}

int16_t CreatePluMenuQuerydef() {
    FS_FUNC("CreatePluMenuQuerydef");
    for (const char* name : {"qryMenuPlus", "qryMenuPlus14"}) {
        // Each name has its own try, so a failed deletion of the first query does not keep the
        // second from being deleted.
        try {
            if (findQueryDef(working(), QString::fromLatin1(name)))
                working().DeleteQueryDef(QString::fromLatin1(name));
        } catch (const base::RuntimeError&) {
            // An old query that cannot be deleted shows up when its successor is created.
        }
    }
    return trapped([] {
        working().CreateQueryDef(QStringLiteral("qryMenuPlus"), sql::menuPlusQuery(4, 6));
        working().CreateQueryDef(QStringLiteral("qryMenuPlus14"), sql::menuPlusQuery(12, 14));
    });
}

} // namespace database::upgrade
