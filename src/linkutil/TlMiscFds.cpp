#include "linkutil/TlMiscFds.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "database/Session.h"
#include "platform/dao/Dao.h"

namespace linkutil {

namespace {

// The database file the cached entries were read from, and which opening of the working database:
// an entry read from another database, before it was opened again, or before the directory was
// rewritten, is never answered from.
QString cacheDatabase;
quint64 cacheOpening = 0;

QString databaseName(const platform::dao::Database& db) {
    return db.isOpen() ? db.Name() : QString();
}

int16_t shortValue(const platform::dao::Recordset& rs, const QString& column) {
    return static_cast<int16_t>(rs.value(column).toInt());
}

// An entry whose counts or sizes cannot describe a register file is no entry.
bool plausible(const runstate::FDSEntry& f) {
    if (f.numFields < 0 || f.numFields > runstate::maxFdsFields || f.numRecords < 0 || f.labelSize < 0)
        return false;
    for (int i = 0; i < f.numFields; ++i)
        if (f.fieldSizes[i] < 0) return false;
    return true;
}

// Copies the one row of (key, file) into f. Sizes past the row's field count are 0, not those of the
// entry before: a field the file lacks must never read as present with another file's size.
bool loadEntry(platform::dao::Database& db, const QString& key, int16_t file, runstate::FDSEntry& f) {
    if (!db.isOpen()) return false; // no working database, no directory
    platform::dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT * FROM fds WHERE RegisterNumber = ? AND FileNumber = ?"), {key, file});
    if (!rs.eof()) rs.MoveLast();
    bool found = false;
    if (rs.RecordCount() == 1) {
        rs.MoveFirst();
        runstate::FDSEntry entry;
        entry.registerNumber = rs.value(QStringLiteral("RegisterNumber")).toString();
        entry.fileNumber = shortValue(rs, QStringLiteral("FileNumber"));
        entry.numFields = shortValue(rs, QStringLiteral("numfields"));
        entry.numRecords = rs.value(QStringLiteral("NumRecords")).toInt();
        entry.labelSize = shortValue(rs, QStringLiteral("labelsize"));
        for (int i = 0; i < entry.numFields && i < runstate::maxFdsFields; ++i) {
            const int16_t size = shortValue(rs, fdsSizeColumn(i + 1));
            entry.fieldSizes[i] = size;
            entry.sizeByField[i + 1] = size;
        }
        found = plausible(entry);
        if (found) f = entry;
    }
    rs.Close();
    return found;
}

} // namespace

QString fdsSizeColumn(int n) {
    return u'F' + QString::number(n) + QStringLiteral("Size");
}

void invalidateFdsCache(runstate::comms_t& ct) {
    ct.fds.registerNumber = runstate::fdsCacheInvalid;
    fdsDirectoryChanged();
}

void fdsDirectoryChanged() {
    cacheDatabase.clear(); // matches no open database
    runstate::TlCt.fds.registerNumber = runstate::fdsCacheInvalid;
}

bool GetFDSEntry(runstate::comms_t& ct, int16_t file) {
    FS_FUNC_ARGS("GetFDSEntry", ct.regno + QStringLiteral(", ") + QString::number(file));
    platform::dao::Database& db = database::dbWorking;
    if (ct.fds.registerNumber == ct.regno && ct.fds.fileNumber == file && cacheDatabase == databaseName(db) &&
        cacheOpening == database::dbWorkingOpenings)
        return true;
    if (!loadEntry(db, base::RNFormat(ct.regno), file, ct.fds)) return false;
    cacheDatabase = databaseName(db);
    cacheOpening = database::dbWorkingOpenings;
    return true;
}

bool getTLFDSEntry(const QString& reg_Number, int16_t file, runstate::FDSEntry& f) {
    FS_FUNC_ARGS("getTLFDSEntry", reg_Number + QStringLiteral(", ") + QString::number(file));
    return loadEntry(database::dbWorking, base::RNFormat(reg_Number), file, f);
}

} // namespace linkutil
