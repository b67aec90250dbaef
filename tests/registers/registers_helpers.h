#pragma once

#include "link/LinkTiming.h"
#include "platform/ScriptedPrompter.h"
#include "platform/dao/Dao.h"
#include "platform/serial/SerialControl.h"
#include "platform/socket/SocketControl.h"
#include "registers/ModemTiming.h"
#include "registers/ModemWindow.h"
#include "sim/SimModem.h"
#include "support/FastModem.h"
#include "support/LinkOverTransport.h"
#include "support/TestSupport.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

#include <functional>

// Small fixtures of the registers and modems tests.
namespace regtest {

// The simulated modem's pauses, inside those of fastModem().
sim::SimModemTiming fastSimModem();

// A copy of the shipped working database in a fresh folder, open as the session's working database in
// the session's workspace.
class ShippedDatabase {
public:
    ShippedDatabase();
    ~ShippedDatabase();
    platform::dao::Database& db() { return database; }
    testsupport::WorkDir& dir() { return folder; }
    // A RegisterParameters row: the register number and the given columns (others stay Null).
    void addRegister(const QString& regno, const QMap<QString, QVariant>& columns);
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});

private:
    testsupport::WorkDir folder;
    platform::dao::Workspace ws;
    platform::dao::Database database;
};

// The main window as the registers see it: real serial and socket controls, and a record of what was
// asked of its frame, labels, timer and buttons. Its hang-up follows the main window's rule.
class FakeMainWindow : public registers::ModemWindow {
public:
    FakeMainWindow();
    ~FakeMainWindow() override;

    platform::SerialControl& MSComm1() override { return serial; }
    platform::SocketControl& Winsock1() override { return socket; }
    void setModemFrameVisible(bool visible) override { frameVisible = visible; }
    void setHangupCaption(const QString& caption) override { hangupCaption = caption; }
    void setModemStatusText(const QString& text) override { statusTexts << text; }
    void setTimer1Enabled(bool on) override { timerOn = on; }
    void setRunButtonsEnabled(bool on) override { runButtons << on; }
    void handleModemHangup(const registers::TextSink& lab, bool force_Hangup) override;
    void setModemResult(bool ok) override { modemResult = ok; }

    platform::SerialControl serial;
    platform::SocketControl socket;
    bool frameVisible = false;
    QString hangupCaption;
    QStringList statusTexts;
    bool timerOn = false;
    QList<bool> runButtons;
    bool modemResult = false;
    int hangups = 0;
};

// Pumps events until the condition holds or the limit passes; true when it held.
bool eventually(const std::function<bool()>& condition, int limitMs = 2000);

// Clears the program-wide state these tests touch.
void resetRegisterState();

// The options file of these lines ("modemsetupstring = &c1"); the defaults otherwise.
void setOptions(const QByteArray& lines);

// The results window's rows, loaded so that success rows are written too.
void openResults();
QStringList resultRows();

} // namespace regtest
