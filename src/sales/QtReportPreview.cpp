/*
 * Shows one report as pages under a strip of controls, and prints it. The view, the orientation
 * and the print dialog all work on a single QPrinter, and preview and paper are both drawn by
 * paintReport, so they follow the same page layout. setDocument stores the report and refreshes
 * the view, which asks for its pages through paintRequested. ToolButtonBox draws its own frame and
 * passes mouse events on as signals, leaving it to its owner to call setPressed.
 */
#include "sales/QtReportPreview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

namespace {

// The picture of the page-setup button: a sheet with a folded corner.
QPixmap pageSetupPicture() {
    QPixmap pm(24, 12);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The outline cuts the corner between (14, 1) and (17, 4); the two lines after it draw the
    // fold.
    p.drawPolygon(QPolygon({{8, 1}, {14, 1}, {17, 4}, {17, 11}, {8, 11}}));
    p.drawLine(14, 1, 14, 4);
    p.drawLine(14, 4, 17, 4);
    return pm;
}

constexpr int stripHeight = 20;

} // namespace

ToolButtonBox::ToolButtonBox(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setPixmap(pageSetupPicture());
    setToolTip(QStringLiteral("Page Setup"));
}

void ToolButtonBox::setPressed(bool pressed) {
    down = pressed;
    update();
}

void ToolButtonBox::paintEvent(QPaintEvent* e) {
    // The label paints first, so that the frame lies over its picture and background.
    QLabel::paintEvent(e);
    QPainter p(this);
    const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // Light edges at the top and left look raised; swapping the two colours makes the button look
    // sunk.
    p.setPen(down ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(down ? light : dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// The base class is not called, so the event stays accepted: the press does not go on to the
// strip, and the moves and release that follow come to this box.
void ToolButtonBox::mousePressEvent(QMouseEvent* e) {
    emit mouseDown(e->button(), e->position());
}
void ToolButtonBox::mouseMoveEvent(QMouseEvent* e) {
    // A move has no single button of its own in Qt; the buttons held down are in buttons().
    emit mouseMove(e->buttons(), e->position());
}
void ToolButtonBox::mouseReleaseEvent(QMouseEvent* e) {
    emit mouseUp(e->button(), e->position());
}
// Qt sends this event in place of the second press, so a left double click emits mouseDown,
// mouseUp, doubleClicked and mouseUp.
void ToolButtonBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit doubleClicked();
}

// Returns a reference to a function-local static, so assigning to it replaces the dialog for all
// previews in the process.
std::function<bool(QPrinter&, QWidget*)>& ReportPreview::pageSetupDialog() {
    static std::function<bool(QPrinter&, QWidget*)> dialog = [](QPrinter& printer, QWidget* parent) {
        QPageSetupDialog d(&printer, parent);
        return d.exec() == QDialog::Accepted;
    };
    return dialog;
}

std::function<bool(QPrinter&, QWidget*)>& ReportPreview::printDialog() {
    static std::function<bool(QPrinter&, QWidget*)> dialog = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog d(&printer, parent);
        return d.exec() == QDialog::Accepted;
    };
    return dialog;
}

ReportPreview::ReportPreview(QWidget* parent)
    : QWidget(parent), printerDevice(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("vsPrnReport"));
    printerDevice->setPageSize(QPageSize(QPageSize::A4));
    // 18 points are a quarter of an inch.
    printerDevice->setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("previewStrip"));
    // The extra 4 pixels are the layout's margins of 2 above and 2 below, which leaves the
    // controls the full 20.
    strip->setFixedHeight(stripHeight + 4);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 2, 4, 2);
    pages = new QLabel(strip);
    pages->setObjectName(QStringLiteral("lblPages"));
    pages->setFixedWidth(110);
    zoom = new QComboBox(strip);
    zoom->setObjectName(QStringLiteral("cboZoom"));
    zoom->addItems({QStringLiteral("Whole page"), QStringLiteral("Page width"), QStringLiteral("50%"),
                    QStringLiteral("100%"), QStringLiteral("150%")});
    zoom->setFixedWidth(90);
    printButton = new QPushButton(QStringLiteral("Print"), strip);
    printButton->setObjectName(QStringLiteral("btnPrint"));
    // Tool button 0 stands on the strip after the zoom list, 30 pixels wide and as high as the list.
    picBtn = new ToolButtonBox(strip);
    picBtn->setObjectName(QStringLiteral("picBtn(0)"));
    picBtn->setFixedWidth(30);
    stripLayout->addWidget(pages);
    stripLayout->addWidget(zoom);
    stripLayout->addSpacing(8);
    stripLayout->addWidget(picBtn);
    stripLayout->addStretch();
    stripLayout->addWidget(printButton);

    view = new QPrintPreviewWidget(printerDevice.get(), this);
    view->setObjectName(QStringLiteral("previewPages"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(view, 1);

    // Without a document nothing is painted, so the request is harmless while the preview is
    // empty.
    connect(view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (doc) paintReport(*doc, *printer);
    });
    connect(view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::showPageCount);
    // Connected after the list is filled, so the change to the first entry does not call it. The
    // code depends on the order of the entries: 0 and 1 fit the page, and the rest index the
    // factors from 2, so "100%", entry 3, takes factor 1, which is 1.0.
    connect(zoom, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i == 0)
            view->fitInView();
        else if (i == 1)
            view->fitToWidth();
        else
            view->setZoomFactor(QList<double>{0.5, 1.0, 1.5}[i - 2]);
    });
    connect(printButton, &QPushButton::clicked, this, &ReportPreview::print);
    showPageCount();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::orientation() const {
    return printerDevice->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

void ReportPreview::setOrientation(int orientation) {
    // Values other than 1 give portrait.
    printerDevice->setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QPageLayout ReportPreview::pageLayout() const {
    return printerDevice->pageLayout();
}

// The report and its orientation are set before updatePreview, because the repaint reads both.
// Passing nullopt leaves the printer's orientation as it was.
void ReportPreview::setDocument(std::optional<ReportLayout> layout) {
    doc = std::move(layout);
    if (doc) setOrientation(doc->landscape ? 1 : 0);
    view->updatePreview();
    showPageCount();
}

int ReportPreview::pageCount() const {
    return doc ? doc->pageCount() : 0;
}

void ReportPreview::showPageCount() {
    pages->setText(doc ? QString::number(doc->pageCount()) +
                             (doc->pageCount() == 1 ? QStringLiteral(" page") : QStringLiteral(" pages"))
                       : QStringLiteral("No report"));
}

// Without a report the dialog does not open, and cancelling it paints nothing. The dialog gets the
// preview's own printer, so settings changed there remain for later use.
void ReportPreview::print() {
    if (!doc) return;
    if (printDialog()(*printerDevice, this)) paintReport(*doc, *printerDevice);
}

} // namespace sales
