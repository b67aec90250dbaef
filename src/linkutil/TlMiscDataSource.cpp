/*
 * Runs a query on the run's connection and walks its rows through the one recordset held in ct.rs.
 * The order is open, then eof, scan and next in a loop, then close; a second open replaces the
 * rows of the first. Scan copies the current row into the global csvFields, so each scan
 * overwrites the fields of the row before.
 */
#include "linkutil/TlMiscDataSource.h"

#include "base/FailSafe.h"
#include "base/VbValues.h"
#include "base/csv.h"
#include "platform/dao/Dao.h"

#include <memory>

namespace linkutil {

namespace {

constexpr int errObjectNotSet = 91;

platform::dao::Recordset& rowsOf(runstate::comms_t& ct) {
    return ct.rs;
}
const platform::dao::Recordset& rowsOf(const runstate::comms_t& ct) {
    return ct.rs;
}

} // namespace

bool dataSource_open(runstate::comms_t& ct, const QString& selstr, int32_t& RsRows,
                     const QVariantList& params) {
    FS_FUNC_ARGS("dataSource_open", selstr);
    if (!ct.db.isOpen())
        base::raise(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"),
                    QStringLiteral("dataSource_open"));
    ct.rs = ct.db.OpenRecordset(selstr, params);
    platform::dao::Recordset& rs = ct.rs;
    // An empty result counts as success and leaves RsRows as the caller set it.
    if (rs.eof()) return true;
    // A DAO recordset counts only the rows visited so far, so going to the last row first makes
    // RecordCount complete.
    rs.MoveLast();
    RsRows = rs.RecordCount();
    rs.MoveFirst();
    const QVariant type = rs.value(QStringLiteral("regtype"));
    return base::isVbNull(type) || type.toInt() == ct.regtype;
}

bool dataSource_eof(const runstate::comms_t& ct) {
    FS_FUNC("dataSource_eof");
    return rowsOf(ct).eof();
}

bool dataSource_scan(runstate::comms_t& ct, int32_t lineNo, const QStringList& fieldNames) {
    FS_FUNC_ARGS("dataSource_scan", QString::number(lineNo));
    platform::dao::Recordset& rs = rowsOf(ct);
    base::csvFieldCount = 0;
    for (const QString& name : fieldNames) {
        if (base::csvFieldCount >= base::csvMaxFields)
            base::raise(9, QStringLiteral("Subscript out of range"), QStringLiteral("dataSource_scan"));
        // An empty name skips its column but still uses up a slot, which keeps its earlier
        // content: three names with the second empty fill slots 0 and 2 and give a count of 3.
        if (!name.isEmpty()) base::csvFields[base::csvFieldCount] = rs.value(name);
        ++base::csvFieldCount;
    }
    return true;
}

void dataSource_next(runstate::comms_t& ct) {
    FS_SUB("dataSource_next");
    rowsOf(ct).MoveNext();
}

void dataSource_close(runstate::comms_t& ct) {
    FS_SUB("dataSource_close");
    ct.rs.Close();
}

} // namespace linkutil
