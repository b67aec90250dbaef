#pragma once

#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The rows one transfer adds: one prepared INSERT on the run's connection, opened by the retrieval
// procedure before the receive and closed after it, used by the record handler for every record.
namespace retrieve {

// The error number and text of the last row the database refused in a record handler.
inline int32_t dbWriteErrNumber = 0;
inline QString dbWriteErrText;

inline constexpr int32_t errDatabaseUpdateFailed = 50; // lastLinkError: "Database Update Failed"

// Keeps the error of a write the database refused and makes lastLinkError 50; false, for the caller
// to return.
[[nodiscard]] bool databaseRefused(int32_t number, const QString& text);

class TransferRows {
public:
    // With key columns, rows can also be merged into a row the transfer added before (mergeRow).
    TransferRows(platform::dao::Database& db, const QString& table, const QStringList& columns,
                 const QStringList& keyColumns = {});
    ~TransferRows();
    TransferRows(const TransferRows&) = delete;
    TransferRows& operator=(const TransferRows&) = delete;

    // The transfer's writer, or none outside a retrieval.
    static TransferRows* active();

    // Adds one row, values in the order of the columns. False when the database refused it: the
    // error is kept in dbWriteErrNumber and dbWriteErrText and lastLinkError becomes 50.
    [[nodiscard]] bool add(const platform::dao::Params& values);
    // Sets the columns that are not Null in `values` on the row with the same key values; adds the
    // row when there is none. False as for add.
    [[nodiscard]] bool mergeRow(const platform::dao::Params& values);
    // Adds a row of the named columns only, so that the others keep the table's defaults.
    [[nodiscard]] bool addColumns(const QStringList& names, const platform::dao::Params& values);
    int columnCount() const { return int(columns.size()); }

    // A row built from several records of a byte-wise file (`item`: the key, text or line it holds),
    // kept open across packets until the record that completes it writes it. Opening another row
    // drops one left incomplete.
    void openRow(int32_t item, const platform::dao::Params& values);
    platform::dao::Params* openRowOf(int32_t item); // none when no row of that item is open
    [[nodiscard]] bool writeOpenRow(); // adds the open row (merges it, with key columns) and closes it

private:
    [[nodiscard]] bool run(platform::dao::Statement& statement, const platform::dao::Params& values,
                           int* changed = nullptr);

    platform::dao::Database db;
    QString table;
    QStringList columns;
    QList<int> keyPositions;
    platform::dao::Statement insert;
    std::optional<platform::dao::Statement> update;
    std::optional<std::pair<int32_t, platform::dao::Params>> open;
    TransferRows* previous;
};

// Adds a row through the transfer's writer; a handler without one refuses the row as the database would.
[[nodiscard]] bool addTransferRow(const platform::dao::Params& values);
[[nodiscard]] bool addTransferRowOf(const QStringList& names, const platform::dao::Params& values);

// The open row of the transfer (see TransferRows::openRow); without a writer nothing opens and the
// write is refused.
[[nodiscard]] bool openTransferRow(int32_t item, const platform::dao::Params& values);
platform::dao::Params* openTransferRowOf(int32_t item);
[[nodiscard]] bool writeOpenTransferRow();

} // namespace retrieve
