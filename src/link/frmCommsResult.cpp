#include "link/frmCommsResult.h"

#include "link/CommsResult.h"
#include "platform/gui/FormFit.h"
#include "platform/gui/WindowPlace.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace comms {

namespace {
constexpr int kTwipsPerPixel = 15;
}

frmCommsResult::frmCommsResult(CommsResultWindow& m, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      model(m), headings(new QLabel(this)), results(new QPlainTextEdit(this)), note(new QLabel(this)),
      close(new QPushButton(QStringLiteral("&Ok"), this)) {
    platform::fitOnFirstShow(this);
    setObjectName(QStringLiteral("frmCommsResult"));
    setModal(false);
    setFixedSize(11580 / kTwipsPerPixel, 5295 / kTwipsPerPixel);
    // The headings and the rows in one fixed-pitch font, so the rows' columns stand under the headings.
    const QFont fixed = platform::fixedPitchFont(QStringLiteral("Courier New"), 8.25);
    setFont(fixed);
    headings->setFont(fixed);
    results->setFont(fixed);

    headings->setObjectName(QStringLiteral("lblResultHeadings"));
    results->setObjectName(QStringLiteral("txtCommsResults"));
    results->setReadOnly(true);
    results->setLineWrapMode(QPlainTextEdit::NoWrap);
    results->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The headings start where the text box's first column does.
    headings->setIndent(results->frameWidth() + int(results->document()->documentMargin()));
    note->setObjectName(QStringLiteral("lblCommsResultInfo"));
    note->setAlignment(Qt::AlignCenter);
    close->setObjectName(QStringLiteral("btClose"));
    close->setDefault(true);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    close->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headings);
    layout->addWidget(results, 1);
    layout->addWidget(note);
    layout->addWidget(close, 0, Qt::AlignHCenter);

    connect(close, &QPushButton::clicked, this, [this] { model.unload(); });
    connect(&model, &CommsResultWindow::changed, this, &frmCommsResult::refresh);
    connect(&model, &CommsResultWindow::showRequested, this, [this] {
        refresh();
        if (!isVisible()) place();
        show();
        raise();
    });
    connect(&model, &CommsResultWindow::unloaded, this, &QWidget::hide);
    refresh();
}

frmCommsResult::~frmCommsResult() = default;

frmCommsResult* frmCommsResult::install(QWidget* mainWindow) {
    return new frmCommsResult(CommsResultWindow::instance(), mainWindow);
}

void frmCommsResult::refresh() {
    setWindowTitle(model.caption());
    headings->setText(model.headings());
    note->setText(model.note());
    note->setVisible(!model.note().isEmpty());
    QString text = model.text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (results->toPlainText() != text) {
        results->setPlainText(text);
        results->verticalScrollBar()->setValue(results->verticalScrollBar()->maximum());
    }
}

void frmCommsResult::place() {
    platform::placeWindow(this, platform::Placement::QuarterInOnScreen);
}

void frmCommsResult::closeEvent(QCloseEvent* event) {
    model.unload();
    event->accept();
}

} // namespace comms
