/*
 * Keeps the schema version in the first row of DatabaseVersion, in whichever database dbWorking
 * has open. One function reads the number, and the other raises it by one and marks the database
 * as changed. Neither opens dbWorking, so the caller must.
 */
#include "database/Version.h"

#include "base/FailSafe.h"
#include "base/TlMiscNullSafe.h"
#include "database/Schema.h"
#include "database/Session.h"

namespace database {

int GetDatabaseVersion(const QString& dbToChk) {
    FS_FUNC_ARGS("GetDatabaseVersion", dbToChk);
    if (!findTbl(dbWorking, QStringLiteral("DatabaseVersion"))) return 0;
    platform::dao::Recordset rs = dbWorking.OpenRecordset(QStringLiteral("SELECT * FROM DatabaseVersion"));
    int version = 0;
    if (!rs.bof() && !rs.eof()) {
        // A missing table or an empty one reads as version 0, but a row holding Null is an error.
        const QVariant v = rs.value(QStringLiteral("DatabaseVersionNumber"));
        if (v.isNull())
            base::raise(94, QStringLiteral("Invalid use of Null"), QStringLiteral("GetDatabaseVersion"));
        version = v.toInt();
    }
    rs.Close();
    return version;
}

void BumpDatabaseVersion() {
    FS_SUB("BumpDatabaseVersion");
    platform::dao::Recordset rs = dbWorking.OpenRecordset(QStringLiteral("DatabaseVersion"));
    if (AnyData(rs)) {
        rs.MoveFirst();
        rs.Edit();
    } else {
        rs.AddNew();
    }
    const int next = int(base::NullSafeNum(rs.value(QStringLiteral("DatabaseVersionNumber"))).toDouble()) + 1;
    rs.setValue(QStringLiteral("DatabaseVersionNumber"), next);
    // A stored 37 becomes 38 in both the row and dbVersionNumber.
    dbVersionNumber = next;
    rs.Update();
    rs.Close();
    bDatabaseChanged = true;
}

} // namespace database
