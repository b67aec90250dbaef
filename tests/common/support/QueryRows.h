#pragma once

#include "platform/dao/Dao.h"

#include <QList>
#include <QString>
#include <QVariantList>

// Shared by the tests and the benchmarks (header only: the benchmarks link no test library).
namespace testsupport {

// Every value of the rows of a query, in its order: to compare a table before and after, or to write
// the same rows again elsewhere.
inline QList<QVariantList> queryRows(platform::dao::Database& db, const QString& sql,
                                     const QVariantList& params = {}) {
    QList<QVariantList> rows;
    platform::dao::Recordset rs = db.OpenRecordset(sql, params);
    for (; !rs.eof(); rs.MoveNext()) {
        QVariantList row;
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << rs.value(c);
        rows << row;
    }
    return rows;
}

} // namespace testsupport
