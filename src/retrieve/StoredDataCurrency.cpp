/*
 * Shows how old the stored data of each register is, as a read-only table. readStoredDataCurrency
 * runs one query over RegisterParameters and turns each row into four texts, which StoredDataModel
 * then serves to a Qt view. Both time columns use MIN, so a register with several rows shows its
 * oldest update. The model works on the list it was given and does not query the database itself.
 */
#include "retrieve/StoredDataCurrency.h"

#include "base/DateText.h"
#include "base/FailSafe.h"
#include "base/TlMiscNullSafe.h"

#include <QDateTime>

namespace retrieve {

namespace {

// Each time column is a subquery of its own, so a register with many RAM image rows and a
// configuration row still gives one row, not one per pair of rows.
const QString currencySql = QStringLiteral(
    "SELECT r.RegisterNumber AS RegisterNumber, r.RegisterName AS Name, "
    "(SELECT MIN(a.DateUpdated) FROM AllRam a WHERE a.RegisterNumber = r.RegisterNumber) AS RamDate, "
    "(SELECT MIN(t.DateUpdated) FROM tblTcpConfig t WHERE t.RegisterNumber = r.RegisterNumber) AS TcpDate "
    "FROM RegisterParameters r ORDER BY r.RegisterNumber");

// MIN over no rows is NULL in SQL, so a register without a RAM image or TCP configuration arrives
// here with a null value.
QString textOf(const QVariant& v) {
    return base::NullSafeStr(v).toString();
}

const QStringList& headings() {
    // The number of headings is also the model's column count, so a new heading needs a matching
    // case in data().
    static const QStringList h{QStringLiteral("Register Number"), QStringLiteral("Register Name"),
                               QStringLiteral("Ram Image Updated"), QStringLiteral("TCP/IP Config Updated")};
    return h;
}

} // namespace

// Tries the form with a blank between date and time first, then the ISO form with a "T". Text that
// fits neither, an empty one included, comes back unchanged, so an unusual value is still shown.
QString generalDateTime(const QString& stored) {
    QDateTime when = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid()) when = QDateTime::fromString(stored, Qt::ISODate);
    if (!when.isValid()) return stored;
    return base::dateTimeText(when);
}

QList<StoredDataRow> readStoredDataCurrency(platform::dao::Database& db) {
    FS_FUNC("readStoredDataCurrency");
    QList<StoredDataRow> rows;
    platform::dao::Recordset rs = db.OpenRecordset(currencySql);
    while (!rs.eof()) {
        rows.append({textOf(rs.value(QStringLiteral("RegisterNumber"))),
                     textOf(rs.value(QStringLiteral("Name"))),
                     generalDateTime(textOf(rs.value(QStringLiteral("RamDate")))),
                     generalDateTime(textOf(rs.value(QStringLiteral("TcpDate"))))});
        rs.MoveNext();
    }
    rs.Close();
    return rows;
}

// Takes over the list by moving it, so the texts are a snapshot from the time of the query.
StoredDataModel::StoredDataModel(QList<StoredDataRow> r, QObject* parent)
    : QAbstractTableModel(parent), rows(std::move(r)) {}

// A valid parent is a cell, and cells of a table have no children; Qt expects 0 for them here and
// in columnCount.
int StoredDataModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows.size());
}

int StoredDataModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headings().size());
}

QVariant StoredDataModel::data(const QModelIndex& index, int role) const {
    // Other roles get an empty value, which leaves fonts, colours and alignment to the view.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows.size()) return {};
    const StoredDataRow& r = rows[index.row()];
    // The column numbers follow the order of headings().
    switch (index.column()) {
    case 0:
        return r.registerNumber;
    case 1:
        return r.name;
    case 2:
        return r.ramDate;
    case 3:
        return r.tcpDate;
    default:
        return {};
    }
}

QVariant StoredDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The base class answers the rest; for the vertical header it numbers the rows from 1.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= headings().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headings()[section];
}

} // namespace retrieve
