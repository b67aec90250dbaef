/*
 * Shows a CommsResultWindow model in a fixed-size, non-modal window. Content is copied from the
 * model on its signals and not edited here. Closing goes through the model as well: Ok calls
 * model.unload(), and the model's unloaded signal runs Unload on the window.
 */
#include "link/frmCommsResult.h"

#include "link/CommsResult.h"
#include "platform/gui/FormFit.h"
#include "platform/gui/WindowPlace.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace comms {

namespace {
// 1440 twips to the inch at 96 pixels to the inch; the width 11580 becomes 772 pixels and the
// height 5295 becomes 353.
constexpr int kTwipsPerPixel = 15;
}

frmCommsResult::frmCommsResult(CommsResultWindow& m, QWidget* parent)
    : platform::FormDialog(parent), model(m), headings(new QLabel(this)), results(new QPlainTextEdit(this)),
      note(new QLabel(this)), close(new QPushButton(QStringLiteral("&Ok"), this)) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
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
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    close->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headings);
    layout->addWidget(results, 1);
    layout->addWidget(note);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // Enter presses Ok; the window has no cancel button, so Esc presses nothing (and no longer hides
    // the window with its model left loaded, as Qt's own Esc did).
    setDefaultButton(close);

    connect(close, &QPushButton::clicked, this, [this] { model.unload(); });
    connect(&model, &CommsResultWindow::changed, this, &frmCommsResult::refresh);
    // Refreshed before it is shown, so no old rows appear. It is placed only while hidden, so a
    // window the user has moved stays where it is.
    connect(&model, &CommsResultWindow::showRequested, this, [this] {
        refresh();
        if (!isVisible()) place();
        show();
        raise();
    });
    connect(&model, &CommsResultWindow::unloaded, this, &frmCommsResult::Unload);
    // Picks up what the model already held before the signals were connected.
    refresh();
}

frmCommsResult::~frmCommsResult() = default;

frmCommsResult* frmCommsResult::install(QWidget* mainWindow) {
    // The main window as parent owns the new window and deletes it with itself.
    return new frmCommsResult(CommsResultWindow::instance(), mainWindow);
}

void frmCommsResult::refresh() {
    setWindowTitle(model.caption());
    headings->setText(model.headings());
    note->setText(model.note());
    note->setVisible(!model.note().isEmpty());
    QString text = model.text();
    // The text box returns its lines with a bare line feed, so with CR LF left in, the comparison
    // below would find a difference every time. One final line end is dropped, as it would show as
    // an empty last row.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    // Setting the text moves the scroll position, so a change of caption or note alone leaves the
    // reader's place. New text scrolls to the end, where the latest row stands.
    if (results->toPlainText() != text) {
        results->setPlainText(text);
        results->verticalScrollBar()->setValue(results->verticalScrollBar()->maximum());
    }
}

void frmCommsResult::place() {
    platform::placeWindow(this, platform::Placement::QuarterInOnScreen);
}

// Cancel stays as it came, so the close goes ahead, and the model is unloaded whatever the reason
// for closing.
void frmCommsResult::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    model.unload();
}

} // namespace comms
