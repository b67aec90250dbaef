#pragma once

#include <QString>

// The Send run over the picked registers, and the comms test of the register set-up.
namespace mainwindow {

// The user confirmed for this run that the Halcyra transaction-id settings may be changed; every run
// starts without it.
inline bool bAllowHalcTransChange = false;
// The number the user types back to confirm it, 1 to 999999.
inline int transIdConfirmNumber = 0;

// The Send run, from the register selection to the unticked send panel. Nothing starts while a run
// is going on.
void CmdSend();

// The comms-test part of the register set-up, after its settings form closed; testRequested says
// whether the form was closed with "Test Comms".
void testRegisterComms(bool testRequested);

// The transaction-id answer as the confirmation row comments it; a numeric answer that matches the
// number after rounding allows the changes.
QString transIdAnswerComment(const QString& answer, bool ok, int number, bool& allowed);

} // namespace mainwindow
