#pragma once

#include "registers/Modem.h"

#include <QString>

namespace platform {
class SerialControl;
class SocketControl;
} // namespace platform

// What the registers and modems use of the main window: its serial and socket controls, its
// "Modem Connected" frame and Timer1, its run buttons, its hang-up and its modemResult. The main
// window implements this and installs itself when it is built.
namespace registers {

class ModemWindow {
public:
    virtual ~ModemWindow() = default;
    virtual platform::SerialControl& MSComm1() = 0;
    virtual platform::SocketControl& Winsock1() = 0;
    virtual void setModemFrameVisible(bool visible) = 0;       // fraModemStatus
    virtual void setHangupCaption(const QString& caption) = 0; // cmdHangupModem
    virtual void setModemStatusText(const QString& text) = 0;  // lblModemStatus
    virtual void setTimer1Enabled(bool on) = 0;                // Timer1
    virtual void setRunButtonsEnabled(bool on) = 0;            // cmdSend, cmdRetrieve
    // Hangs the modem up when forced or when a connection is up and the register asks for it;
    // otherwise closes the serial port.
    virtual void handleModemHangup(const TextSink& lab, bool force_Hangup) = 0;
    virtual void setModemResult(bool ok) = 0; // modemResult, read by the runs after the modem status form
};

void setModemWindow(ModemWindow* window);
// The installed main window; a run-time error when there is none.
ModemWindow& modemWindow();
bool hasModemWindow();

} // namespace registers
