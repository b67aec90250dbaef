#pragma once

#include "retrieve/RomVersionDetails.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace retrieve {

// The firmware details last retrieved from one register, as the register set-up form holds them.
// Shown modally; it changes nothing.
class frmRomVersion : public QDialog {
    Q_OBJECT
public:
    explicit frmRomVersion(const RomVersionDetails& details, QWidget* parent = nullptr);

    // Shows the dialog modally over `parent`; the register set-up form opens it through
    // registers::showRomVersionDialog once install() has run.
    static void showModal(const RomVersionDetails& details, QWidget* parent);
    static void install();

private:
    void Form_Load();

    RomVersionDetails details;
    QLabel* lblEcrNumber;
    QLabel* lblEcrName;
    QLabel* lblModel;
    QLabel* lblBaseVersion;
    QLabel* lblName;
    QLabel* lblVersion;
    QLabel* lblBuildOptions;
    QLabel* lblBuildDate;
    QPushButton* cmdOK;
};

} // namespace retrieve
