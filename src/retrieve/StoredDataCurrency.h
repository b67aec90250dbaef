#pragma once

#include "platform/dao/Dao.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// When each register's RAM image and TCP/IP configuration were last retrieved: the rows of the
// retrieved-data view, read once from the working database.
namespace retrieve {

struct StoredDataRow {
    QString registerNumber;
    QString name;    // empty when the register has none
    QString ramDate; // empty when its RAM image was never retrieved
    QString tcpDate; // empty when it has no TCP/IP configuration
};

// One row per register, in register number order.
QList<StoredDataRow> readStoredDataCurrency(platform::dao::Database& db);

// A stored retrieval time in the system's general date and time form; a text that is no time as it is.
QString generalDateTime(const QString& stored);

class StoredDataModel : public QAbstractTableModel {
public:
    explicit StoredDataModel(QList<StoredDataRow> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<StoredDataRow> rows;
};

} // namespace retrieve
