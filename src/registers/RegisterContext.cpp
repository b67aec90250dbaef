/*
 * Answers the editors' questions about registers from the RegisterParameters table: which numbers
 * a combo lists, what a register is called and what type it has. registerComboList builds the
 * entries, registerNumberOfEntry takes the number back out of a chosen one, and registerDetails
 * reads the row behind the two lookups of type and name. SaveRegisterName is the one function here
 * that writes.
 */
#include "registers/RegisterContext.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "base/TlMiscNullSafe.h"
#include "database/Session.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "registers/RegSelect.h"
#include "runstate/comms_t.h"

namespace registers {

QString EditedRegister::formatted() const {
    return comms::RNFormat(regno);
}

EditedRegister editorsLastRegister() {
    return {comms::TlCt.regno, comms::TlCt.regtype};
}

bool listsEveryRegister(int16_t fds_File) {
    return fds_File == 164 || fds_File == 179 || fds_File == 195 || fds_File == 210 || fds_File == 212;
}

QString registerNumberOfEntry(const QString& entry) {
    // An entry "000012 - Bar" gives "000012"; an entry without a blank is the number already.
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? entry : entry.left(blank);
}

RegisterComboList registerComboList(int16_t fds_File, bool include_Reg_Names, bool only_Tcp_Regs) {
    FS_FUNC_ARGS("registerComboList", QString::number(fds_File));
    RegisterComboList list;
    dao::Recordset rs = database::dbWorking.OpenRecordset(QStringLiteral(
        "SELECT RegisterNumber, RegisterName FROM RegisterParameters ORDER BY RegisterNumber"));
    for (; !rs.eof(); rs.MoveNext()) {
        const QString regno = rs.value(QStringLiteral("RegisterNumber")).toString();
        comms::regno_type_t kind = comms::regnoInvalid;
        // verifyRegisterNumber sets kind, so it has to run before the comparison; && keeps that
        // order.
        if (only_Tcp_Regs && !(comms::verifyRegisterNumber(regno, kind) && kind == comms::regnoIpAddress))
            continue;
        linkutil::FDSEntry entry;
        // A directory entry or a place in the fixed file list is enough; the row is skipped when
        // both are missing.
        if (!linkutil::getTLFDSEntry(regno, fds_File, entry) && !listsEveryRegister(fds_File)) continue;
        const QString name = linkutil::NullSafeStr(rs.value(QStringLiteral("RegisterName"))).toString();
        // Taken before the entry is appended, so the current size is the index this entry will
        // get.
        if (regno == lastRegisterNumberUsed) list.selectIndex = int(list.entries.size());
        list.entries << (include_Reg_Names && !name.isEmpty() ? regno + QStringLiteral(" - ") + name : regno);
    }
    rs.Close();
    return list;
}

std::optional<RegisterDetails> registerDetails(const QString& reg_Num) {
    FS_FUNC_ARGS("registerDetails", reg_Num);
    dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT RegisterName, RegType FROM RegisterParameters WHERE RegisterNumber = ?"),
        {reg_Num});
    if (rs.eof()) return std::nullopt;
    RegisterDetails details;
    details.name = linkutil::NullSafeStr(rs.value(QStringLiteral("RegisterName"))).toString();
    details.regtype = linkutil::NullSafeNum(rs.value(QStringLiteral("RegType"))).toInt();
    return details;
}

QString registerTypeFromDatabase(const QString& reg_Num) {
    const auto details = registerDetails(reg_Num);
    return QString::number(details ? details->regtype : 0);
}

QString registerNameFromDatabase(const QString& reg_Num) {
    const auto details = registerDetails(reg_Num);
    return details ? details->name : QString();
}

void SaveRegisterName(const QString& reg_Num, const QString& new_Name) {
    FS_SUB_ARGS("SaveRegisterName", reg_Num);
    database::dbWorking.Execute(
        QStringLiteral("UPDATE RegisterParameters SET RegisterName = ? WHERE RegisterNumber = ?"),
        {new_Name, reg_Num});
}

} // namespace registers
