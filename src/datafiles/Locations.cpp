/*
 * Maintains the location list in the working database and copies each location into the customer
 * database it names. Adding, editing and deleting touch the working list alone; propagateLocations
 * later reads that list through linkedRows and hands each row to propagate, which opens the linked
 * database, looks for the table and rewrites it. Database errors are caught and reported per row,
 * so one bad database does not keep the others from being updated. Location numbers may repeat in
 * the list, so a single row is identified by its rowid.
 */
#include "datafiles/Locations.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Schema.h"
#include "database/Session.h"
#include "platform/Prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace datafiles {

namespace {

const QString locationTable = QStringLiteral("LocationMaster");

// The same file however the path is spelt; a path to no file is compared in its cleaned absolute form.
bool samePath(const QString& a, const QString& b) {
    // canonicalFilePath resolves links but is empty for a file that does not exist, so it decides
    // only when both files are there.
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// One row of the working list, copied out of the recordset. The rowid lets missingTable remove
// exactly this row even if others share its number.
struct LinkedRow {
    QVariant rowid;
    int locNum = 0;
    QString desc;
    QString databaseName;
    QVariant dateUpdated;
};

// The rows are collected and the recordset closed before anything is done with them, because
// missingTable deletes from the table read here.
QList<LinkedRow> linkedRows() {
    QList<LinkedRow> out;
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT rowid, LocNum, LocDesc, LocDatabaseName, DateUpdated FROM LocationMaster "
                       "ORDER BY rowid"));
    for (; !rs.eof(); rs.MoveNext()) {
        LinkedRow row{rs.value(0), rs.value(1).toInt(), rs.value(2).toString(), rs.value(3).toString(),
                      rs.value(4)};
        if (!isWorkingDatabase(row.databaseName)) out << row;
    }
    rs.Close();
    return out;
}

QString locationNamed(const LinkedRow& row) {
    return QStringLiteral("location ") + QString::number(row.locNum) + QStringLiteral(", '") + row.desc +
           u'\'';
}

void missingTable(const LinkedRow& row) {
    platform::prompter().msgBox(
        QStringLiteral("We're not sure what's going on here.  The database '") + row.databaseName +
            QStringLiteral("' doesn't appear to be the same database when ") + locationNamed(row) +
            QStringLiteral(" was added.  You will need to add this location again after first opening the "
                           "database with ") +
            base::programTitle + QStringLiteral("."),
        platform::vbCritical, QStringLiteral("Error Updating Locations"));
    // The row that failed, not merely the first of its number.
    database::dbWorking.Execute(QStringLiteral("DELETE FROM LocationMaster WHERE rowid = ?"), {row.rowid});
}

void notUpdated(const LinkedRow& row, const QString& why) {
    QString place = locationNamed(row);
    // locationNamed begins in lower case for use inside a sentence; here it opens one.
    place[0] = place[0].toUpper();
    platform::prompter().msgBox(place + QStringLiteral(": the database '") + row.databaseName +
                                    QStringLiteral("' could not be updated (") + why +
                                    QStringLiteral(").  Its locations were left as they were."),
                                platform::vbExclamation, QStringLiteral("Error Updating Locations"));
}

// The location's row alone in the linked database's list.
void rewrite(platform::dao::Database& linked, const LinkedRow& row) {
    // A row without a date, Null or empty text, is written with the current time instead.
    const bool dated = !row.dateUpdated.isNull() && !row.dateUpdated.toString().isEmpty();
    // The delete and the insert belong together: an exception from either one leaves before the
    // commit, so the linked list is not left empty.
    platform::dao::Transaction transaction(database::dbWorkspace);
    linked.Execute(QStringLiteral("DELETE * FROM LocationMaster"));
    linked.Execute(
        QStringLiteral("INSERT INTO LocationMaster (LocNum, LocDesc, LocDatabaseName, DateUpdated) "
                       "VALUES (?, ?, ?, ?)"),
        {row.locNum, row.desc, row.databaseName,
         dated ? row.dateUpdated : QVariant(QDateTime::currentDateTime())});
    transaction.commit();
}

// A DaoError from any step ends in notUpdated for this row and goes no further, which lets the
// loop in propagateLocations continue. Other exceptions pass through.
void propagate(const LinkedRow& row) {
    platform::dao::Database linked;
    try {
        // Thrown only to reach the handler below, so a missing file is reported in the same way as
        // one that cannot be opened. isFile also refuses a folder of that name.
        if (row.databaseName.isEmpty() || !QFileInfo(row.databaseName).isFile())
            throw platform::dao::DaoError(platform::dao::errc::FileNotFound, QStringLiteral("no such file"));
        linked = database::dbWorkspace.OpenDatabase(row.databaseName);
        if (!database::findTbl(linked, locationTable)) {
            // The linked database is closed before the message, so it is not held open while the
            // user reads it.
            linked.Close();
            missingTable(row);
            return;
        }
        rewrite(linked, row);
        linked.Close();
    } catch (const platform::dao::DaoError& e) {
        // Closing may fail as well. That second error is dropped so that the message gives the
        // reason of the first.
        try {
            linked.Close();
        } catch (const platform::dao::DaoError&) {
        }
        notUpdated(row, e.description());
    }
}

} // namespace

platform::dao::PagedSource locationsSource() {
    return {locationTable,
            {},
            {},
            {{QStringLiteral("Loc #"), QStringLiteral("LocNum"), {}},
             {QStringLiteral("Location Description"), QStringLiteral("LocDesc"), {}},
             {QStringLiteral("Location Database Name"), QStringLiteral("LocDatabaseName"), {}}},
            QStringLiteral("rowid"),
            QStringLiteral("LocNum")};
}

// A number that is already listed is never inserted again; the result only tells which case it
// was.
AddOutcome addLocation(const Location& location) {
    FS_FUNC("addLocation");
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT LocDatabaseName FROM LocationMaster WHERE LocNum = ?"), {location.locNum});
    if (database::AnyData(rs)) {
        // One row with the same database is enough for AlreadyThere, wherever it stands among the
        // rows of that number. The paths are compared as exact texts here, not through samePath.
        AddOutcome outcome = AddOutcome::NumberInUse;
        for (; !rs.eof(); rs.MoveNext())
            if (rs.value(0).toString() == location.databaseName) outcome = AddOutcome::AlreadyThere;
        rs.Close();
        return outcome;
    }
    rs.Close();
    database::dbWorking.Execute(
        QStringLiteral("INSERT INTO LocationMaster (LocNum, LocDesc, LocDatabaseName, DateUpdated) "
                       "VALUES (?, ?, ?, ?)"),
        {location.locNum, location.desc, location.databaseName, QDateTime::currentDateTime()});
    return AddOutcome::Added;
}

void editLocation(const Location& location) {
    FS_SUB("editLocation");
    // If the number is listed more than once, only the row with the lowest rowid changes, unlike
    // deleteLocation, which removes them all. For a number that is not listed the subquery gives
    // Null, which matches no row, so nothing is changed.
    database::dbWorking.Execute(
        QStringLiteral("UPDATE LocationMaster SET LocDesc = ?, LocDatabaseName = ?, DateUpdated = ? "
                       "WHERE rowid = (SELECT min(rowid) FROM LocationMaster WHERE LocNum = ?)"),
        {location.desc, location.databaseName, QDateTime::currentDateTime(), location.locNum});
}

void deleteLocation(int locNum) {
    FS_SUB("deleteLocation");
    database::dbWorking.Execute(QStringLiteral("DELETE * FROM LocationMaster WHERE LocNum = ?"), {locNum});
}

bool isWorkingDatabase(const QString& path) {
    return samePath(path, base::databasePath);
}

// The checks run from the name to the file to its contents and the first failure is returned, so a
// wrongly named path is WrongName whether or not the file exists. The database is opened only to
// look for the table and closed again before the answer.
LinkCheck checkLinkedDatabase(const QString& path) {
    FS_FUNC_ARGS("checkLinkedDatabase", path);
    if (QFileInfo(path).fileName().compare(base::programFamilyName + QStringLiteral(".mdb"),
                                           Qt::CaseInsensitive) != 0)
        return LinkCheck::WrongName;
    if (!QFileInfo(path).isFile()) return LinkCheck::CannotOpen;
    try {
        platform::dao::Database db = database::dbWorkspace.OpenDatabase(path);
        const bool hasTable = database::findTbl(db, locationTable);
        db.Close();
        return hasTable ? LinkCheck::Fine : LinkCheck::MissingTable;
    } catch (const platform::dao::DaoError&) {
        return LinkCheck::CannotOpen;
    }
}

void propagateLocations() {
    FS_SUB("propagateLocations");
    // The list is complete before the first row is handled, so rows deleted on the way do not
    // disturb the loop.
    for (const LinkedRow& row : linkedRows())
        propagate(row);
}

} // namespace datafiles
