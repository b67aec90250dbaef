/*
 * Answers small questions about the working database for the main window: how many products and
 * departments it holds, and whether a table, a file entry or a register has rows. The queries go
 * through dbWorking, the session's shared handle, so the session has to be open before they are
 * asked. The count refresh has its own handler for a failed read: it tells the user what it can
 * and asks the registered display to unload. The other questions have no such handler, so their
 * callers must reckon with run-time errors.
 */
#include "database/Counts.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "base/TlMiscNullSafe.h"
#include "database/Session.h"
#include "platform/Prompter.h"

#include <QFileInfo>

namespace database {

namespace {

// A function-local static, so the pointer is there, as null, before a window registers. The window
// is not owned here; whoever registers one sets null again before destroying it.
CountsDisplay*& display() {
    static CountsDisplay* d = nullptr;
    return d;
}

qint64 countOf(const QString& sql) {
    return dbWorking.scalar(sql).toLongLong();
}

// One row settles the question, and the recordset is closed before the answer goes back. The text
// may be SQL or a bare table name, as NoRegistersExist passes one.
bool anyRow(const QString& sql, const platform::dao::Params& params = {}) {
    platform::dao::Recordset rs = dbWorking.OpenRecordset(sql, params);
    const bool any = AnyData(rs);
    rs.Close();
    return any;
}

// Looks for a plain cause of a failed count: the database file first, then the workgroup file,
// naming the first one that is missing. An empty text means both files are there.
QString missingFileMessage() {
    const QString tail =
        QStringLiteral("directory.  You may have to restore from a backup.  Please correct this ") +
        QStringLiteral("error and try again.  ") + base::programDisplayName +
        QStringLiteral(" will now be un-loaded.");
    if (!QFileInfo::exists(base::databasePath))
        return QStringLiteral("There doesn't appear to be a valid '") + base::programFamilyName +
               QStringLiteral(".mdb' in the default ") + tail;
    if (!QFileInfo::exists(base::workgroupFile))
        return QStringLiteral("There doesn't appear to be a valid 'Kelvoran.mdw' in the default ") + tail;
    return {};
}

// The test getTLFDSEntry makes (exactly one fds row), until the link helpers' lookup reads the table.
bool exactlyOneFdsRow(const QString& reg_Number, int file) {
    // A count of 2 fails just as 0 does: duplicate rows for one register and file are no valid
    // entry.
    return dbWorking
               .scalar(QStringLiteral("SELECT count(*) FROM fds WHERE RegisterNumber = ? AND FileNumber = ?"),
                       {base::RNFormat(reg_Number), file})
               .toLongLong() == 1;
}

} // namespace

void setCountsDisplay(CountsDisplay* d) {
    display() = d;
}

void UpdatePLUCountDisplay() {
    FS_SUB("UpdatePLUCountDisplay");
    // Ends with the function, so the pointer is given back on the failure path as well.
    BusyPointer busy;
    qint64 products = 0;
    qint64 modified = 0;
    qint64 departments = 0;
    try {
        // The three counts are read before the display is touched, so a failure part-way leaves no
        // mix of new and old figures on the window.
        products = countOf(QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE [Delete] = 0"));
        modified =
            countOf(QStringLiteral("SELECT count(*) FROM tblPluRetail WHERE [Delete] = 0 AND Modified <> 0"));
        departments = countOf(QStringLiteral("SELECT count(*) FROM tblDepartments"));
    } catch (const base::RuntimeError&) {
        const QString message = missingFileMessage();
        if (!message.isEmpty())
            platform::prompter().msgBox(message, platform::vbOKOnly + platform::vbCritical,
                                        QStringLiteral("Error Opening Database"));
        // The unload is asked for even when both files exist and no message was shown.
        if (display()) display()->unloadAfterCountFailure();
        return;
    }
    // Checked after the reading, so a database that cannot be read is still reported when no
    // display is registered.
    if (!display()) return;
    display()->setTotalPLURecords(QString::number(products));
    display()->setModifiedPLURecords(QString::number(modified));
    display()->setProductsToolTip(QStringLiteral("Edit Products (") + QString::number(products) +
                                  QStringLiteral(" records, ") + QString::number(modified) +
                                  QStringLiteral(" modified)"));
    display()->setDepartmentsToolTip(QStringLiteral("Edit Departments (") + QString::number(departments) +
                                     QStringLiteral(" records)"));
}

bool isHalcyraGamingConfig(const QString& reg_Num) {
    FS_FUNC_ARGS("isHalcyraGamingConfig", reg_Num);
    platform::dao::Recordset rs = dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM tblTcpConfig WHERE RegisterNumber = ?"), {reg_Num});
    bool halcyra = false;
    // A register without a row in tblTcpConfig gives false. The number is matched as passed,
    // without RNFormat, so the caller supplies it in the form the table holds.
    if (AnyData(rs)) halcyra = base::NullSafeNum(rs.value(QStringLiteral("GamingInterface"))).toDouble() == 2;
    rs.Close();
    return halcyra;
}

bool TableDataExists(const QString& table_Name) {
    FS_FUNC_ARGS("TableDataExists", table_Name);
    // The name reaches SQL only as the catalogue spells it; a name the catalogue lacks is a run-time error.
    const QString table = dbWorking.tableDef(table_Name).Name();
    // A closing bracket in the name is doubled so that it does not end the name early: a]b goes
    // out as [a]]b].
    return anyRow(QStringLiteral("SELECT 1 FROM [") + QString(table).replace("]", "]]") +
                  QStringLiteral("] LIMIT 1"));
}

bool FdsEntryExists(int fds_File) {
    FS_FUNC_ARGS("FdsEntryExists", QString::number(fds_File));
    platform::dao::Recordset rs = dbWorking.OpenRecordset(
        QStringLiteral("SELECT RegisterNumber FROM fds WHERE FileNumber = ? ORDER BY RegisterNumber"),
        {fds_File});
    bool found = false;
    // Stops at the first register with exactly one row for the file. With rows for 000001, 000001
    // and 000002 the first two fail the test, their count being 2, and the third gives true.
    while (!found && !rs.eof()) {
        found = exactlyOneFdsRow(rs.value(0).toString(), fds_File);
        rs.MoveNext();
    }
    rs.Close();
    return found;
}

bool NoRegistersExist() {
    FS_FUNC("NoRegistersExist");
    return !anyRow(QStringLiteral("RegisterParameters"));
}

bool CheckIfRegisterExists(const QString& tgtRegister) {
    FS_FUNC_ARGS("CheckIfRegisterExists", tgtRegister);
    return anyRow(QStringLiteral("SELECT RegisterNumber FROM RegisterParameters WHERE RegisterNumber = ?"),
                  {base::RNFormat(tgtRegister)});
}

} // namespace database
