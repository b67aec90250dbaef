#include "registers/Modem.h"

#include "base/AnsiText.h"
#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/TlMiscSplit.h"
#include "database/CommsLog.h"
#include "link/CommsResult.h"
#include "link/LinkFaults.h"
#include "link/LinkOutput.h"
#include "link/LinkWait.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscLog.h"
#include "platform/serial/SerialControl.h"
#include "registers/ModemTiming.h"
#include "runstate/LinkFlags.h"

#include <algorithm>
#include <array>
#include <utility>

namespace registers {
namespace {

using platform::SerialControl;

const QString kDialing = QStringLiteral("Dialing Modem");
const QString kHangup = QStringLiteral("Hangup Modem");
const QByteArray kOK = "OK";

// Counts the hang-ups begun: a dial whose wait a hang-up ran inside (a Hangup button) sees it changed,
// also when its own checks ran nested inside the hang-up's pauses.
int hangupsBegun = 0;

// The modem's waits end on the modem-abort flag only.
constexpr comms::WaitOn modemWaits{false, true};

void pause(int ms) {
    (void)comms::pauseFor(ms, modemWaits);
}

void show(bool disp_resp, const TextSink& sink, const QString& text) {
    if (disp_resp && sink) sink(text);
}

void writeRow(const runstate::comms_t& ct, const QString& operation, bool ok, const QString& reason) {
    QString text = reason;
    comms::RefreshCommsResult(ct.regno, operation, ok, text);
}

// A modem answer as one line of a status or a result row.
QString oneLine(const QByteArray& answer) {
    return QString::fromLatin1(answer).simplified();
}

QString portBaudRate(const SerialControl& port) {
    return port.settings().section(QLatin1Char(','), 0, 0);
}

// Appends what the modem sent, bit 7 cleared; a modem that never stops talking keeps only the newest.
void takeInput(SerialControl& port) {
    port.setInputLen(0);
    QByteArray in = port.input();
    base::fixHighBits(in);
    modemResponse += in;
    const int cap = modemTiming().responseCap;
    if (modemResponse.size() > cap) modemResponse = modemResponse.right(cap);
}

void send(SerialControl& port, const QByteArray& bytes) {
    if (port.portOpen()) port.output(bytes);
}

// The dial's result words in the order they are looked for; the first found decides.
struct DialWord {
    QByteArray word;
    QString status;
    QString reason;
    bool connected;
};
const std::array<DialWord, 6>& dialWords() {
    static const std::array<DialWord, 6> words{{
        {"BUSY", QStringLiteral("Line Busy"), QStringLiteral("Line Busy"), false},
        {"NO DIALTONE", QStringLiteral("No Dialtone"), QStringLiteral("No Dialtone"), false},
        {"NO CARRIER", QStringLiteral("No Carrier"), QStringLiteral("No Carrier"), false},
        {"ERROR", QStringLiteral("Modem Error"), QStringLiteral("Error from Modem"), false},
        {"NO ANSWER", QStringLiteral("No Answer"), QStringLiteral("No Answer"), false},
        {"CONNECT", {}, {}, true},
    }};
    return words;
}

// The "+ms=" command of the setup option fixes the line rate; its third and fourth values must both
// be the port's baud rate, or the modem would never talk to the port.
bool setupRateMatchesPort(const QString& setupOption, const SerialControl& port) {
    const qsizetype at = setupOption.indexOf(QStringLiteral("+ms="), 0, Qt::CaseInsensitive);
    if (at < 0) return true;
    const QStringList values = base::SSplit(setupOption.mid(at + 4), QStringLiteral(","));
    if (values.size() < 4) return true;
    return values[2] == values[3] && values[2] == portBaudRate(port);
}

// Puts a modem that may still be dialling, or off-hook after "OK", back on-hook once the dial has been
// given up: left alone it could still connect, keeping a call up that the program counts as failed and
// taking the next dial's "ATE0Q0" as data. Any character ends a dial, and ATH0 hangs up.
void abandonDial(SerialControl& port) {
    if (!port.portOpen()) return;
    port.output("\r");
    (void)comms::pauseFor(modemTiming().shortPauseMs);
    send(port, "ATH0\r");
}

} // namespace

void startModemRun() {
    bHangupRequested = false;
    runstate::modemAbort = false;
}

bool hasControlCharacters(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() < 32 || c.unicode() == 127) return true;
    return false;
}

int dialTimeoutSeconds(const QString& modem_timeout) {
    const QString t = modem_timeout.trimmed();
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == QLatin1Char('-');
    if (negative || (i < t.size() && t[i] == QLatin1Char('+'))) ++i;
    long long seconds = 0;
    for (; i < t.size() && t[i].isDigit() && seconds <= 32767; ++i)
        seconds = seconds * 10 + t[i].digitValue();
    if (negative || seconds <= 0) return modemTiming().defaultDialSeconds;
    return static_cast<int>(std::min<long long>(seconds, 32767));
}

QString modemSetupStringSubstitution(const SerialControl& port, const QString& s) {
    FS_FUNC_ARGS("modemSetupStringSubstitution", s);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('`')) {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) break;
        const QChar next = s[i];
        if (next == QLatin1Char('b') || next == QLatin1Char('B'))
            out += portBaudRate(port);
        else if (next == QLatin1Char('`'))
            out += next;
    }
    return out;
}

bool WaitForModemOutputToFlush(SerialControl& port) {
    FS_FUNC("WaitForModemOutputToFlush");
    const auto drained = [&] { return !port.portOpen() || port.outBufferCount() == 0; };
    return comms::waitUntil(drained, modemTiming().outputLimitMs, modemWaits, {port.device()}) !=
           comms::WaitEnd::TimeLimit;
}

QByteArray WaitForModemResponse(SerialControl& port, const QByteArray& resp_str, int timeoutMs) {
    FS_FUNC_ARGS("WaitForModemResponse", QString::fromLatin1(resp_str));
    if (resp_str.isEmpty()) return {};
    QByteArray answer;
    const auto heard = [&] {
        if (!port.portOpen()) {
            answer = "Failed"; // the port was closed under the wait
            return true;
        }
        if (port.inBufferCount() == 0) return false;
        takeInput(port);
        if (modemResponse.contains(resp_str))
            answer = resp_str;
        else if (modemResponse.contains("ERROR"))
            answer = "ERROR";
        return !answer.isEmpty();
    };
    comms::WaitEnd end;
    try {
        end = comms::waitUntil(heard, timeoutMs, modemWaits, {port.device()});
    } catch (const base::RuntimeError&) {
        return "Failed";
    }
    if (end == comms::WaitEnd::Condition) return answer;
    const qsizetype lf = modemResponse.indexOf('\n');
    if (lf >= 0) modemResponse = modemResponse.mid(lf + 1);
    if (runstate::modemAbort) return "Aborted";
    if (bHangupRequested) return "Hangup Requested";
    return modemResponse;
}

bool DialModem(runstate::comms_t& ct, const QString& number, const QString& extra_string,
               const QString& modem_timeout, bool disp_resp, const TextSink& resp_message) {
    FS_FUNC_ARGS("DialModem", number + QStringLiteral(", ") + modem_timeout);
    const auto status = [&](const QString& text) { show(disp_resp, resp_message, text); };
    const auto fail = [&](const QString& reason) {
        writeRow(ct, kDialing, false, reason);
        return false;
    };

    SerialControl& port = comms::serialOf(ct);
    port.setHandshaking(SerialControl::comRTS);
    port.setDTREnable(true);
    modemResponse.clear();
    if (hasControlCharacters(number)) return fail(QStringLiteral("Invalid Modem Number"));
    const QByteArray dialCommand = "ATD" + base::toAnsi(number) + '\r';

    const QString setupOption = base::getConfig(base::cfgModemSetupString).toString();
    QString setupText = extra_string;
    if (!setupOption.isEmpty())
        setupText = base::getConfig(base::cfgModemStringFirst).toBool() ? setupOption + extra_string
                                                                        : extra_string + setupOption;
    if (!setupRateMatchesPort(setupOption, port)) return false; // nothing sent, shown or written
    setupText = modemSetupStringSubstitution(port, setupText).toUpper();
    if (hasControlCharacters(setupText)) return fail(QStringLiteral("Invalid Modem Setup String"));
    const QByteArray setupCommand = "AT" + base::toAnsi(setupText) + '\r';

    send(port, "ATE0Q0\r");
    if (!WaitForModemOutputToFlush(port)) {
        status(QStringLiteral("Modem Not Responding"));
        return fail(QStringLiteral("Modem Not Responding"));
    }
    status(QStringLiteral("Checking for Modem"));
    if (WaitForModemResponse(port, kOK, modemTiming().answerMs) != kOK) {
        if (runstate::modemAbort) {
            status(QStringLiteral("Phone Number : ") + dialNumber);
            writeRow(ct, kDialing, true, QStringLiteral("Cancelled"));
            return false;
        }
        status(QStringLiteral("No Modem Detected"));
        return fail(QStringLiteral("No Modem Detected"));
    }
    status(QStringLiteral("Modem Detected"));
    pause(modemTiming().settleMs);
    // A stop, or a hang-up that closed the port, between the steps: the caller says what happened.
    if (!port.portOpen() || runstate::modemAbort) return false;

    status(QStringLiteral("Sending Setup String"));
    send(port, setupCommand);
    if (!WaitForModemOutputToFlush(port)) {
        status(QStringLiteral("Modem Not Responding"));
        return fail(QStringLiteral("Modem Not Responding"));
    }
    modemResponse.clear();
    const QByteArray setupAnswer = WaitForModemResponse(port, kOK, modemTiming().answerMs);
    if (setupAnswer != kOK) {
        status(QStringLiteral("Modem Returned ") + oneLine(setupAnswer));
        return fail(QStringLiteral("Modem returned an error - ") + oneLine(setupAnswer));
    }

    status(QStringLiteral("Setup Successful"));
    pause(modemTiming().settleMs);
    modemResponse.clear();
    status(QStringLiteral("Dialing Modem"));
    if (!runstate::modemAbort && database::logComms)
        linkutil::WriteToTavikLinkCommsLog(QStringLiteral("Send: To Modem ") +
                                           QString::fromLatin1(dialCommand));
    if (!port.portOpen() || runstate::modemAbort) return false;
    send(port, dialCommand);
    if (!WaitForModemOutputToFlush(port)) {
        status(QStringLiteral("Modem Not Responding"));
        return fail(QStringLiteral("Modem Not Responding"));
    }

    // Every round of the wait shows "Waiting for Connection", and one that brings text while the modem
    // is ringing shows "Ringing". Once the modem has said "OK" to the dial it is ringing: no result word
    // is looked at any more, and only the time-out (or a stop) ends the wait.
    const DialWord* found = nullptr;
    bool hungUp = false;
    bool lineLost = false;
    bool ringing = false;
    QString shown; // the label is set again only when its text changes
    const auto showInWait = [&](const QString& text) {
        if (text == shown) return;
        shown = text;
        status(text);
    };
    const int hangupsBefore = hangupsBegun;
    const auto decided = [&] {
        if (port.portLost()) {
            lineLost = true; // the device went away under the dial
            return true;
        }
        if (hangupsBegun != hangupsBefore || !port.portOpen() || bHangupRequested) {
            hungUp = true; // a Hangup button ran inside this wait
            return true;
        }
        showInWait(QStringLiteral("Waiting for Connection"));
        if (port.inBufferCount() == 0) return false;
        takeInput(port);
        if (ringing || modemResponse.contains(kOK)) {
            ringing = true;
            showInWait(QStringLiteral("Ringing"));
            return false;
        }
        for (const DialWord& w : dialWords())
            if (modemResponse.contains(w.word)) {
                found = &w;
                return true;
            }
        return false;
    };
    const int limitMs = dialTimeoutSeconds(modem_timeout) * modemTiming().secondMs;
    (void)comms::waitUntil(decided, limitMs, modemWaits, {port.device()});

    if (lineLost) {
        const QString lost = comms::errorReasonText(comms::errSerialLineLost, {}, {});
        status(lost);
        return fail(lost);
    }
    if (hungUp) {
        status(QStringLiteral("Hangup Requested"));
        return fail(QStringLiteral("Hangup Requested"));
    }
    if (!found) {
        status(QStringLiteral("Timed-out"));
        abandonDial(port);
        return fail(QStringLiteral("Timed-out"));
    }
    if (!found->connected) {
        status(found->status);
        return fail(found->reason);
    }
    status(QStringLiteral("Connected to ") + number);
    writeRow(ct, kDialing, true, QStringLiteral("Connected to ") + number);
    pause(modemTiming().settleMs);
    return true;
}

bool HangupModem(runstate::comms_t& ct, bool disp_resp, const TextSink& resp_message) {
    FS_FUNC("HangupModem");
    ++hangupsBegun;
    runstate::modemAbort = false;
    const ModemTiming& t = modemTiming();
    pause(t.guardMs);
    if (ct.MSComm && ct.MSComm->portOpen()) {
        SerialControl& port = *ct.MSComm;
        port.output("+++");
        (void)WaitForModemOutputToFlush(port);
        pause(t.guardMs);
        send(port, "ATH0\r");
        (void)WaitForModemOutputToFlush(port);
        pause(t.shortPauseMs);
        show(disp_resp, resp_message, QStringLiteral("Hanging-Up Modem"));
        // Closing the port drops DTR, which hangs up a modem that ignored the commands.
        port.setPortOpen(false);
        pause(t.dtrDropMs);
        bool reopened = true;
        try {
            port.setPortOpen(true);
        } catch (const base::RuntimeError&) {
            reopened = false; // the device went away: it is closed, which is all a hang-up needs
        }
        if (reopened) {
            pause(t.shortPauseMs);
            port.setPortOpen(false);
            pause(t.dtrDropMs);
        }
    }
    writeRow(ct, kHangup, true, QStringLiteral("Modem Disconnected"));
    show(disp_resp, resp_message, QStringLiteral("Modem Disconnected"));
    return true;
}

int16_t SendCommandToModem(SerialControl& port, const QString& Command, const QString& modem_timeout,
                           bool disp_resp, const TextSink& resp_message, bool addCR,
                           const QString& currString, bool wait_for_response) {
    FS_FUNC_ARGS("SendCommandToModem", Command);
    (void)modem_timeout; // the waits are fixed
    const auto status = [&](const QString& text) { show(disp_resp, resp_message, currString + text); };
    const ModemTiming& t = modemTiming();
    status(QStringLiteral(" - Checking for Modem"));
    if (hasControlCharacters(Command)) {
        status(QStringLiteral(" - Invalid command"));
        return modemcmd::refused;
    }
    port.setHandshaking(SerialControl::comRTS);
    port.setDTREnable(true);
    modemResponse.clear();
    const QByteArray text = "AT" + base::toAnsi(Command.toUpper()) + (addCR ? "\r" : "");
    const auto sent = [&] {
        send(port, text);
        if (WaitForModemOutputToFlush(port)) return true;
        status(QStringLiteral(" - Modem Not Responding"));
        return false;
    };

    if (!sent()) return modemcmd::notResponding;
    if (wait_for_response) {
        const QByteArray answer = WaitForModemResponse(port, kOK, t.answerMs);
        if (answer != kOK) {
            const std::pair<QString, int16_t> outcome =
                answer.isEmpty() ? std::pair{QStringLiteral(" - No Modem Detected"), modemcmd::noModem}
                : answer.contains("ERROR") ? std::pair{QStringLiteral(" - Error in command"), modemcmd::error}
                : answer.contains("BUSY")  ? std::pair{QStringLiteral(" - Line Busy"), modemcmd::busy}
                : answer.contains("DIALTONE")
                    ? std::pair{QStringLiteral(" - No DialTone"), modemcmd::noDialtone}
                    : std::pair{QStringLiteral(" - Unknown Response"), modemcmd::unknown};
            status(outcome.first);
            return outcome.second;
        }
        status(QStringLiteral(" - Modem Detected"));
    } else {
        pause(t.unconfirmedMs);
    }

    pause(t.settleMs);
    status(QStringLiteral(" - Sending Setup String"));
    if (!sent()) return modemcmd::notResponding;
    modemResponse.clear();
    QByteArray answer = kOK;
    if (wait_for_response)
        answer = WaitForModemResponse(port, kOK, t.answerMs);
    else
        pause(t.unconfirmedMs);
    if (answer != kOK) {
        status(QStringLiteral(" - Modem Returned ") + oneLine(answer));
        return modemcmd::error;
    }
    status(QStringLiteral(" - Setup Successful"));
    pause(t.settleMs);
    show(disp_resp, resp_message, QString());
    return modemcmd::done;
}

} // namespace registers
