#pragma once

#include <QString>

// What the register set-up form shows of one register that the firmware dialog copies.
namespace retrieve {

struct RomVersionDetails {
    QString cbRegnoText;        // the register list's current entry: the number, a blank, more text
    QString tbRegisterNameText; // the register's name box
    QString ECRDeveloperName, ECRModel, ECRTavikBaseVersion, ECRDeveloperVersion, ECRBuildOptions,
        ECRSoftwareBuildDate; // the firmware columns of its RegisterParameters row, Null read as ""
};

// The register number of a register list entry: the text up to its first blank, or all of it.
QString registerNumberOfEntry(const QString& entry);
// The name shown for a register: "Not Named" for an empty one.
QString registerNameShown(const QString& name);

} // namespace retrieve
