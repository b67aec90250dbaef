/*
 * Builds a fixed-width about box in the constructor, fills it with text in Form_Load, and shuts
 * down help when it closes. The constructor creates the labels and buttons first and calls
 * Form_Load as its last step, because Form_Load writes into those labels and then sizes and places
 * the finished window. Pressing Ok goes through accept to done, where the closing work sits.
 */
#include "startup/frmTLAboutUK.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "platform/gui/FormDialog.h"
#include "platform/gui/FormFit.h"
#include "platform/gui/WindowPlace.h"
#include "startup/Help.h"
#include "startup/QtStartupSupport.h"
#include "startup/StartupSequence.h"
#include "startup/SystemInfo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kDescription = QStringLiteral("Palquin allows communications between PCs and Tavik ") +
                             QStringLiteral("ECRs, for quick and easy ECR programming, saving of ECR ") +
                             QStringLiteral("configurations and extraction of Sales and other Data.  ");
const QString kContact = QStringLiteral(
    "Tavik Business Systems (UK) Ltd\r\nUnit 4, Marlow Trading Estate\r\nStation Road\r\nReading RG1 4PQ\r\n"
    "Telephone: 0118 496 0000");
} // namespace

frmTLAboutUK::frmTLAboutUK(QWidget* parent) : QDialog(parent) {
    platform::fitOnFirstShow(this);
    setObjectName(QStringLiteral("frmTLAboutUK"));
    // The flag word is changed rather than replaced, so the dialog keeps its other window flags
    // while losing the title bar's question mark button.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    QFont vf(QStringLiteral("Arial"), 15);
    vf.setBold(true);
    lblVersion->setFont(vf);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    lblCopyright = new QLabel(frame);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setAlignment(Qt::AlignCenter);
    QFont cf(QStringLiteral("Arial"), 8);
    cf.setBold(true);
    cf.setItalic(true);
    lblCopyright->setFont(cf);
    lblText = new QLabel(frame);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setAlignment(Qt::AlignCenter);
    lblText->setWordWrap(true);
    lblText->setFont(QFont(QStringLiteral("Arial"), 10));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(lblText);
    frameLayout->addWidget(lblCopyright);

    cmdExit = new QPushButton(QStringLiteral("&Ok"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setDefault(true);
    QFont bf = cmdExit->font();
    bf.setBold(true);
    cmdExit->setFont(bf);
    connect(cmdExit, &QPushButton::clicked, this, &frmTLAboutUK::cmdExit_Click);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // A layout gives a hidden widget no space, so Ok stands alone at the right behind the stretch
    // while this button stays hidden.
    cmdSysInfo->hide();
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmTLAboutUK::cmdSysInfo_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSysInfo);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblVersion);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // With the width pinned at 480, the word-wrapped description can grow in height alone when
    // adjustSize runs in Form_Load.
    setFixedWidth(480);

    Form_Load();
}

frmTLAboutUK::~frmTLAboutUK() = default;

void frmTLAboutUK::Form_Load() {
    FS_SUB_ARGS("Form_Load", QStringLiteral("()"));
    setWindowTitle(QStringLiteral("About ") + base::programDisplayName);
    lblVersion->setText(startup::aboutVersionLine());
    lblCopyright->setText(QStringLiteral("Copyright Tavik Business Systems. All rights reserved."));
    // Works on a copy of the label's own font, so the Arial 10 given in the constructor stays and
    // just the weight changes.
    QFont f = lblText->font();
    f.setBold(true);
    lblText->setFont(f);
    lblText->setStyleSheet(QStringLiteral("color: black;"));
    lblText->setText(kDescription + QStringLiteral("\r\n\r\n") + kContact);
    // Sizing has to follow the last text and font change, since the height depends on how the text
    // wraps. Placing comes after it, because centring needs the final size.
    adjustSize();
    platform::placeWindow(this, platform::Placement::CentreOnScreen);
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void frmTLAboutUK::cmdExit_Click() {
    FS_SUB_ARGS("cmdExit_Click", QStringLiteral("()"));
    accept();
}

void frmTLAboutUK::cmdSysInfo_Click() {
    FS_SUB_ARGS("cmdSysInfo_Click", QStringLiteral("()"));
    startup::StartSysInfo();
}

// Ok is the default button and no cancel button: Enter closes the box, Esc does not.
void frmTLAboutUK::keyPressEvent(QKeyEvent* event) {
    if (!platform::pressFormKey(event, this, cmdExit, nullptr)) QDialog::keyPressEvent(event);
}

// QDialog's accept and reject both end in done, so help is closed here whichever way the box is
// dismissed, and before the base class hides the dialog and sets its result.
void frmTLAboutUK::done(int result) {
    FS_SUB_ARGS("Form_Unload", QStringLiteral("(Cancel)"));
    startup::QuitHelp();
    QDialog::done(result);
}
