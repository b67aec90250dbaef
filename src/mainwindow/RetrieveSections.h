#pragma once

// The sections of the Retrieve run for the register in TlCt, after its comms test passed: the
// directory refresh, the GLU and sales reads or the clearing, then every ticked table section of the
// retrieve panel in its fixed order. A table section runs in its own transaction, committed when its
// retrieval worked and rolled back otherwise; each section writes its result rows.
namespace mainwindow {

void TavikRetrieve();

} // namespace mainwindow
