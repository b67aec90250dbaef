/*
 * Turns a modem setup into AT commands and sends them over the main window's serial control.
 * programModem first copies the setup into the shared CommsParams, because opening the port and
 * the message texts take the port number from there. It then ends a live call, opens the port,
 * sends the steps in order and closes the port. A port that will not open is retried as long as
 * the user wishes; a command that fails ends the run at once.
 */
#include "registers/ModemProgramming.h"

#include "base/FailSafe.h"
#include "platform/Prompter.h"
#include "platform/serial/SerialControl.h"
#include "registers/CommsParams.h"
#include "registers/ModemStatus.h"
#include "registers/ModemWindow.h"

#include <algorithm>
#include <array>

namespace registers {
namespace {

using platform::SerialControl;

// The index is the preamble position stored in the setup, so the order must stay as it is and the
// length must match preambleCount.
const std::array<QString, preambleCount> kPreambles = {QString(), QStringLiteral("Z"), QStringLiteral("&F"),
                                                       QStringLiteral("&F.")};

// A runtime error on closing is swallowed, so it can neither replace the error being reported nor
// stop the cleanup at the end of a run.
void closeQuietly(SerialControl& port) {
    try {
        port.setPortOpen(false);
    } catch (const base::RuntimeError&) {
    }
}

// Opens the port at the setup's settings, asking Retry or Cancel while it cannot; false on Cancel.
bool openModemPort(SerialControl& port, const QString& settings) {
    for (;;) {
        // The control is shared with the main window and may still be open, so each attempt starts
        // by closing it.
        closeQuietly(port);
        try {
            port.setCommPort(CommsParams.port);
            port.setSettings(settings);
            port.setPortOpen(true);
            return true;
        } catch (const base::RuntimeError& e) {
            // Closed before the question is shown, so the port is not held while the user decides.
            closeQuietly(port);
            const int answer = platform::prompter().msgBox(
                QStringLiteral("Error %1 (%2) when trying to use Com%3.")
                    .arg(e.number())
                    .arg(e.description())
                    .arg(CommsParams.port),
                platform::vbRetryCancel + platform::vbExclamation, QStringLiteral("Action"));
            if (answer != platform::vbRetry) return false;
        }
    }
}

// Only noModem and error have a text of their own; other results, such as busy (20) or refused
// (21), share the general message.
void reportFailure(int16_t result) {
    const QString com = QStringLiteral("Com%1").arg(CommsParams.port);
    auto& ask = platform::prompter();
    if (result == modemcmd::noModem)
        ask.msgBox(QStringLiteral("No modem detected on ") + com + QStringLiteral("."), platform::vbCritical,
                   QStringLiteral("Error Initialising Modem"));
    else if (result == modemcmd::error)
        ask.msgBox(QStringLiteral("Modem returned an error while processing the setup string."),
                   platform::vbCritical, QStringLiteral("Modem Setup Error"));
    else
        ask.msgBox(QStringLiteral("Sending the setup to the modem connected to ") + com +
                       QStringLiteral(" failed."),
                   platform::vbCritical, QStringLiteral("Failed"));
}

QString summaryText(const QString& sent) {
    return QStringLiteral(
               "The selected setup has been \r\nsuccessfuly sent to the modem \r\nconnected to Com%1.\r\n\r\n"
               "The following AT commands\r\nwere sent;\r\n\r\n")
               .arg(CommsParams.port) +
           sent;
}

} // namespace

QList<ModemProgramStep> modemProgramSteps(const ModemSetup& s) {
    // An out-of-range position is pulled to the nearest end: -1 becomes 0, no preamble, and 7
    // becomes 3, "&F.".
    const QString preamble = kPreambles[std::clamp(s.preamble, 0, preambleCount - 1)];
    QString postamble;
    if (s.postamble == 1) postamble = QStringLiteral("&W");
    // The profile position serves directly as the digit, since modemProfiles lists "0" to "9" in
    // order: position 3 gives "&W3".
    if (s.postamble == 2) postamble = QStringLiteral("&W%1").arg(s.profile);
    // The preamble "&F." is the one command with addCR false.
    return {
        {QStringLiteral("Preamble"), preamble, preamble != QLatin1String("&F."), s.preambleWait},
        {QStringLiteral("String 1"), s.strings[0], true, s.stringWaits[0]},
        {QStringLiteral("String 2"), s.strings[1], true, s.stringWaits[1]},
        {QStringLiteral("String 3"), s.strings[2], true, s.stringWaits[2]},
        {QStringLiteral("Postamble"), postamble, true, s.postambleWait},
    };
}

QString modemSettingsText(const ModemSetup& s) {
    // Positions 0 for the baud rate, 2 for parity, 1 for data bits and 0 for stop bits give
    // "115200,N,8,1"; the parity word is cut to its first letter.
    return QStringLiteral("%1,%2,%3,%4")
        .arg(modemBaudRates.value(s.baudRate), modemParities.value(s.parity.value_or(0)).left(1),
             modemDataBits.value(s.dataBits), modemStopBits.value(s.stopBits));
}

void programModem(const ModemSetup& setup, const TextSink& status) {
    FS_SUB_ARGS("programModem", setup.name);
    // Position 0 in the port list is Com1, hence the added 1.
    CommsParams.port = static_cast<int16_t>(setup.port + 1);
    CommsParams.baudRate = modemBaudRates.value(setup.baudRate).toInt();
    CommsParams.parity = modemParities.value(setup.parity.value_or(0)).left(1);
    CommsParams.dataBits = static_cast<int16_t>(modemDataBits.value(setup.dataBits).toInt());
    CommsParams.stopBits = static_cast<int16_t>(modemStopBits.value(setup.stopBits).toInt());

    // The run takes the main window's port: a call on it is ended properly, not cut.
    if (CommsParams.modemConnected)
        dropModemConnection([](const QString& text) { modemWindow().setModemStatusText(text); });
    // Comes after the hang-up, so a request made while the old call was ending does not carry over
    // into this run.
    startModemRun();

    SerialControl& port = modemWindow().MSComm1();
    if (openModemPort(port, modemSettingsText(setup))) {
        QString sent;
        int16_t latest = modemcmd::done;
        bool failed = false;
        for (const ModemProgramStep& step : modemProgramSteps(setup)) {
            if (step.command.isEmpty()) continue;
            // Noted before the outcome is known, but shown only when no step failed. The text
            // keeps the command as typed, although it is sent in upper case.
            sent += QStringLiteral("AT") + step.command + QStringLiteral("\r\n");
            latest = SendCommandToModem(port, step.command, QStringLiteral("0"), true, status, step.addCR,
                                        step.name, step.wait);
            if (latest != modemcmd::done) {
                reportFailure(latest);
                failed = true;
                // Leaving here also keeps a later "&W" from storing a setup that was only partly
                // accepted.
                break;
            }
        }
        // A setup whose commands are all empty sends nothing and ends without a message.
        if (!failed && !sent.isEmpty())
            platform::prompter().msgBox(summaryText(sent), platform::vbInformation,
                                        QStringLiteral("Program Result"));
    }
    // The sink may be empty, and calling an empty std::function throws, hence the test.
    if (status) status(QString());
    if (port.portOpen()) closeQuietly(port);
}

} // namespace registers
