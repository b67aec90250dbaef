#pragma once

#include <QString>
#include <QVariantList>

#include <vector>

// The data-definition texts and fixed rows of the schema upgrade, kept apart from the steps that run
// them so that each table's layout is written down once.
namespace database::upgrade::sql {

// Tables created by the version-0 structure update.
QString createMyobInvoice();
QString createMyobSalesTrans();
QString createMyobSalesPlu();
QString createFds160();
QString createDirectKey5800();
QString createFreeKey5800();
QString createKeyAttribute5800();
QString createKeyboardName5800();
QString createKeyColours5800();
QString createKeySize5800();
QString createCondimentTables();
QString createPluMenuPreset();
QString createProgramTypes();
QString createSrvParameter();
// The key-function tables of the version-0 update (without key groups) and of the ladder.
QString createFreeKeyFunction(int typeCode, bool withKeyGroups);
QString createSkgTable(const QString& tableName);
QString createDatabaseVersion();

// Tables of the ladder's table creators.
QString createRegisterParameters();
QString createMyobParameters();
QString createTcpConfig();
QString createLocationMaintenance();
QString createLinkedBarcodes();
QString createLocationMaster();

// Fixed rows, each in the column order of its table.
struct FixedRows {
    QString insertSql; // with one "?" per column
    std::vector<QVariantList> rows;
};
FixedRows fds160Rows();
FixedRows keyColourRows();
FixedRows programTypeRows();

// The stored PLU-menu queries: qryMenuPlus (short codes) and qryMenuPlus14.
QString menuPlusQuery(int menuDigits, int productDigits);

} // namespace database::upgrade::sql
