/*
 * Shows a captured run-time error in a modal dialog and hands the user's answer back to the error
 * layer. DialogHost creates the form on first need; showCapturedError fills it from the shared
 * errortrap::layer(), runs it with exec() and returns the action a button handler left in
 * fsDialogAction. The note, the system information text and the busy flag go back through that
 * same layer state. The page list, the stacked pages and printLines share one index, and so do the
 * error list and layer().errors, so these orders must change together. removeErrorDialog has to
 * run while the QApplication still exists, because it may destroy a widget.
 */
#include "errortrap/frmFAILSAFE.h"

#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeLog.h"
#include "errortrap/FailSafeState.h"
#include "errortrap/FailSafeSysInfo.h"
#include "errortrap/FailSafeText.h"
#include "platform/gui/FormFit.h"
#include "platform/gui/WindowPlace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <memory>

namespace {

// Sizes are kept in twips, as the layout was drawn; 15 twips make one pixel on a 96 dpi screen.
constexpr int kTwipsPerPixel = 15;
// In twips like the layout, so 4 pixels: with Print at x 407 and a button 80 wide, Continue is
// moved to 407 - 80 - 4 = 323.
constexpr int kButtonGap = 60; // between neighbouring buttons
// Integer division drops the remainder, so a layout value should be a multiple of 15: 7185 gives
// exactly 479 pixels, while 100 would give 6.
QRect twips(int x, int y, int w, int h) {
    return {x / kTwipsPerPixel, y / kTwipsPerPixel, w / kTwipsPerPixel, h / kTwipsPerPixel};
}

// The position of an entry is the index of its page in Picture1 and its case in printLines.
const char* const kPageItems[] = {
    "To help resolve the problem, please enter what you were doing.",
    "View detailed information about the error source",
    "View error context and procedure trace",
    "View local system information",
};

// Selected when the dialog appears, so that the first key typed replaces it. A note left untouched
// reaches the layer as this sentence, since continueClicked takes the text of the box as it
// stands.
const QString kNotePrompt = QStringLiteral("Type in what you were doing here.");

// Zero stands for an error without a line number and is spelled out instead of being shown as a
// line.
QString lineText(qint32 lineNumber) {
    return lineNumber == 0 ? QStringLiteral(" line numbers not used - Code Pointer = 0")
                           : QLatin1Char(' ') + QString::number(lineNumber);
}

// Pads each tab to the next multiple of eight columns: after "ab" a tab adds 6 spaces, and at
// column 8 it adds a full 8. The columns line up only in a fixed-pitch font, which printClicked
// sets.
QString expandTabs(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

} // namespace

frmFAILSAFE::frmFAILSAFE(QWidget* parent) : QDialog(parent) {
    platform::fitOnFirstShow(this);
    setObjectName(QStringLiteral("frmFAILSAFE"));
    // With CustomizeWindowHint only the hints named here apply, so the title bar is asked for
    // without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(7395 / kTwipsPerPixel, 3825 / kTwipsPerPixel);
    setMouseTracking(true);
    buildControls();
    setWindowTitle(errortrap::fsText(34));
    centre();
    for (const char* item : kPageItems)
        Combo1->addItem(QString::fromLatin1(item));
    // Connected after the list is filled: the first addItem makes entry 0 current and would
    // otherwise already call pageChosen.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmFAILSAFE::pageChosen);
    // The activated signal comes from the user's choice alone. Code that calls setCurrentIndex on
    // errText must call errorChosen itself, as fillFromCapturedError does.
    connect(errText, &QComboBox::activated, this, &frmFAILSAFE::errorChosen);
    connect(nsCtrlContinue, &QPushButton::clicked, this, &frmFAILSAFE::continueClicked);
    connect(nsCtrlMore, &QPushButton::clicked, this, &frmFAILSAFE::moreClicked);
    connect(fsPrint, &QPushButton::clicked, this, &frmFAILSAFE::printClicked);
    hints.insert(this, QStringLiteral("Press 'Continue' to acknowledge this error and continue."));
    installEventFilter(this);
}

frmFAILSAFE::~frmFAILSAFE() = default;

// Mouse tracking is needed because a widget otherwise gets move events only while a button is held
// down. The widget's pointer is the key by which eventFilter finds the hint.
void frmFAILSAFE::addHint(QWidget* w, const char* hint) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
    hints.insert(w, QString::fromLatin1(hint));
}

// Each widget gets the dialog or one of its pages as parent, so Qt deletes them with the form and
// the raw pointers need no cleanup.
void frmFAILSAFE::buildControls() {
    lblErrCnt = new QLabel(this);
    lblErrCnt->setObjectName(QStringLiteral("lblErrCnt"));
    lblErrCnt->setGeometry(twips(120, 45, 7185, 570));
    lblErrCnt->setWordWrap(true);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twips(105, 780, 7200, 315));

    // The pages lie on one place in one size, as wide as the page list, and each paints its whole
    // area: the page in front hides the others entirely.
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        page->setGeometry(twips(105, 1110, 7200, 2205));
        page->setAutoFillBackground(true);
        Picture1.append(page);
    }
    Text1 = new QPlainTextEdit(Picture1[0]);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips(0, 15, 7185, 1890));
    buildSourcePage(Picture1[1]);
    nsCtrlCalls = new QListWidget(Picture1[2]);
    nsCtrlCalls->setObjectName(QStringLiteral("nsCtrlCalls"));
    nsCtrlCalls->setGeometry(twips(0, 45, 7185, 2010));
    nsCtrlCalls->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    nsCtrlArgs = new QPlainTextEdit(Picture1[3]);
    nsCtrlArgs->setObjectName(QStringLiteral("nsCtrlArgs"));
    nsCtrlArgs->setGeometry(twips(0, 0, 7200, 2025));
    nsCtrlArgs->setLineWrapMode(QPlainTextEdit::NoWrap);
    nsCtrlArgs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    nsCtrlArgs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The buttons are children of the dialog, not of a page, and lie below the page area, so they
    // stay in view whichever page is raised.
    auto button = [this](const char* name, const QString& caption, int x, const char* hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(x, 3375, 1200, 375));
        addHint(b, hint);
        return b;
    };
    nsCtrlContinue = button("nsCtrlContinue", errortrap::fsText(42), 2340,
                            "Press to acknowledge this error and continue.");
    nsCtrlMore =
        button("nsCtrlMore", errortrap::fsText(44), 3600, "Press to break to design-mode in this procedure.");
    nsHelp = button("nsHelp", QString(), 4860, "Press to show detailed help about this error.");
    fsPrint = button("fsPrint", QStringLiteral("Print"), 6105,
                     "Press to print this tabs data to the default printer.");
    nsCtrlMore->hide();
    nsHelp->hide();
}

void frmFAILSAFE::buildSourcePage(QWidget* page) {
    struct Row {
        int y;
        int height;
        const char* caption;
        QString text;
        const char* hint;
    };
    // The rows, the values array below and the values in printLines are matched by position alone.
    // A row added or moved in one must be added or moved in all three, and the counts of 7
    // adjusted.
    const Row rows[] = {
        {60, 300, "nsCtrlLabel7", errortrap::fsText(38), "The error category"},
        {360, 300, "nsCtrlProjLab", errortrap::fsText(61), "The error source"},
        {660, 300, "nsCtrlLabel1", errortrap::fsText(19).trimmed() + QLatin1Char(' '), "The error module"},
        {960, 300, "nsCtrlLabel2", errortrap::fsText(30).trimmed() + QLatin1Char(' '), "The error procedure"},
        {1260, 300, "nsCtrlLabel4", errortrap::fsText(35), "The line number where the error happened"},
        {1560, 285, "nsCtrlLabel5", errortrap::fsText(36), "The error number"},
        {1860, 315, "nsCtrlLabel6", errortrap::fsText(37), "A description of the error"},
    };
    const QString white = QStringLiteral("background: white; color: black;");
    auto valueLabel = [&](const char* name) {
        auto* l = new QLabel(page);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::Box);
        l->setStyleSheet(white);
        return l;
    };
    ErrType = new QLineEdit(page);
    ErrType->setObjectName(QStringLiteral("ErrType"));
    ErrType->setReadOnly(true);
    errProject = new QLineEdit(page);
    errProject->setObjectName(QStringLiteral("errProject"));
    errProject->setReadOnly(true);
    ErrModule = valueLabel("ErrModule");
    ErrProcedure = valueLabel("ErrProcedure");
    ErrLine = valueLabel("ErrLine");
    ErrNo = valueLabel("ErrNo");
    errText = new QComboBox(page);
    errText->setObjectName(QStringLiteral("errText"));
    errText->setEditable(true);
    QWidget* values[] = {ErrType, errProject, ErrModule, ErrProcedure, ErrLine, ErrNo, errText};
    for (int i = 0; i < 7; ++i) {
        const Row& r = rows[i];
        auto* caption = new QLabel(r.text, page);
        caption->setObjectName(QString::fromLatin1(r.caption));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setFrameShape(QFrame::Box);
        caption->setStyleSheet(white);
        caption->setGeometry(twips(0, r.y, 1275, r.height));
        values[i]->setGeometry(twips(1290, r.y, 5895, r.height));
        values[i]->setStyleSheet(white);
        captions.append(caption);
        addHint(caption, r.hint);
        if (i < 6) addHint(values[i], r.hint);
    }
}

void frmFAILSAFE::centre() {
    platform::placeWindow(this, platform::Placement::CentreOnScreen);
}

// Expects layer().errors to hold entries 0 to errorCount inclusive: errorCount is the highest
// index, not the number of entries. With errorCount 2 there are three errors in the list.
void frmFAILSAFE::fillFromCapturedError() {
    const errortrap::LayerState& L = errortrap::layer();
    const errortrap::ErrorEntry& first = L.errors[0];
    ErrType->setText(first.category);
    nsCtrlCalls->clear();
    // Without forceSystemInfo just the note page stays selectable. The removed entries are not put
    // back here; they return because DialogHost creates a new form after each showing.
    if (!L.settings.forceSystemInfo)
        while (Combo1->count() > 1)
            Combo1->removeItem(Combo1->count() - 1);
    // setCurrentIndex emits nothing when the index stays the same, so page 0 has to be raised
    // directly if it is already current.
    if (Combo1->currentIndex() == 0)
        pageChosen(0);
    else
        Combo1->setCurrentIndex(0);
    nsCtrlMore->hide();
    // As far from Print as the buttons of the layout lie from each other.
    nsCtrlContinue->move(fsPrint->x() - nsCtrlContinue->width() - kButtonGap / kTwipsPerPixel,
                         nsCtrlContinue->y());
    centre();
    nsHelp->hide();

    // From three entries on, the sentence describes the last one and speaks of a component; with
    // one or two it describes entry 0.
    const bool component = L.errorCount >= 2;
    const errortrap::ErrorEntry& described = component ? L.errors[size_t(L.errorCount)] : first;
    QString sentence = QStringLiteral("An unexpected '") + described.description.toLower() +
                       (component ? QStringLiteral("' error occurred in a component used by ")
                                  : QStringLiteral("' error occurred in ")) +
                       errortrap::host().exeName + QLatin1Char('.');
    Text1->setPlainText(kNotePrompt);
    ErrModule->setText(QLatin1Char(' ') + first.module);
    errProject->setText(first.source);
    ErrProcedure->setText(QLatin1Char(' ') + first.procedure);
    ErrLine->setText(lineText(first.lineNumber));
    ErrNo->setText(QLatin1Char(' ') + QString::number(first.errorNumber));
    errText->clear();
    // The labels count down while the index counts up: with errorCount 2, entries 0, 1 and 2 read
    // "Error 3", "Error 2" and "Error 1". The list index stays equal to the index in
    // layer().errors, on which errorChosen relies.
    for (int e = 0; e <= L.errorCount; ++e)
        errText->addItem(QStringLiteral("Error %1 - ").arg(L.errorCount - e + 1) +
                         L.errors[size_t(e)].description);
    errText->setCurrentIndex(0);
    errorChosen(0);
    lblErrCnt->setText(sentence + QLatin1Char('\n') + QString::number(errText->count()) +
                       QStringLiteral(" error(s) are logged."));
    fillCallTrace();
    // The dialog opens on the last entry, labelled "Error 1", so its details replace those of
    // entry 0 set above.
    const int last = errText->count() - 1;
    errText->setCurrentIndex(last);
    errorChosen(last);
}

// Rows are numbered from the list's current count, so the list must be empty beforehand, as
// fillFromCapturedError leaves it. The level becomes extra tabs: at level 2 three tabs stand
// between kind and content.
void frmFAILSAFE::fillCallTrace() {
    const QList<errortrap::CallTreeLine> tree = errortrap::buildCallTree();
    for (const errortrap::CallTreeLine& t : tree)
        nsCtrlCalls->addItem(QLatin1Char(' ') + QString::number(nsCtrlCalls->count() + 1) +
                             QStringLiteral(" : ") + t.kind + QLatin1Char('\t') +
                             QString(t.level, QLatin1Char('\t')) + t.content);
    // Selects the first row that mentions the error; without such a row the selection is left as
    // it is.
    for (int i = 0; i < nsCtrlCalls->count(); ++i)
        if (nsCtrlCalls->item(i)->text().contains(QStringLiteral("Runtime error"))) {
            nsCtrlCalls->setCurrentRow(i);
            break;
        }
}

// Blocks in exec() until a button handler calls done(). The result is read from fsDialogAction,
// which is reset first so that an earlier action cannot be returned.
int frmFAILSAFE::showCapturedError() {
    fillFromCapturedError();
    fsDialogAction = 0;
    exec();
    // Read back whether or not the system page was opened, so the layer gets an empty text if
    // nothing filled the box.
    errortrap::layer().sysInfoText = nsCtrlArgs->toPlainText();
    return fsDialogAction;
}

void frmFAILSAFE::setSystemInfoText(const QString& text) {
    nsCtrlArgs->setPlainText(text);
}

void frmFAILSAFE::UpdateStatusBar(const QString&) {}

void frmFAILSAFE::pageChosen(int index) {
    if (index < 0 || index >= Picture1.size()) return;
    Picture1[index]->raise();
    if (index == 0) {
        Text1->selectAll();
        Text1->setFocus();
    }
    // The system information is gathered when its page is first opened and once per form; later
    // visits show the text already there.
    if (index == 3 && !sysInfoShown) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        nsCtrlArgs->clear();
        errortrap::fsRefreshSystemInfo();
        sysInfoShown = true;
        QGuiApplication::restoreOverrideCursor();
    }
}

void frmFAILSAFE::errorChosen(int index) {
    const errortrap::LayerState& L = errortrap::layer();
    // errorCount itself is a valid index. The list is editable, and an entry typed into it is
    // appended behind the captured ones; its index is rejected here and the fields stay as they
    // were.
    if (index < 0 || index > L.errorCount) return;
    const errortrap::ErrorEntry& e = L.errors[size_t(index)];
    ErrType->setText(e.category);
    ErrNo->setText(QLatin1Char(' ') + QString::number(e.errorNumber));
    ErrModule->setText(QLatin1Char(' ') + e.module);
    errProject->setText(e.source);
    ErrProcedure->setText(QLatin1Char(' ') + e.procedure);
    ErrLine->setText(lineText(e.lineNumber));
}

// Stores the note before done() ends exec(), because the form is destroyed soon after
// showCapturedError returns. It also clears the busy flag that showEvent set.
void frmFAILSAFE::continueClicked() {
    fsDialogAction = 0;
    errortrap::layer().userText = Text1->toPlainText();
    errortrap::layer().busy = false;
    done(fsDialogAction);
}

void frmFAILSAFE::moreClicked() {
    fsDialogAction = 5;
    errortrap::layer().busy = false;
    done(fsDialogAction);
}

// Follows the page list, not the stacking of the pages. With no current entry the index is -1 and
// nothing is printed.
QStringList frmFAILSAFE::printLines() const {
    switch (Combo1->currentIndex()) {
    case 0:
        return {Text1->toPlainText()};
    case 1: {
        const QString values[] = {ErrType->text(),       errProject->text(), ErrModule->text(),
                                  ErrProcedure->text(),  ErrLine->text(),    ErrNo->text(),
                                  errText->currentText()};
        QStringList out;
        // Pairs each caption with the value at the same position; captions was filled in row order
        // by buildSourcePage.
        for (int i = 0; i < 7; ++i)
            out.append(errortrap::toNextZone(captions[i]->text()) + values[i]);
        return out;
    }
    case 2: {
        QStringList out;
        for (int i = 0; i < nsCtrlCalls->count(); ++i)
            out.append(nsCtrlCalls->item(i)->text());
        return out;
    }
    case 3:
        return nsCtrlArgs->toPlainText().split(QLatin1Char('\n'));
    default:
        return {};
    }
}

// A printer that fails, or none at all, shows no message.
void frmFAILSAFE::printClicked() {
    setCursor(Qt::WaitCursor);
    QPrinter printer(QPrinter::HighResolution);
    if (!printFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
    }
    // A print file needs no printer. Otherwise a default printer must exist before painting is
    // tried at all.
    const bool havePrinter = !printFile.isEmpty() || !QPrinterInfo::defaultPrinter().isNull();
    QPainter painter;
    if (havePrinter && painter.begin(&printer)) {
        painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        const int lineHeight = painter.fontMetrics().lineSpacing();
        const int pageHeight = painter.viewport().height();
        // drawText takes y as the baseline, so the first line starts one line height down; at 0 it
        // would lie above the page.
        int y = lineHeight;
        for (QString line : printLines()) {
            line.remove(QLatin1Char('\r'));
            // Tested before drawing: with a line height of 100 and a page of 1000, baselines 100
            // to 1000 give ten lines and the eleventh starts a new page.
            if (y > pageHeight) {
                printer.newPage();
                y = lineHeight;
            }
            painter.drawText(0, y, expandTabs(line));
            y += lineHeight;
        }
        painter.end();
    }
    unsetCursor();
}

// Marks the layer busy for as long as the dialog is up; the button handlers clear the flag.
void frmFAILSAFE::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    errortrap::layer().busy = true;
    nsCtrlArgs->moveCursor(QTextCursor::Start);
    Text1->setFocus();
    Text1->selectAll();
}

// Refuses a close request from the window system while the dialog is showing, so exec() ends
// through a button handler that sets the action and clears busy.
void frmFAILSAFE::closeEvent(QCloseEvent* event) {
    if (isVisible())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// QDialog sends the Escape key here; its own version would end exec() with busy still set and the
// note not stored.
void frmFAILSAFE::reject() {} // only Continue closes the dialog

// Only looks at mouse moves and passes each event on, so the watched widgets behave as usual.
bool frmFAILSAFE::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && hints.contains(watched)) UpdateStatusBar(hints.value(watched));
    return QDialog::eventFilter(watched, event);
}

namespace errortrap {

namespace {
// Owns at most one form. Any reference from loaded() is dead after unload(), so callers fetch it
// anew each time.
class DialogHost : public ErrorDialogHost {
public:
    int showErrorDialog() override {
        // Overrides a wait cursor the program may have set when the error struck; the restore
        // below brings that one back.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        const int action = loaded().showCapturedError();
        QGuiApplication::restoreOverrideCursor();
        // The action is copied out first, since this destroys the form that held it. The next
        // error starts with a new one.
        unload();
        return action;
    }
    void showSystemInfo(const QString& text) override { loaded().setSystemInfoText(text); }
    void unload() override { form.reset(); }

private:
    frmFAILSAFE& loaded() {
        if (!form) form = std::make_unique<frmFAILSAFE>();
        return *form;
    }
    std::unique_ptr<frmFAILSAFE> form;
};

// A function-local static, so the pointer given to setErrorDialogHost stays valid until the
// program exits.
DialogHost& dialogHost() {
    static DialogHost host;
    return host;
}
} // namespace

void installErrorDialog() {
    setErrorDialogHost(&dialogHost());
}

// Destroys the form now instead of leaving it to the static host's destruction at exit, when the
// QApplication a widget needs may be gone. The registration is cleared only if it is still this
// host, so another one set meanwhile stays in place.
void removeErrorDialog() {
    dialogHost().unload();
    if (errorDialogHost() == &dialogHost()) setErrorDialogHost(nullptr);
}

} // namespace errortrap
