#pragma once

#include <QString>

class QWidget;

// How the register set-up form opens the firmware dialog, which belongs to the retrieval layer
// above it: the dialog registers itself at start-up.
namespace registers {

// What the register set-up form shows of one register that the firmware dialog copies.
struct RomVersionDetails {
    QString cbRegnoText;        // the register list's current entry: the number, a blank, more text
    QString tbRegisterNameText; // the register's name box
    QString ECRDeveloperName, ECRModel, ECRTavikBaseVersion, ECRDeveloperVersion, ECRBuildOptions,
        ECRSoftwareBuildDate; // the firmware columns of its RegisterParameters row, Null read as ""
};

using RomVersionDialog = void (*)(const RomVersionDetails& details, QWidget* parent); // modal

void setRomVersionDialog(RomVersionDialog dialog);
// Shows the dialog modally over `parent`; nothing when none is registered.
void showRomVersionDialog(const RomVersionDetails& details, QWidget* parent);

} // namespace registers
