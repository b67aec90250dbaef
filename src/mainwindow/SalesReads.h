#pragma once

#include <QDateTime>
#include <QString>

// The file-writing reads of a Retrieve run for the register in runstate::TlCt: its GLU buffer and its
// sales, each into a CSV file the user confirms in a Save dialog, a Z read clearing the register
// afterwards. Their rows go to the results window; the retrieve sections call them once a register.
namespace mainwindow {

// The GLU buffer into its file, and after a Z read (readKind "Z") the buffer cleared. True when the
// buffer was read into the file, and also when the user cancelled the dialog.
[[nodiscard]] bool CallInGLUBuffer(const QString& regnum);
// The sales into their file, a Z read clearing them. False on cancel (bUserCancelled set), on a
// failed read, and when no read starts (stop flag set, or neither X nor Z read chosen).
[[nodiscard]] bool MainGetSales();

// The same on a given day and time: today's date of the proposed names and of the sales lines.
[[nodiscard]] bool CallInGLUBuffer(const QString& regnum, const QDate& today);
[[nodiscard]] bool MainGetSales(const QDateTime& now);

} // namespace mainwindow
