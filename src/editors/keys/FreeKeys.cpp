/*
 * Reads a register's free keys with their function names, either as a whole list or as a paged
 * source for a grid, and writes one key's value back. Both reads build their SQL from the same two
 * helpers, which adapt it to whether the model's function table exists.
 */
#include "editors/keys/FreeKeys.h"

#include "base/FailSafe.h"
#include "database/Session.h"

namespace editors::keys {

namespace {

// FreeKey rows joined to the model's functions; without that table every name is Null.
QString joined(const QString& functionTable) {
    if (!keyTableExists(functionTable)) return QStringLiteral("FreeKey AS f");
    // The left join keeps a free key whose value has no function row; its name is then Null. The
    // table name can't be a bound parameter, so it is put in only after the existence check.
    return QStringLiteral("FreeKey AS f LEFT JOIN [") + functionTable +
           QStringLiteral("] AS k ON k.KeyValue = f.KeyValue");
}

// Makes the same check as joined(), so the alias k is named only when the join that defines it is
// there.
QString nameColumn(const QString& functionTable) {
    return keyTableExists(functionTable) ? QStringLiteral("k.KeyFunction") : QStringLiteral("NULL");
}

} // namespace

QList<FreeKeyEntry> loadFreeKeys(const QString& reg, const QString& functionTable) {
    FS_FUNC_ARGS("loadFreeKeys", reg);
    QList<FreeKeyEntry> out;
    const QString sql = QStringLiteral("SELECT f.KeyNumber, f.KeyValue, ") + nameColumn(functionTable) +
                        QStringLiteral(" FROM ") + joined(functionTable) +
                        QStringLiteral(" WHERE f.RegisterNumber = ? ORDER BY f.KeyNumber");
    for (platform::dao::Recordset rs = database::dbWorking.OpenRecordset(sql, {reg}); !rs.eof();
         rs.MoveNext())
        out.append({int16_t(rs.value(0).toInt()), rs.value(1).toInt(), rs.value(2).toString()});
    return out;
}

platform::dao::PagedSource freeKeyList(const QString& reg, const QString& functionTable) {
    platform::dao::PagedSource s;
    s.table = joined(functionTable);
    s.where = QStringLiteral("f.RegisterNumber = ?");
    s.params = {reg};
    s.columns = {{QStringLiteral("Key"), QStringLiteral("f.KeyNumber"), {}},
                 {QStringLiteral("Key Function"), nameColumn(functionTable), {}}};
    s.key = QStringLiteral("f.KeyNumber");
    return s;
}

bool writeFreeKeyValue(const QString& reg, int16_t keyNumber, int32_t keyValue) {
    FS_FUNC_ARGS("writeFreeKeyValue", reg + QStringLiteral(", ") + QString::number(keyNumber));
    // The count of updated rows tells the caller whether the key still existed.
    return database::dbWorking.Execute(
               QStringLiteral("UPDATE FreeKey SET KeyValue = ? WHERE RegisterNumber = ? AND KeyNumber = ?"),
               {keyValue, reg, keyNumber}) > 0;
}

} // namespace editors::keys
