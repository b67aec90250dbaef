#pragma once

#include "sales/ReportData.h"

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// The table renderer's two steps: a layout of a report table on pages of a page layout (lengths in
// twips, 1440 to the inch, within the printable area), and the painting of a layout on any paged
// device: a printer, the preview, a PDF.
namespace sales {

struct ReportLayout {
    static constexpr double cellPadding = 40; // twips each side of a cell's text
    struct Column {
        QString heading;
        double width = 0;
        bool rightAligned = false;
        bool wraps = false; // a Memo column: 2.5 inches, its text wrapped
        // The width its text may take, inside the cell's margins.
        double room() const { return width - 2 * cellPadding; }
    };
    bool landscape = false;
    double pageWidth = 0, pageHeight = 0; // the printable area
    QString title;
    QList<Column> columns;
    QList<QStringList> cells; // the text of every cell as printed, row by row
    QList<double> rowHeights;
    double headerHeight = 0;
    double titleHeight = 0;   // the line of the title and the page number, above the body
    QList<int> pageFirstRows; // the first row of every page
    int pageCount() const { return int(pageFirstRows.size()); }
    double tableWidth() const;
};

// "Arial" at the document's sizes (10 for the table, 8 for the page texts), in twips.
QFont reportFont(int points, bool bold = false);

// The layout of the table on pages of `page` in its orientation: every column as wide as its widest
// text (heading included) x 1.4 in the table's font, Memo columns 2.5 inches, Currency "0.00", a
// time as the user's date and time, a null cell empty. With scaleToFit a table wider than the page
// is brought to 95 per cent of the printable width by its text columns, the widest first, while the
// figures keep their width; a text cut short ends with an ellipsis. A row taller than maxRowHeight
// (twips; 0 or less for no limit) is cut to it.
ReportLayout layoutTable(const ReportTable& table, const QPageLayout& page, const QString& title,
                         bool scaleToFit, double maxRowHeight = 0);

// The renderer's choice: the orientation of `page`; from portrait, one rebuild in landscape when the
// table is too wide; in landscape the columns scaled to fit.
ReportLayout layoutReport(const ReportTable& table, const QPageLayout& page, const QString& title,
                          double maxRowHeight = 0);

// Paints every page: the title left and "Page p of n" right on the line above the body, the header
// row bold on yellow at the top of every page, then the rows. The device takes the layout's
// orientation; it starts a new page between pages.
void paintReport(const ReportLayout& layout, QPagedPaintDevice& device);

} // namespace sales
