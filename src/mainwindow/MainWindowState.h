#pragma once

#include <QtGlobal>

// Values of the main window's runs that the start-up resets at the main window's load.
namespace mainwindow {

// The product option of the Send panel: 0 all, 1 modified and clear the mark, 2 deletions,
// 3 no products, 4 modified only.
inline qint16 pluSendOption = 3;
// While true, every record sent or received also steps the overall progress bar.
inline bool stepOverallProgress = false;

} // namespace mainwindow
