#pragma once

#include <QString>
#include <QtGlobal>

// Values of the main window's runs that the layers doing the work read: the senders, the sales and
// GLU reads and the retrieved-file names.
namespace runstate {

// The product option of the Send panel: 0 all, 1 modified and clear the mark, 2 deletions,
// 3 no products, 4 modified only.
inline qint16 pluSendOption = 3;
// "X" or "Z": the kind of the current sales or GLU read (a Z read also clears the register's totals).
// The Retrieve run, its sales command and the GLU totals report set it.
inline QString readKind = QStringLiteral("X");
// The description of the current sales read, clearing or GLU read, which the progress form shows as
// its current command; the Retrieve run sets it before it calls the sales subsystem.
inline QString readDescription;
// The sales and GLU reads: the proposed, then the chosen file's title (the comment of a read's Ok
// row); the user cancelled the sales read's Save dialog; a Z read's clearing takes the clerk and
// cashier sales too (set by the Retrieve run's clear prompt and the "Z Read Options" prompt).
inline QString readFileTitle;
inline bool bUserCancelled = false;
inline bool includeClerks = true;

} // namespace runstate
