#pragma once

// The Retrieve run over the picked registers: the warnings about the RAM image and about clearing
// unsaved sales, the register loop with each register's retrieve sections, the "Finished" row and the
// reset retrieve panel. Nothing starts while a run is going on.
namespace mainwindow {

void CmdRetrieve();

} // namespace mainwindow
