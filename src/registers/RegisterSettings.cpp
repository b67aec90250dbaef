/*
 * Reads and writes single RegisterParameters rows for the settings form and carries out the move
 * of a register to an address. readStoredRegister turns a row into plain values with Null removed;
 * addRegisterRow and saveRegisterDetails go the other way from the form's texts, sharing
 * writeDetails for the columns they treat alike. The caller brings a new number to its stored form
 * with storedRegisterNumber first, since the queries compare RegisterNumber with the text as
 * given. renumberToAddress does its work inside a transaction.
 */
#include "registers/RegisterSettings.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "base/TlMiscNullSafe.h"
#include "database/RegisterOps.h"
#include "database/Session.h"
#include "linkutil/RegisterNumbers.h"
#include "registers/CommsParams.h"
#include "runstate/ModelGroups.h"

#include <algorithm>
#include <iterator>

namespace registers {

namespace {

QString text(const dao::Recordset& rs, const char* column) {
    return linkutil::NullSafeStr(rs.value(QString::fromLatin1(column))).toString();
}

// Null and text that does not read as a whole number give 0, so one odd column does not stop the
// row from loading.
int32_t number(const dao::Recordset& rs, const char* column) {
    bool ok = false;
    const qlonglong n = linkutil::NullSafeNum(rs.value(QString::fromLatin1(column))).toLongLong(&ok);
    return ok ? int32_t(n) : 0;
}

// Values outside 16 bits are held at the limit instead of wrapping: 40000 becomes 32767, not
// -25536.
int16_t small(const dao::Recordset& rs, const char* column) {
    return int16_t(qBound<int32_t>(INT16_MIN, number(rs, column), INT16_MAX));
}

// Ignores whatever kind a failed check left behind, so an invalid number gives regnoInvalid.
comms::regno_type_t kindOf(const QString& regno) {
    comms::regno_type_t kind = comms::regnoInvalid;
    return comms::verifyRegisterNumber(regno, kind) ? kind : comms::regnoInvalid;
}

// The selected item of a number list; Null when the list shows none.
QVariant listNumber(const QString& item) {
    // An empty item fails the conversion and becomes a Null column, which small and number read
    // back as 0.
    bool ok = false;
    const int n = item.toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The recordset must already be in AddNew or Edit, and the caller must call Update afterwards.
// Number, type, transport and modem number are not set here: the add and the save differ in when
// they write the type and in how they store an empty modem number.
void writeDetails(dao::Recordset& rs, const RegisterEntries& e) {
    rs.setValue(QStringLiteral("RegisterName"), e.name);
    rs.setValue(QStringLiteral("RegisterPort"), listNumber(e.port));
    rs.setValue(QStringLiteral("RegisterBaudRate"), listNumber(e.baudRate));
    rs.setValue(QStringLiteral("RegisterParity"), e.parity);
    rs.setValue(QStringLiteral("RegisterDataBits"), listNumber(e.dataBits));
    rs.setValue(QStringLiteral("RegisterStopBits"), listNumber(e.stopBits));
    rs.setValue(QStringLiteral("RegisterModemHangup"), e.modemHangup ? dao::Yes : dao::No);
    rs.setValue(QStringLiteral("RegisterModemTimeout"), listNumber(e.modemTimeout));
    rs.setValue(QStringLiteral("RegisterLogoWidth"), e.logoWidth);
    rs.setValue(QStringLiteral("RegisterCommsRetries"), e.retries);
    rs.setValue(QStringLiteral("RegisterCommsLog"), e.commsLog);
    rs.setValue(QStringLiteral("RegisterNetName"), e.netName);
    rs.setValue(QStringLiteral("RegisterNetPassword"), e.netPassword);
}

} // namespace

std::optional<StoredRegister> readStoredRegister(const QString& regno) {
    FS_FUNC_ARGS("readStoredRegister", regno);
    dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM RegisterParameters WHERE RegisterNumber = ?"), {regno});
    if (rs.eof()) return std::nullopt;
    StoredRegister s;
    s.name = text(rs, "RegisterName");
    s.parity = text(rs, "RegisterParity");
    s.modemNumber = text(rs, "RegisterModemNumber");
    s.commsLog = text(rs, "RegisterCommsLog");
    s.port = small(rs, "RegisterPort");
    s.baudRate = number(rs, "RegisterBaudRate");
    s.dataBits = small(rs, "RegisterDataBits");
    s.stopBits = small(rs, "RegisterStopBits");
    s.modemTimeout = small(rs, "RegisterModemTimeout");
    s.logoWidth = small(rs, "RegisterLogoWidth");
    s.retries = small(rs, "RegisterCommsRetries");
    s.regtype = small(rs, "RegType");
    s.modemHangup = linkutil::NullSafeBoolean(rs.value(QStringLiteral("RegisterModemHangup")));
    s.netName = text(rs, "RegisterNetName");
    s.netPassword = text(rs, "RegisterNetPassword");
    s.ECRDeveloperName = text(rs, "ECRDeveloperName");
    s.ECRModel = text(rs, "ECRModel");
    s.ECRTavikBaseVersion = text(rs, "ECRTavikBaseVersion");
    s.ECRDeveloperVersion = text(rs, "ECRDeveloperVersion");
    s.ECRBuildOptions = text(rs, "ECRBuildOptions");
    s.ECRSoftwareBuildDate = text(rs, "ECRSoftwareBuildDate");
    // The stored transport as it is; a row written before the column existed shows the one its kind of
    // number and its type give.
    const QVariant transport = rs.value(QStringLiteral("RegisterTransportType"));
    // A stored 0 is a real choice, serial, and must not be taken for Null; hence the test on the
    // raw value before small turns Null into 0.
    s.transport = linkutil::isVbNull(transport) ? registerTransport(kindOf(regno), s.regtype, transport)
                                                : small(rs, "RegisterTransportType");
    rs.Close();
    return s;
}

QString storedRegisterNumber(const QString& regno) {
    comms::regno_type_t kind = comms::regnoInvalid;
    if (!comms::verifyRegisterNumber(regno, kind)) return {};
    // Numbers are brought to the width the table uses, so 42 is stored and looked up as 000042; an
    // address goes through untouched.
    return kind == comms::regnoNumber ? comms::RNFormat(regno) : regno;
}

void addRegisterRow(const QString& storedRegno, const RegisterEntries& entries) {
    FS_SUB_ARGS("addRegisterRow", storedRegno);
    dao::Recordset rs = database::dbWorking.OpenRecordset(QStringLiteral("RegisterParameters"));
    rs.AddNew();
    rs.setValue(QStringLiteral("RegisterNumber"), storedRegno);
    rs.setValue(QStringLiteral("RegType"), entries.regtype);
    writeDetails(rs, entries);
    rs.setValue(QStringLiteral("RegisterModemNumber"), entries.modemNumber);
    rs.setValue(QStringLiteral("RegisterModified"), dao::Yes);
    rs.setValue(QStringLiteral("RegisterTransportType"), entries.transport);
    rs.Update();
    rs.Close();
}

void saveRegisterDetails(const QString& regno, const RegisterEntries& entries, bool writeType) {
    FS_SUB_ARGS("saveRegisterDetails", regno);
    dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM RegisterParameters WHERE RegisterNumber = ?"), {regno});
    if (rs.eof()) return; // deleted meanwhile by another copy of the program: nothing to save
    rs.Edit();
    // With writeType false the stored type survives, whatever entries.regtype holds.
    if (writeType) rs.setValue(QStringLiteral("RegType"), entries.regtype);
    rs.setValue(QStringLiteral("RegisterTransportType"), entries.transport);
    writeDetails(rs, entries);
    // Null when empty, where addRegisterRow stores the text as it is; both read back as an empty
    // string.
    rs.setValue(QStringLiteral("RegisterModemNumber"),
                entries.modemNumber.isEmpty() ? QVariant() : QVariant(entries.modemNumber));
    rs.Update();
    rs.Close();
}

bool mayChangeToTcp(int32_t regtype) {
    return comms::modelHas(regtype, comms::Ability::mayMoveToTcp);
}

bool isAcceptedRegisterType(int32_t code) {
    return comms::modelHas(code, comms::Ability::supportedModel);
}

void renumberToAddress(const QString& newAddress, const QString& oldNumber, int16_t regtype,
                       bool includeSrvAndFuncText) {
    FS_SUB_ARGS("renumberToAddress", oldNumber + QStringLiteral(" -> ") + newAddress);
    // Judged by the old number before it is replaced: an address there means a plain renumbering.
    const bool renumberOnly = kindOf(oldNumber) == comms::regnoIpAddress;
    dao::Transaction txn(database::dbWorkspace);
    (void)database::ChangeRegisterNumber(newAddress, oldNumber, regtype, renumberOnly, includeSrvAndFuncText);
    // Marked under the new address, because ChangeRegisterNumber has already moved the register to
    // it. If either call throws, commit is not reached.
    database::MarkRegisterModified(newAddress, true);
    txn.commit();
}

} // namespace registers
