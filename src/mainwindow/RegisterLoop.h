#pragma once

#include "mainwindow/RunWindow.h"

#include <QString>

#include <functional>

// The frame that the Send and Retrieve runs share: the walk over the picked registers with their comms
// settings, comms log and modem, and the service of one register around its sections.
namespace mainwindow {

// What differs between the runs.
struct RunKind {
    Panel panel = Panel::Send;      // whose Tick All button goes back to its tick state after a register
    std::function<void()> sections; // the register's sections, after a good comms test
};

enum class LoopEnd { Served, DialFailed };

// Serves each entry of registers::selectedRegisters in order, up to an empty register number or a
// serial port that cannot be opened. A failed dial ends the loop at once.
LoopEnd runRegisterLoop(const RunKind& run);

// One register: stop flags cleared, the window disabled, the progress form, the comms test, the
// sections, the window enabled again, and the modem hung up when the register asks for it.
void serveRegister(const RunKind& run);

// Result rows of the register follow to the comms log when its settings say so; the log is opened
// with its header by the first logged register of a run.
void startRegisterLog(bool withRegisterLine);

// Dials the register's modem when its number is a number other than the connected one; false when
// the dial failed.
[[nodiscard]] bool connectModem();

// Hangs up the call of a register whose settings ask for it, when a call is up: the modem, the clock,
// the "Modem Connected" frame and the "Hangup Modem" rows.
void hangupAfterRegister();

// Every run starts afresh: no stop, no failure row, no hang-up request and no transaction-id consent
// left from an earlier one.
void clearRunState();

// The start of a Send or Retrieve run: a clean run state, the last run's results closed and the register
// selection under the operation's title and verb, whose registers become the run's (selectedRegisters);
// false when nothing was picked.
[[nodiscard]] bool selectRunRegisters(const QString& title, const QString& verb);

// The run's second connection to the working database, open for one register's sections. Its end
// closes it and, when no call is up, the serial port, on every way out of the sections.
class SectionsConnection {
public:
    SectionsConnection();
    ~SectionsConnection();
    SectionsConnection(const SectionsConnection&) = delete;
    SectionsConnection& operator=(const SectionsConnection&) = delete;
};

// The start of a run's results: the started time, the word, the caption, the window shown.
void openResultsWindow(const QString& word);
// The "Finished" row and, under option 33 with no failure row, the window closed.
void finishResults();

} // namespace mainwindow
