#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace platform {
class SerialControl;
}

// The modem AT dialogue on the main window's serial control: the modem check, the setup string and
// the dial with its result words, the hang-up, and single commands for modem programming. Every wait
// pumps events through the link's one wait helper and ends on runstate::modemAbort (ModemStopComms),
// never on bStopComms.
namespace registers {

// Where a procedure shows its progress (a status label); an empty sink shows nothing.
using TextSink = std::function<void(const QString&)>;

// Set by the main window's Hangup button; a modem wait that ends without its answer then reports
// "Hangup Requested". Cleared when a dial or a programming run starts.
inline bool bHangupRequested = false;
// The trimmed modem number of the register a run works on; shown when the modem check is cancelled.
inline QString dialNumber;
// The number of the last successful dial, shown by the main window beside the connection time.
inline QString lastDialledNumber;
// What the modem sent since it was last emptied, bit 7 cleared; never longer than the timing's cap.
inline QByteArray modemResponse;

// Results of SendCommandToModem.
namespace modemcmd {
inline constexpr int16_t done = 0;
inline constexpr int16_t noModem = 16;
inline constexpr int16_t noDialtone = 17;
inline constexpr int16_t notResponding = 18; // the output never left the port
inline constexpr int16_t error = 19;
inline constexpr int16_t busy = 20;
inline constexpr int16_t refused = 21; // the command holds a control character and was not sent
inline constexpr int16_t unknown = 35;
} // namespace modemcmd

// A dial or a programming run starts: an old hang-up request or stop no longer applies.
void startModemRun();

// Checks the modem, sends the setup string, dials `number` and waits for a result word; True on
// CONNECT. Writes one "Dialing Modem" result row for the register of `ct`.
[[nodiscard]] bool DialModem(runstate::comms_t& ct, const QString& number, const QString& extra_string,
                             const QString& modem_timeout, bool disp_resp, const TextSink& resp_message);

// The escape "+++", ATH0, then DTR dropped by closing the port (left closed). Always True.
bool HangupModem(runstate::comms_t& ct, bool disp_resp, const TextSink& resp_message);

// Waits up to `timeoutMs` for `resp_str` in what the modem sends: `resp_str`, "ERROR", or on time-out
// "Aborted", "Hangup Requested" or what came after the first line feed; "Failed" when the port went.
QByteArray WaitForModemResponse(platform::SerialControl& port, const QByteArray& resp_str, int timeoutMs);

// Pumps events until the output has left the port; false when it has not within the timing's limit.
[[nodiscard]] bool WaitForModemOutputToFlush(platform::SerialControl& port);

// `s` with "`b" replaced by the port's baud rate, "``" by "`", and "`" with any other character dropped.
QString modemSetupStringSubstitution(const platform::SerialControl& port, const QString& s);

// Sends "AT" + Command (upper case) twice, as a probe and as the setting; a result of modemcmd.
int16_t SendCommandToModem(platform::SerialControl& port, const QString& Command,
                           const QString& modem_timeout, bool disp_resp, const TextSink& resp_message,
                           bool addCR, const QString& currString, bool wait_for_response);

// The dial time-out of a register's modem time-out text: its leading decimal number of seconds, or the
// timing's default when that is not above 0.
int dialTimeoutSeconds(const QString& modem_timeout);

// True when the text holds a character below a blank or DEL: such a number or command is not sent.
bool hasControlCharacters(const QString& s);

} // namespace registers
