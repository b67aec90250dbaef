/*
 * Gives the registers tests a working environment: a writable copy of the shipped database, a
 * substitute main window for the link and modem code, and access to the results window.
 * ShippedDatabase and FakeMainWindow both register themselves in process-wide state when built and
 * withdraw when destroyed, so two of a kind must not overlap. resetRegisterState puts link, modem
 * and option state back to its defaults, so that one test does not colour the next. openResults
 * has to come before the communication whose lines resultRows then reads.
 */
#include "registers_helpers.h"

#include "base/Config.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "errortrap/Redact.h"
#include "link/CommsResult.h"
#include "link/LinkWait.h"
#include "link/TcpTransport.h"
#include "registers/CommsParams.h"
#include "registers/EditState.h"
#include "registers/Modem.h"
#include "registers/ModemClock.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace regtest {

sim::SimModemTiming fastSimModem() {
    sim::SimModemTiming t;
    t.dialDelayMs = 10;
    t.guardMs = 30;
    return t;
}

ShippedDatabase::ShippedDatabase() {
    const QString copy = folder.file(QStringLiteral("Palquin.mdb"));
    EXPECT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("Palquin.mdb")), copy));
    // A copy takes over the permissions of its source, so a read-only original would leave a
    // database the tests cannot write.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    database = ws.OpenDatabase(copy);
    database::dbWorking = database;
    database::dbWorkspace = ws; // the session's transactions cover its working database
}

// The globals are emptied before the handles are closed, so the session is not left with a closed
// database.
ShippedDatabase::~ShippedDatabase() {
    database::dbWorkspace = platform::dao::Workspace();
    database::dbWorking = platform::dao::Database();
    database.Close();
    ws.Close();
}

void ShippedDatabase::addRegister(const QString& regno, const QMap<QString, QVariant>& columns) {
    platform::dao::Recordset rs = database.OpenRecordset(QStringLiteral("RegisterParameters"));
    rs.AddNew();
    rs.setValue(QStringLiteral("RegisterNumber"), regno);
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        rs.setValue(it.key(), it.value());
    rs.Update();
    rs.Close();
}

int ShippedDatabase::count(const QString& table, const QString& where, const QVariantList& params) {
    const QString sql = QStringLiteral("SELECT Count(*) FROM [%1]").arg(table) +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    return database.scalar(sql, params).toInt();
}

FakeMainWindow::FakeMainWindow() {
    comms::bindSocketEvents(socket, runstate::TlCt);
    registers::setModemWindow(this);
}

FakeMainWindow::~FakeMainWindow() {
    registers::setModemWindow(nullptr);
    serial.setPortOpen(false);
}

// Counts each call, also those that do nothing. A connected modem is hung up when forced or when
// modemHangup is set; connected without either, the line and the open port are kept. The plain
// closing of the port is for an open port with no modem connected.
void FakeMainWindow::handleModemHangup(const registers::TextSink& lab, bool force_Hangup) {
    using registers::CommsParams;
    ++hangups;
    if (force_Hangup || CommsParams.modemConnected) {
        if (force_Hangup || CommsParams.modemHangup) {
            (void)registers::HangupModem(runstate::TlCt, true, lab);
            CommsParams.modemConnected = false;
            CommsParams.connectedModemNumber.clear();
        }
    } else if (serial.portOpen()) {
        serial.setPortOpen(false);
    }
}

// False means the wait ended in some way other than the condition coming true, such as the time
// running out.
bool eventually(const std::function<bool()>& condition, int limitMs) {
    return comms::waitUntil(condition, limitMs, comms::WaitOn{false, false}) == comms::WaitEnd::Condition;
}

void resetRegisterState() {
    runstate::TlCt = runstate::comms_t{};
    runstate::bStopComms = false;
    runstate::modemAbort = false;
    runstate::lastLinkError = 0;
    registers::CommsParams = registers::commsParams_t{};
    registers::bHangupRequested = false;
    registers::dialNumber.clear();
    registers::lastDialledNumber.clear();
    registers::modemResponse.clear();
    registers::editState = 0;
    registers::setModemClock({});
    database::WantToCommsLog = false;
    comms::CommsResultWindow::instance().unload();
    errortrap::clearSecrets();
    setOptions({});
}

void setOptions(const QByteArray& lines) {
    QByteArray bytes = lines;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    EXPECT_TRUE(base::readConfigDevice(device, false, QStringLiteral("test.cfg")));
}

void openResults() {
    auto& w = comms::CommsResultWindow::instance();
    w.unload();
    w.load();
}

QStringList resultRows() {
    QStringList rows;
    // Drops the first 28 characters of a line and squeezes its spaces; a line under 70 characters
    // or one ending in Started is not taken as a result row.
    for (const QString& line : comms::CommsResultWindow::instance().text().split(QStringLiteral("\r\n")))
        if (line.size() >= 70 && !line.endsWith(QLatin1String("Started"))) rows << line.mid(28).simplified();
    return rows;
}

} // namespace regtest
