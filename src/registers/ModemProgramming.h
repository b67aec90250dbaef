#pragma once

#include "registers/Modem.h"
#include "registers/ModemConfig.h"

#include <QList>
#include <QString>

// Programming a modem on a serial port of the PC from the setup shown in the setups editor: the
// port is opened at the setup's settings, the setup's commands are sent one by one, the first one
// the modem does not take ends the run, and the port is closed again.
namespace registers {

struct ModemProgramStep {
    QString name;    // "Preamble", "String 1" ... "Postamble": put in front of every status text
    QString command; // without "AT", as typed
    bool addCR = true;
    bool wait = true;
};

// The five steps in their order; a step with an empty command is not sent.
QList<ModemProgramStep> modemProgramSteps(const ModemSetup& setup);

// "19200,O,7,1" for the setup's port lists.
QString modemSettingsText(const ModemSetup& setup);

// Runs the programming (its messages through the prompter, its progress to `status`). A live modem
// call is hung up in order first. The port is closed at the end whatever happened.
void programModem(const ModemSetup& setup, const TextSink& status);

} // namespace registers
