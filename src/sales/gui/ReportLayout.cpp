#include "sales/gui/ReportLayout.h"

#include "base/DateText.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace sales {

namespace {

constexpr double twipsPerPoint = 20;
constexpr double widthFactor = 1.4;
constexpr double memoWidth = 2.5 * 1440;
constexpr double landscapeShare = 0.95;
constexpr double cellPadding = ReportLayout::cellPadding;

bool isNumeric(platform::dao::DataType t) {
    switch (t) {
    case platform::dao::dbByte:
    case platform::dao::dbInteger:
    case platform::dao::dbLong:
    case platform::dao::dbCurrency:
    case platform::dao::dbSingle:
    case platform::dao::dbDouble:
    case platform::dao::dbDate:
        return true;
    default:
        return false;
    }
}

QString cellText(const QVariant& v, platform::dao::DataType type) {
    if (v.isNull() || !v.isValid()) return {};
    if (type == platform::dao::dbCurrency) return QString::number(v.toDouble(), 'f', 2);
    // The variant's own text of a time is its ISO form, which no user reads dates in.
    if (v.typeId() == QMetaType::QDateTime) return base::dateTimeText(v.toDateTime());
    return v.toString();
}

// Narrows the widest of `widths` to one cap, so that together they take `room`.
void capWidest(QList<double*> widths, double room) {
    std::sort(widths.begin(), widths.end(), [](const double* a, const double* b) { return *a < *b; });
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const double cap = room / double(widths.size() - i);
        if (*widths[i] > cap) {
            for (qsizetype j = i; j < widths.size(); ++j)
                *widths[j] = cap;
            return;
        }
        room -= *widths[i];
    }
}

void scaleEveryColumn(ReportLayout& l, double room) {
    const double factor = room / l.tableWidth();
    for (ReportLayout::Column& col : l.columns)
        col.width *= factor;
}

// Brings a table wider than the page to 95 per cent of its printable width. Scaling every column
// alike left a figure wider than its cell, which printed over its neighbour ("1234.56" as "l234.56"):
// the figure columns keep their width and the text columns give way, the widest first, down to
// `narrowestText` (an ellipsis inside the margins; narrower, a cell would print nothing). Only where
// the figures leave no such room are all columns scaled with the rest (their cut cells end with an
// ellipsis).
void fitToPage(ReportLayout& l, const QList<bool>& figures, double narrowestText) {
    const double room = landscapeShare * l.pageWidth;
    double needed = 0;
    QList<double*> texts;
    for (int c = 0; c < l.columns.size(); ++c) {
        double& width = l.columns[c].width;
        if (figures[c]) {
            needed += width;
        } else {
            needed += std::min(width, narrowestText);
            texts << &width;
        }
    }
    if (texts.isEmpty() || needed > room) {
        scaleEveryColumn(l, room);
        return;
    }
    double figureWidth = l.tableWidth();
    for (const double* width : texts)
        figureWidth -= *width;
    capWidest(texts, room - figureWidth);
}

// Cuts every text that is wider than its cell's room, ending it with an ellipsis; a wrapped cell
// takes more lines instead. `widest` is each column's widest text, heading included.
void elideToRoom(ReportLayout& l, const QList<double>& widest, const QFontMetricsF& body,
                 const QFontMetricsF& bold) {
    for (int c = 0; c < l.columns.size(); ++c) {
        ReportLayout::Column& col = l.columns[c];
        if (widest[c] <= col.room()) continue;
        col.heading = bold.elidedText(col.heading, Qt::ElideRight, col.room());
        if (col.wraps) continue;
        for (QStringList& texts : l.cells)
            if (body.horizontalAdvance(texts[c]) > col.room())
                texts[c] = body.elidedText(texts[c], Qt::ElideRight, col.room());
    }
}

} // namespace

QFont reportFont(int points, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(int(points * twipsPerPoint)); // one pixel is one twip
    f.setBold(bold);
    return f;
}

double ReportLayout::tableWidth() const {
    double w = 0;
    for (const Column& c : columns)
        w += c.width;
    return w;
}

ReportLayout layoutTable(const ReportTable& table, const QPageLayout& page, const QString& title,
                         bool scaleToFit, double maxRowHeight) {
    ReportLayout l;
    l.landscape = page.orientation() == QPageLayout::Landscape;
    const QRectF printable = page.paintRect(QPageLayout::Point);
    l.pageWidth = printable.width() * twipsPerPoint;
    l.pageHeight = printable.height() * twipsPerPoint;
    l.title = title;
    const QFontMetricsF body(reportFont(10)), bold(reportFont(10, true)), small(reportFont(8));
    QList<bool> figures;  // the columns that keep their width while the text columns give way
    QList<double> widest; // the widest text of each column, heading included

    for (const QList<QVariant>& row : table.rows) {
        QStringList texts;
        for (int c = 0; c < table.headings.size(); ++c)
            texts << cellText(row.value(c), table.types.value(c, platform::dao::dbText));
        l.cells << texts;
    }
    for (int c = 0; c < table.headings.size(); ++c) {
        ReportLayout::Column col;
        col.heading = table.headings[c];
        const platform::dao::DataType type = table.types.value(c, platform::dao::dbText);
        const ReportTable::Align align = table.aligns.value(c, ReportTable::Align::ByType);
        col.rightAligned = align == ReportTable::Align::Right ||
                           (align == ReportTable::Align::ByType && (isNumeric(type) || c == 0));
        // The width comes from the texts and the field name in the table's font; the heading is
        // drawn bold, so the room inside the margins is checked against the text as drawn.
        double drawn = bold.horizontalAdvance(col.heading);
        if (type == platform::dao::dbMemo) {
            col.wraps = true;
            col.width = memoWidth;
        } else {
            double w = body.horizontalAdvance(col.heading);
            for (const QStringList& texts : l.cells) {
                const double text = body.horizontalAdvance(texts[c]);
                w = std::max(w, text);
                drawn = std::max(drawn, text);
            }
            // x 1.4 alone left a text narrower than 200 twips less room than itself inside the
            // cell's margins.
            col.width = std::max(w * widthFactor, drawn + 2 * cellPadding);
        }
        // Numbers, amounts, dates and the right-aligned columns (the first holds the code) are figures.
        figures << (col.rightAligned || isNumeric(type));
        widest << drawn;
        l.columns << col;
    }
    const QString ellipsis(u'\u2026');
    const double narrowestText =
        2 * cellPadding + std::max(body.horizontalAdvance(ellipsis), bold.horizontalAdvance(ellipsis));
    if (scaleToFit && l.tableWidth() > l.pageWidth) fitToPage(l, figures, narrowestText);
    elideToRoom(l, widest, body, bold);

    l.headerHeight = 1.1 * bold.height();
    l.titleHeight = 1.5 * small.height();
    for (const QStringList& texts : l.cells) {
        double h = l.headerHeight;
        for (int c = 0; c < l.columns.size(); ++c)
            if (l.columns[c].wraps)
                h = std::max(h, body.boundingRect(QRectF(0, 0, l.columns[c].width - 2 * cellPadding, 1e9),
                                                  Qt::TextWordWrap, texts[c])
                                        .height() +
                                    0.1 * body.height());
        l.rowHeights << (maxRowHeight > 0 ? std::min(h, maxRowHeight) : h);
    }
    // Pages: the title line, the header row, then as many rows as fit (one at least).
    const double bodyRoom = l.pageHeight - l.titleHeight - l.headerHeight;
    l.pageFirstRows << 0;
    double used = 0;
    for (int r = 0; r < l.rowHeights.size(); ++r) {
        if (used > 0 && used + l.rowHeights[r] > bodyRoom) {
            l.pageFirstRows << r;
            used = 0;
        }
        used += l.rowHeights[r];
    }
    return l;
}

ReportLayout layoutReport(const ReportTable& table, const QPageLayout& page, const QString& title,
                          double maxRowHeight) {
    if (page.orientation() == QPageLayout::Landscape)
        return layoutTable(table, page, title, true, maxRowHeight);
    ReportLayout portrait = layoutTable(table, page, title, false, maxRowHeight);
    if (portrait.tableWidth() <= portrait.pageWidth) return portrait;
    QPageLayout landscape = page;
    landscape.setOrientation(QPageLayout::Landscape);
    return layoutTable(table, landscape, title, true, maxRowHeight);
}

namespace {

void paintRow(QPainter& p, const ReportLayout& l, const QStringList& texts, double y, double height,
              bool header) {
    double x = 0;
    p.setFont(reportFont(10, header));
    for (int c = 0; c < l.columns.size(); ++c) {
        const ReportLayout::Column& col = l.columns[c];
        const QRectF cell(x, y, col.width, height);
        if (header) p.fillRect(cell, QColor(255, 255, 0));
        p.setPen(QColor(128, 128, 128));
        p.drawRect(cell);
        p.setPen(Qt::black);
        const int align = (col.rightAligned ? Qt::AlignRight : Qt::AlignLeft) |
                          (col.wraps && !header ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter);
        p.drawText(cell.adjusted(cellPadding, 0, -cellPadding, 0), align, texts.value(c));
        x += col.width;
    }
}

} // namespace

void paintReport(const ReportLayout& l, QPagedPaintDevice& device) {
    QPageLayout page = device.pageLayout();
    page.setOrientation(l.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageLayout(page);
    QPainter p(&device);
    p.scale(device.logicalDpiX() / 1440.0, device.logicalDpiY() / 1440.0);
    QStringList headings;
    for (const ReportLayout::Column& col : l.columns)
        headings << col.heading;
    for (int page = 0; page < l.pageCount(); ++page) {
        if (page > 0) device.newPage();
        p.setFont(reportFont(8));
        const QRectF line(0, 0, l.pageWidth, l.titleHeight);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, l.title);
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Page ") + QString::number(page + 1) + QStringLiteral(" of ") +
                       QString::number(l.pageCount()));
        double y = l.titleHeight;
        paintRow(p, l, headings, y, l.headerHeight, true);
        y += l.headerHeight;
        const int last = page + 1 < l.pageCount() ? l.pageFirstRows[page + 1] : int(l.cells.size());
        for (int r = l.pageFirstRows[page]; r < last; ++r) {
            paintRow(p, l, l.cells[r], y, l.rowHeights[r], false);
            y += l.rowHeights[r];
        }
    }
}

} // namespace sales
