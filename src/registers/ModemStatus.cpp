/*
 * Brings the modem line into the state the register in CommsParams needs: it keeps the open call,
 * hangs up, or dials. handleDialModem decides by comparing the wanted number with the connected
 * one, and returns 0 to go on or 1 once it has unloaded the form. modemConnected and
 * connectedModemNumber are set and cleared together, and that comparison relies on it.
 */
#include "registers/ModemStatus.h"

#include "base/FailSafe.h"
#include "link/CommsResult.h"
#include "link/LinkWait.h"
#include "platform/serial/SerialControl.h"
#include "registers/CommsParams.h"
#include "registers/ModemClock.h"
#include "registers/ModemTiming.h"
#include "registers/ModemWindow.h"

namespace registers {
namespace {

void raiseDtr() {
    modemWindow().MSComm1().setDTREnable(true);
    (void)comms::pauseFor(modemTiming().shortPauseMs, comms::WaitOn{false, true});
}

} // namespace

QString dialInfoText() {
    const commsParams_t& p = CommsParams;
    return QStringLiteral("Dialing ECR %1, on %2.\r\n\r\nComms Settings are: COM%3 at %4,%5,%6,%7")
        .arg(p.regno, p.modemNumber)
        .arg(p.port)
        .arg(p.baudRate)
        .arg(p.parity)
        .arg(p.dataBits)
        .arg(p.stopBits);
}

void dropModemConnection(const TextSink& lab) {
    FS_SUB("dropModemConnection");
    // HangupModem is handed this shared control block, so it must point at the main window's port
    // before the call.
    runstate::TlCt.MSComm = &modemWindow().MSComm1();
    (void)HangupModem(runstate::TlCt, true, lab);
    CommsParams.modemConnected = false;
    CommsParams.connectedModemNumber.clear();
    StopTiming();
    modemWindow().setModemFrameVisible(false);
}

int16_t handleDialModem(ModemStatusView& form, const TextSink& lab) {
    FS_FUNC("handleDialModem");
    commsParams_t& p = CommsParams;
    // Two empty numbers also match: no modem is wanted and none is connected, so raising DTR is
    // enough.
    if (p.modemNumber == p.connectedModemNumber) { // the open call is reused, or there is none
        if (p.modemNumber.isEmpty()) raiseDtr();
        return 0;
    }
    if (p.modemConnected) dropModemConnection(lab);
    if (p.modemNumber.isEmpty()) {
        raiseDtr();
        return 0;
    }
    form.setInfo(dialInfoText());
    platform::SerialControl& port = modemWindow().MSComm1();
    // A hang-up leaves the port closed: it is opened again with the register's settings first.
    if (!port.portOpen() && !openRegisterPort(port)) {
        form.unload();
        return 1;
    }
    // The pause inside lets events through, so the port's state has to be tested again before
    // dialling.
    raiseDtr();
    runstate::TlCt.MSComm = &port;
    if (!port.portOpen()) { // the form's Hangup came before the dial
        QString reason = QStringLiteral("Hangup Requested");
        comms::RefreshCommsResult(runstate::TlCt.regno, QStringLiteral("Dialing Modem"), false, reason);
        form.unload();
        return 1;
    }
    startModemRun();
    if (!DialModem(runstate::TlCt, p.modemNumber, QString(), QString::number(p.modemTimeout), true, lab)) {
        form.unload();
        return 1;
    }
    // Recorded only after a successful dial; after a failed one the number does not count as
    // connected, and the next call dials again.
    p.connectedModemNumber = p.modemNumber;
    p.modemConnected = true;
    modemWindow().setHangupCaption(QStringLiteral("&Hangup"));
    modemWindow().setModemFrameVisible(true);
    lastDialledNumber = p.modemNumber;
    StartTiming();
    return 0;
}

} // namespace registers
