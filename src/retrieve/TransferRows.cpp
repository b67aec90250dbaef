#include "retrieve/TransferRows.h"

#include "link/LinkFlags.h"

namespace retrieve {

namespace {
TransferRows* current = nullptr;

QString insertSql(const QString& table, const QStringList& columns) {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

bool refuse(int32_t number, const QString& text) {
    dbWriteErrNumber = number;
    dbWriteErrText = text;
    comms::lastLinkError = errDatabaseUpdateFailed;
    return false;
}
} // namespace

TransferRows::TransferRows(dao::Database& db, const QString& table, const QStringList& cols)
    : columns(cols), insert(db.Prepare(insertSql(table, cols))), previous(current) {
    current = this;
}

TransferRows::~TransferRows() {
    current = previous;
}

TransferRows* TransferRows::active() {
    return current;
}

bool TransferRows::add(const dao::Params& values) {
    try {
        insert.execute(values);
        return true;
    } catch (const dao::DaoError& e) {
        return refuse(e.number(), e.description());
    }
}

bool addTransferRow(const dao::Params& values) {
    if (!current) return refuse(dao::errc::ObjectInvalid, QStringLiteral("No rows open for this transfer."));
    return current->add(values);
}

} // namespace retrieve
