#include "sales/gui/ReportLayout.h"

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
constexpr double cellPadding = 40; // twips each side of a cell's text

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
    return v.toString();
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

ReportLayout layoutTable(const ReportTable& table, const QPageLayout& page, const QString& title, bool scaleToFit) {
    ReportLayout l;
    l.landscape = page.orientation() == QPageLayout::Landscape;
    const QRectF printable = page.paintRect(QPageLayout::Point);
    l.pageWidth = printable.width() * twipsPerPoint;
    l.pageHeight = printable.height() * twipsPerPoint;
    l.title = title;
    const QFontMetricsF body(reportFont(10)), bold(reportFont(10, true)), small(reportFont(8));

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
        if (type == platform::dao::dbMemo) {
            col.wraps = true;
            col.width = memoWidth;
        } else {
            double w = bold.horizontalAdvance(col.heading);
            for (const QStringList& texts : l.cells)
                w = std::max(w, body.horizontalAdvance(texts[c]));
            col.width = w * widthFactor;
        }
        l.columns << col;
    }
    const double total = l.tableWidth();
    if (scaleToFit && total > l.pageWidth)
        for (ReportLayout::Column& col : l.columns)
            col.width *= landscapeShare * l.pageWidth / total;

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
        l.rowHeights << h;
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

ReportLayout layoutReport(const ReportTable& table, const QPageLayout& page, const QString& title) {
    if (page.orientation() == QPageLayout::Landscape) return layoutTable(table, page, title, true);
    ReportLayout portrait = layoutTable(table, page, title, false);
    if (portrait.tableWidth() <= portrait.pageWidth) return portrait;
    QPageLayout landscape = page;
    landscape.setOrientation(QPageLayout::Landscape);
    return layoutTable(table, landscape, title, true);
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
