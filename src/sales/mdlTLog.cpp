/*
 * Rebuilds the report table of the T-Log database from its raw lines, giving each member line a
 * location and a text. doTLogReport drives it: it finds the T-Log file, has buildRegisterList open
 * the location databases and index their registers, then lets rebuildReport copy the lines. The
 * copying resolves a register number to an entry of registerList, and that entry leads to the
 * database in which the product is looked up. These lists are module state, so the register list
 * must be built before lines are resolved, and the location databases may be closed only after the
 * copying.
 */
#include "sales/mdlTLog.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/FileNameOnDisk.h"
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "linkutil/TlMiscNumbers.h"
#include "platform/Prompter.h"
#include "platform/dao/Dao.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <vector>

namespace sales {

namespace {

// A location database and the lookup of its products by code.
struct LocationDatabase {
    platform::dao::Database db;
    platform::dao::Statement product; // Description1 of the product of a code (Code is unique and indexed)
};

// Refers to its database by index because locationDatabases grows while the entries are being
// made, and growth may move its elements.
struct RegisterEntry {
    QString registerNumber;
    int16_t locNum = 0;
    QString locDesc;
    int16_t database = 0; // index into locationDatabases
};

// Module state: rebuilt by buildRegisterList, valid until closeDatabases.
platform::dao::Workspace& locationWorkspace() {
    static platform::dao::Workspace ws;
    return ws;
}
std::vector<LocationDatabase> locationDatabases;
std::vector<RegisterEntry> registerList;
QHash<QString, int16_t> firstEntryOf; // register number -> its first entry in registerList

// Makes Null and an empty text the same, so a line without a member is recognised by one isEmpty
// test.
QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// The product text of a "0200" line whose register is at location entry `at` (-1: none).
QString productText(int16_t at, const QString& code) {
    // Code 123 with the description Milk gives "123, Milk"; with no location or no such product it
    // gives "PLU 123".
    const QString plu = QStringLiteral("PLU ") + code;
    if (at < 0) return plu;
    platform::dao::Recordset rs =
        locationDatabases[size_t(registerList[size_t(at)].database)].product.query({code});
    if (rs.eof()) return plu;
    return code + QStringLiteral(", ") + text(rs.value(0));
}

void rebuildReport(platform::dao::Database& tlog) {
    // The delete and all the inserts are committed together, so the old rows go only when the new
    // ones are complete.
    platform::dao::Transaction transaction(tlog.workspace());
    tlog.Execute(QStringLiteral("DELETE FROM TLogReport"));
    platform::dao::Statement append = tlog.Prepare(QStringLiteral(
        "INSERT INTO TLogReport (RecordNumber, BaseRecordNumber, registerNumber, RegisterDateTime, "
        "RegisterConsecNo, RegisterMemberID, RegisterMemberName, RecordType, RecordID2, RecordAmount1, "
        "RecordText, RegisterMemberPoints) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The loop reads columns by position, 5 being the member, 7 the type, 8 the code and 10 the
    // points, so a change to this SELECT must be matched there.
    platform::dao::Cursor lines = tlog.OpenCursor(QStringLiteral(
        "SELECT RecordNumber, BaseRecordNumber, registerNumber, RegisterDateTime, RegisterConsecNo, "
        "RegisterMemberID, RegisterMemberName, RecordType, RecordID2, RecordAmount1, RegisterMemberPoints "
        "FROM TLogData ORDER BY RecordNumber"));
    while (lines.next()) {
        if (text(lines.value(5)).isEmpty()) continue;
        const QString type = text(lines.value(7));
        const int16_t at = findRegisterNumber(text(lines.value(2)));
        QString code, recordText;
        QVariant points; // Null on product lines
        if (type == u"0200") {
            code = linkutil::removeLeadingZeros(text(lines.value(8)));
            recordText = productText(at, code);
        } else if (type == u"0001") {
            recordText = QStringLiteral("Transaction Points");
            points = lines.value(10);
        } else {
            // Only product and points lines reach the report; a member's lines of other types are
            // dropped.
            continue;
        }
        const QString location = at < 0 ? noLocation : registerList[size_t(at)].locDesc;
        append.execute({lines.value(0), lines.value(1), location, lines.value(3), lines.value(4),
                        lines.value(5), lines.value(6), type, code, lines.value(9), recordText, points});
    }
    lines.Close();
    transaction.commit();
}

} // namespace

// An empty result means there is no file, which doTLogReport turns into its message.
QString findTLogDatabase(const QString& folder) {
    // Without a folder, the current one: the top of the "current drive".
    const QString name = base::fileNameOnDisk(folder, tlogDatabaseName);
    return name.isEmpty() ? QString() : QDir(folder).filePath(name);
}

bool doTLogReport(bool* rebuilt) {
    FS_FUNC("doTLogReport");
    if (rebuilt) *rebuilt = false;
    const QString folder = base::getConfig(base::cfgLocationOfTheTLogDatabase).toString();
    const QString path = findTLogDatabase(folder);
    if (path.isEmpty()) {
        const QString message =
            folder.isEmpty()
                ? QStringLiteral("TLog database file is missing from '") + base::programShortName +
                      QStringLiteral(".cfg'.  Can't produce report!")
                : QStringLiteral("TLog database file '") + QDir(folder).filePath(tlogDatabaseName) +
                      QStringLiteral("' does not exist. Can't produce report!");
        platform::prompter().msgBox(message, platform::vbCritical);
        // Also drops location databases that an earlier direct call of buildRegisterList may have
        // left open.
        closeDatabases();
        return false;
    }
    database::BusyPointer busy;
    platform::dao::Workspace tlogWorkspace; // its transaction covers the T-Log database alone
    platform::dao::Database tlog = tlogWorkspace.OpenDatabase(path);
    // When the user stops at a missing location, rebuildReport is not entered, so the delete never
    // runs. The function still returns true, and only *rebuilt tells the two outcomes apart.
    if (buildRegisterList()) {
        rebuildReport(tlog);
        if (rebuilt) *rebuilt = true;
    }
    tlog.Close();
    closeDatabases();
    return true;
}

bool buildRegisterList() {
    FS_FUNC("buildRegisterList");
    closeDatabases();
    registerList.clear();
    firstEntryOf.clear();
    platform::dao::Recordset locations = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT LocNum, LocDesc, LocDatabaseName FROM LocationMaster"));
    for (; !locations.eof(); locations.MoveNext()) {
        const int16_t locNum = int16_t(locations.value(0).toInt());
        const QString file = text(locations.value(2));
        if (!QFileInfo(file).isFile()) {
            const QString question = QStringLiteral("Can not open Location ") + QString::number(locNum) +
                                     QStringLiteral(" database (") + file +
                                     QStringLiteral("). Do you wish to continue?");
            // Answering No leaves the databases opened so far in the list, and the caller has to
            // close them. Answering Yes skips this location, so its registers are unknown unless
            // another location lists the same numbers.
            if (platform::prompter().msgBox(question, platform::vbYesNo + platform::vbInformation) ==
                platform::vbNo)
                return false;
            continue;
        }
        LocationDatabase location;
        location.db = locationWorkspace().OpenDatabase(file, false, true);
        location.product = location.db.Prepare(
            QStringLiteral("SELECT Description1 FROM tblPluRetail WHERE Code = ? ORDER BY Code"));
        // Taken before the location is appended, so it equals the position the location gets after
        // the loop over its registers.
        const int16_t index = int16_t(locationDatabases.size());
        platform::dao::Cursor registers =
            location.db.OpenCursor(QStringLiteral("SELECT registerNumber FROM RegisterParameters"));
        while (registers.next()) {
            const QString number = text(registers.value(0));
            // The first location to list a number keeps it. If "7" is entry 0 and turns up again
            // as entry 3, value() returns the stored 0 and that is put back; the default, the
            // current list size, is used only for a new number.
            firstEntryOf.insert(number, firstEntryOf.value(number, int16_t(registerList.size())));
            registerList.push_back({number, locNum, text(locations.value(1)), index});
        }
        locationDatabases.push_back(std::move(location));
    }
    return true;
}

int16_t findRegisterNumber(const QString& regnum) {
    return firstEntryOf.value(regnum, -1);
}

// Registers stay in registerList until the next build, so their database indexes must not be
// followed after this call. Calling it with nothing open does nothing.
void closeDatabases() {
    for (LocationDatabase& location : locationDatabases) {
        // The prepared statement is released before the database it was prepared on is closed.
        location.product = {};
        location.db.Close();
    }
    locationDatabases.clear();
}

} // namespace sales
