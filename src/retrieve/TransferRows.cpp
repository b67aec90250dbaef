#include "retrieve/TransferRows.h"

#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"

#include <QElapsedTimer>

namespace retrieve {

namespace {
TransferRows* current = nullptr;

// Names in brackets: some columns are words of the SQL language ("Group").
QString insertSql(const QString& table, const QStringList& columns) {
    QStringList names, marks;
    for (const QString& c : columns) {
        names << u'[' + c + u']';
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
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
    QElapsedTimer clock;
    clock.start();
    try {
        insert.execute(values);
        handlingTime().insertNs += clock.nsecsElapsed();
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
