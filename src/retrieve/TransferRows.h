#pragma once

#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The rows one transfer adds: one prepared INSERT on the run's connection, opened by the retrieval
// procedure before the receive and closed after it, used by the record handler for every record.
namespace retrieve {

// The error number and text of the last row the database refused in a record handler.
inline int32_t dbWriteErrNumber = 0;
inline QString dbWriteErrText;

inline constexpr int32_t errDatabaseUpdateFailed = 50; // lastLinkError: "Database Update Failed"

class TransferRows {
public:
    TransferRows(dao::Database& db, const QString& table, const QStringList& columns);
    ~TransferRows();
    TransferRows(const TransferRows&) = delete;
    TransferRows& operator=(const TransferRows&) = delete;

    // The transfer's writer, or none outside a retrieval.
    static TransferRows* active();

    // Adds one row, values in the order of the columns. False when the database refused it: the
    // error is kept in dbWriteErrNumber and dbWriteErrText and lastLinkError becomes 50.
    [[nodiscard]] bool add(const dao::Params& values);
    int columnCount() const { return int(columns.size()); }

private:
    QStringList columns;
    dao::Statement insert;
    TransferRows* previous;
};

// Adds a row through the transfer's writer; a handler without one refuses the row as the database would.
[[nodiscard]] bool addTransferRow(const dao::Params& values);

} // namespace retrieve
