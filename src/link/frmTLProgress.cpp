#include "link/frmTLProgress.h"

#include "link/StopRequest.h"
#include "platform/gui/WindowPlace.h"
#include "runstate/Progress.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace comms {

namespace {
constexpr int kTwipsPerPixel = 15;

QString colourName(int bgr) {
    // Register colours are stored blue-green-red, as the status light's values are given.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF).name();
}

// The program's captions mark a mnemonic with "&" and write a real ampersand as "&&"; the command label
// has no mnemonic, so it shows the caption as its reader sees it.
QString asLabelText(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) shown += caption[++i];
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

} // namespace

frmTLProgress::frmTLProgress(runstate::ProgressForm& m, QWidget* parent)
    : platform::FormDialog(parent), model(m), curCmd(new QLabel(this)), bar(new QProgressBar(this)),
      info(new QLabel(this)), led(new QLabel(this)), stop(new QPushButton(QStringLiteral("&Stop"), this)) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    setObjectName(QStringLiteral("frmTLProgress"));
    setModal(false);
    setFixedSize(9570 / kTwipsPerPixel, 1785 / kTwipsPerPixel);

    auto* frame = new QGroupBox(QStringLiteral("Currently Processing:"), this);
    frame->setObjectName(QStringLiteral("Frame3"));
    curCmd->setObjectName(QStringLiteral("lbCurCmd"));
    curCmd->setFrameShape(QFrame::Box);
    curCmd->setAlignment(Qt::AlignCenter);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    curCmd->setFont(bold);
    // Its line as the font draws it, inside the box: a height taken from twips clips bold text.
    curCmd->setMinimumHeight(curCmd->fontMetrics().height() + 2 * curCmd->frameWidth() + 2);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setTextVisible(false);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(curCmd);
    frameLayout->addWidget(bar);

    info->setObjectName(QStringLiteral("lbInfo"));
    led->setObjectName(QStringLiteral("shpRegisterDetected"));
    led->setFixedSize(18, 18);
    stop->setObjectName(QStringLiteral("cmdStopComms"));
    QFont stopFont(QStringLiteral("MS Sans Serif"));
    stopFont.setPointSizeF(9.75);
    stopFont.setBold(true);
    stop->setFont(stopFont);
    stop->setToolTip(
        QStringLiteral("Clicking this button will ask for confirmation that you want to stop this "
                       "data transfer to/from the register."));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(info, 1);
    bottom->addWidget(led);
    bottom->addWidget(stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(bottom);
    setFixedSize(width(), qMax(height(), minimumSizeHint().height()));
    // No cancel button: Esc presses nothing. Qt's own Esc would hide the window in the middle of a run,
    // its Stop button with it, while the run goes on unseen. Enter presses Stop where it has the focus.
    setDefaultButton(nullptr);

    connect(stop, &QPushButton::clicked, this, [] { cmdStopComms_Click(); });
    connect(&model, &runstate::ProgressForm::changed, this, &frmTLProgress::refresh);
    connect(&model.bar(), &runstate::ProgressBar::changed, this, &frmTLProgress::refresh);
    connect(&model, &runstate::ProgressForm::showRequested, this, [this] {
        refresh();
        if (!isVisible()) centre();
        show();
        raise();
    });
    connect(&model, &runstate::ProgressForm::hideRequested, this, &frmTLProgress::Unload);
    connect(&model, &runstate::ProgressForm::unloaded, this, &frmTLProgress::Unload);
    refresh();
}

frmTLProgress::~frmTLProgress() = default;

frmTLProgress* frmTLProgress::install(QWidget* mainWindow) {
    runstate::progressForm = &runstate::ProgressForm::instance();
    runstate::progressBar = &runstate::progressForm->bar();
    return new frmTLProgress(*runstate::progressForm, mainWindow);
}

void frmTLProgress::refresh() {
    setWindowTitle(model.caption());
    curCmd->setText(asLabelText(model.currentCmd()));
    info->setText(model.info()); // data of the register's records: shown as it is
    stop->setText(model.stopCaption());
    stop->setVisible(model.stopVisible());
    stop->setEnabled(model.stopEnabled());
    led->setVisible(model.ledVisible());
    const QString fill =
        model.ledColour() < 0 ? palette().button().color().name() : colourName(model.ledColour());
    led->setStyleSheet(QStringLiteral("background:%1; border:1px solid black; border-radius:9px;").arg(fill));
    // The bar counts in whole steps; its maximum may have grown past the expected count.
    bar->setMaximum(qMax(1, static_cast<int>(model.bar().maximum())));
    bar->setValue(static_cast<int>(qMin(model.bar().value(), model.bar().maximum())));
}

void frmTLProgress::centre() {
    platform::placeWindow(this, platform::Placement::CentreOnScreen);
}

// The close box, the system menu or a closing desktop leave the window shown.
void frmTLProgress::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    if (UnloadMode != vbFormCode) Cancel = true;
}

} // namespace comms
