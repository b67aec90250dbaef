#pragma once

#include "platform/grid/RecordGridModel.h"

#include <QElapsedTimer>
#include <QTableView>

#include <functional>

// The data grid of the editor forms, bound to a RecordGridModel, in the terms the forms use: grid rows
// count from 0, row 0 being the heading row, so grid row r is model row r - 1 and the grid has more than
// one row exactly when the list holds a record. This class is the one place where the two numberings
// meet.
//
// Behaviour of the bound grid: whole-row selection, no cell editing, a vertical scroll bar only, the last
// column stretched; a click on a heading sorts by that column (ascending, a second click reverses) with
// BeforeSort/AfterSort around it; typing while the grid has the focus searches the current column from
// the current row for what was typed, forgetting it after 8 seconds without a key (the clock can be
// injected). The forms set the handlers they have (SelChange, BeforeSort, AfterSort, DblClick).
namespace platform {

// Rows one line of the grid's font high, as the forms' grids are laid out (the style's rows are roomier,
// and a grid sized for a number of rows would not fit its form).
void fitRowsToFont(QTableView* grid);

class FlexGrid : public QTableView {
public:
    static constexpr qint64 kSearchResetMs = 8000;

    explicit FlexGrid(QWidget* parent = nullptr);

    void setRecordModel(RecordGridModel* model); // the grid does not own it
    RecordGridModel* recordModel() const { return records; }

    int Rows() const;     // the heading row and the data rows
    int Row() const;      // the current grid row; 0 when no data row is current
    void setRow(int row); // makes a data row current, whole row selected (SelChange runs when it changes)
    int Col() const;
    QString TextMatrix(int row, int col) const; // row 0 reads the heading
    void setTextMatrix(int row, int col, const QString& text);
    void AddItem(const QStringList& cells);
    void ShowCell(int row, int col);
    // First grid row from startRow whose cell in col equals text; -1 when there is none.
    int FindRow(const QString& text, int startRow, int col) const;
    int MouseRow() const { return mouseRow; } // under the last double-click; -1 below the last row

    void setRedraw(bool on);        // off: no drawing; on: drawn again once (buffered)
    void setHighLight(bool always); // the selected row highlighted always, or never
    bool highLight() const { return highlighted; }
    void setColumnWidths(const QList<int>& pixels); // none narrower than its heading
    // Every column but the stretched last one as wide as its heading and the rows in view.
    void fitColumnsToContents();
    void setSortable(bool on) { sortable = on; } // a click on a heading sorts (on by default)

    void setClock(std::function<qint64()> msNow) { clock = std::move(msNow); }
    QString searchText() const { return typed; }

    std::function<void()> SelChange;
    std::function<void(int col)> BeforeSort;
    std::function<void(int col)> AfterSort;
    std::function<void()> DblClick;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void headingClicked(int col);
    qint64 now() const;

    RecordGridModel* records = nullptr;
    int mouseRow = -1;
    bool highlighted = true;
    bool sortable = true;
    QString typed;
    qint64 lastKey = 0;
    std::function<qint64()> clock;
    QElapsedTimer monotonic;
};

} // namespace platform
