#pragma once

// The sections of the Send run for the register in TlCt: the directory refresh of a modified
// register, then every ticked section of the send panel in its fixed order, one sender each, one
// result row each.
namespace mainwindow {

void TavikSend();

} // namespace mainwindow
