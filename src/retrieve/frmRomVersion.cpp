/*
 * Builds and shows a fixed-size, modal window with the firmware details of one register in three
 * framed groups. install() hands showModal to the registers layer as a plain function pointer, and
 * showModal creates the dialog on the stack and blocks until it closes. The constructor makes the
 * labels, arranges them and then calls Form_Load, which fills them from the dialog's own copy of
 * the details. The texts are therefore in place before the window first appears.
 */
#include "retrieve/frmRomVersion.h"
#include "platform/gui/FormFit.h"
#include "platform/gui/WindowPlace.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace retrieve {

namespace {

// The object name lets the label be found by name. The minimum width of 180 keeps the value column
// open when a detail is empty or short.
QLabel* valueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMinimumWidth(180);
    return label;
}

QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The value labels arrive as children of the dialog; adding them to the form layout makes the box
// their parent, so they move, show and are deleted with it.
QGroupBox* frame(const QString& caption, const QList<std::pair<QString, QLabel*>>& rows, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QFormLayout(box);
    layout->setLabelAlignment(Qt::AlignRight);
    for (const auto& [text, value] : rows)
        layout->addRow(captionLabel(text, box), value);
    return box;
}

} // namespace

frmRomVersion::frmRomVersion(const RomVersionDetails& d, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      details(d), lblEcrNumber(valueLabel("lblEcrNumber", this)), lblEcrName(valueLabel("lblEcrName", this)),
      lblModel(valueLabel("lblModel", this)), lblBaseVersion(valueLabel("lblBaseVersion", this)),
      lblName(valueLabel("lblName", this)), lblVersion(valueLabel("lblVersion", this)),
      lblBuildOptions(valueLabel("lblBuildOptions", this)), lblBuildDate(valueLabel("lblBuildDate", this)),
      cmdOK(new QPushButton(QStringLiteral("&Ok"), this)) {
    platform::fitOnFirstShow(this);
    setObjectName(QStringLiteral("frmRomVersion"));
    setWindowTitle(QStringLiteral("Firmware Version Info"));
    setModal(true);

    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("OK!"));
    cmdOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        frame(QStringLiteral("Register"),
              {{QStringLiteral("Number:"), lblEcrNumber}, {QStringLiteral("Name:"), lblEcrName}}, this));
    layout->addWidget(frame(
        QStringLiteral("Tavik"),
        {{QStringLiteral("Model:"), lblModel}, {QStringLiteral("Base Version:"), lblBaseVersion}}, this));
    layout->addWidget(frame(QStringLiteral("Developer"),
                            {{QStringLiteral("Name:"), lblName},
                             {QStringLiteral("Version:"), lblVersion},
                             {QStringLiteral("Build Options:"), lblBuildOptions},
                             {QStringLiteral("Build Date:"), lblBuildDate}},
                            this));
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    // The window follows the layout's size hint and cannot be resized by hand, so a detail longer
    // than the 180 minimum widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed single border

    // The Ok button is also the cancel button: Esc (the dialog's reject) unloads the form the same way.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Must stay last: Form_Load writes into the labels and measures the finished layout.
    Form_Load();
}

// The result of exec is dropped because Ok and Esc both merely close the window.
void frmRomVersion::showModal(const RomVersionDetails& details, QWidget* parent) {
    frmRomVersion dialog(details, parent);
    dialog.exec();
}

void frmRomVersion::install() {
    registers::setRomVersionDialog(&frmRomVersion::showModal);
}

void frmRomVersion::Form_Load() {
    // Number and name are entry texts of the set-up form and pass through a conversion first; the
    // six details below are shown as they were stored.
    lblEcrNumber->setText(registerNumberOfEntry(details.cbRegnoText));
    lblEcrName->setText(registerNameShown(details.tbRegisterNameText));
    lblModel->setText(details.ECRModel);
    lblBaseVersion->setText(details.ECRTavikBaseVersion);
    lblName->setText(details.ECRDeveloperName);
    lblVersion->setText(details.ECRDeveloperVersion);
    lblBuildOptions->setText(details.ECRBuildOptions);
    lblBuildDate->setText(details.ECRSoftwareBuildDate);
    // The size has to be settled with the texts in place before the window is centred, or it would
    // be centred by its old size.
    adjustSize();
    platform::placeWindow(this, platform::Placement::CentreOnScreen);
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor(); // the opener's hourglass
}

} // namespace retrieve
