#pragma once

#include "copydata/CopyRules.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The copy form's target grid: one row per register the current source may copy to, with the columns
// "ECR", "Type" and "Select". A marked row reads "Yes" in its Select column and is drawn bold. Grid rows
// count the heading as row 0, so grid row r is model row r - 1.
namespace copydata {

class TargetGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    static constexpr int selectColumn = 2;

    // The rows of a re-query; a register with RegisterTicked set comes marked.
    void setRows(const QList<TargetRow>& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int Rows() const { return int(rows.size()) + 1; } // with the heading
    // 0 marks, 1 unmarks, 2 toggles grid row r; rows outside 1 .. Rows() - 1 are skipped.
    void setRowSelect(int r, int s);
    [[nodiscard]] bool isMarked(int r) const;
    QStringList markedRegisters() const; // in grid order

private:
    struct Row {
        TargetRow target;
        bool marked = false;
    };
    QList<Row> rows;
};

} // namespace copydata
