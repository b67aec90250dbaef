#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "link/LinkFaults.h"
#include "link/ScanFds.h"
#include "linkutil/TcpConfigLayout.h"
#include "linkutil/TlMiscFds.h"
#include "platform/dao/Dao.h"
#include "runstate/Progress.h"
#include "send/RecordBuilder.h"
#include "send/TlSend.h"
#include "send/TlSendFrame.h"
#include "send/TlSendLayouts.h"

// Departments (tblDepartments, one list for every register) to the department file 1, and the links
// of EANs to PLUs (tblLinkedBarcodes) to the register's link file.
namespace sending {

namespace {

constexpr int16_t fileDepartments = 1;

bool isKv5800(int regtype) {
    return base::modelHas(regtype, base::Ability::kv5800Family);
}
// The smart-card variants end field 1 with the promotion group.
bool endsWithPromoGroup(int regtype) {
    return base::modelHas(regtype, base::Ability::deptPromoGroup);
}

bool hasDeptLayout(int regtype) {
    return base::layoutGroupOf(regtype) != base::LayoutGroup::none;
}

constexpr qint64 minusGroup = 10;
// The department type (ProgramSICS) of a SICS department: 0 is normal, 2 SIF.
constexpr qint64 sicsType = 1;

// The group a department goes out in: 10, the minus group, for a minus department.
std::optional<qint64> deptGroup(const RowValue& v) {
    return isYes(v(QStringLiteral("Discount"))) ? std::optional<qint64>(minusGroup)
                                                : wholeNumber(v(QStringLiteral("Group")));
}

bool isMinus(const std::optional<qint64>& group) {
    return group && *group == minusGroup;
}

// The 107 and 160 take their own halo whatever the row holds: the stored one is a code of the other
// models (a new department is given 17), and every register of the database shares the departments.
std::optional<qint64> deptHalo(const RowValue& v, int t) {
    if (t == base::lzC107) return 8;
    if (t == base::mcB160) return 7;
    return wholeNumber(v(QStringLiteral("Halo")));
}

// A price below zero; a value that is no number is left to the price field to refuse.
bool isNegative(const QVariant& price) {
    bool ok = false;
    const double d = price.toDouble(&ok);
    return ok && d < 0;
}

// The attribute bytes of field 1 by model, each value where the department retrieval reads it. The
// program, tax, tare and print station bytes are bytes of bits; the print station byte holds
// PS2PrintOnReceipt in bit 0 and PS21to7 in bits 1-7, the tare byte TareTable6to7 in bits 6-7.
void deptModelBytes(RecordBuilder& r, const RowValue& v, int t) {
    const std::optional<qint64> group = deptGroup(v);
    const std::optional<qint64> halo = deptHalo(v, t);
    const std::optional<qint64> status = weighted(v, {{"ProgramAmountEntry", 1},
                                                      {"ProgramReceiptType", 4},
                                                      {"Program3", 8},
                                                      {"ProgramSICS", 16},
                                                      {"ProgramPrintOnClerkReport", 64},
                                                      {"ProgramItemVP", 128}});
    const QVariant tax = v(QStringLiteral("ProgramTax"));
    const QVariant commission = v(QStringLiteral("CommissionNo"));
    auto printers = [&] {
        r.dec(v(QStringLiteral("KP1")), 1);
        r.dec(v(QStringLiteral("KP2")), 1);
    };
    auto printFlags = [&] { r.bin(weighted(v, {{"PS2PrintOnReceipt", 1}, {"PS21to7", 2}}), 2); };
    auto tare = [&] {
        r.bin(weighted(v, {{"TareTableTareNo", 1}, {"TareTableScaleEntry", 16}, {"TareTable6to7", 64}}), 2);
    };

    const base::LayoutGroup layout = base::layoutGroupOf(t);
    using enum base::LayoutGroup;
    if (layout == A) {
        // The tax byte first; the SICS flag is bit 0 of the last byte, beside the minus flag (bit 1), so
        // the status byte goes without the department type. These models know only SICS or normal: a
        // SIF department (2), a type the other models hold, and any other type go out as normal ones.
        const std::optional<qint64> type = wholeNumber(v(QStringLiteral("ProgramSICS")));
        const qint64 sicsFlag = type == sicsType ? 1 : 0;
        r.bin(tax, 2);
        r.zeros(1);
        r.bin(status && type ? std::optional<qint64>(*status - 16 * *type) : std::nullopt, 2);
        r.dec(halo, 2);
        r.bin(packedBits({{sicsFlag, 0, 1}, {isMinus(group) ? 1 : 0, 1, 1}}), 2);
    } else if (layout == B || layout == C) {
        r.dec(group, 2);
        r.dec(halo, 2);
        r.bin(status, 2);
        r.bin(tax, 2);
        // The 240, 260 and 270 too keep a commission where their retrieval reads it, in place of the
        // first of their two zero bytes.
        r.dec(commission, 2);
        r.zeros(base::modelHas(t, base::Ability::mc240sSeries) ? 2 : 1);
    } else if (layout == D) {
        r.dec(group, 2);
        r.dec(halo, 2);
        printers();
        r.bin(status, 2);
        r.bin(tax, 2);
        r.zeros(1);
    } else if (layout == E) {
        r.dec(group, 2);
        r.dec(halo, 2);
        printers();
        printFlags();
        r.bin(status, 2);
        r.bin(tax, 2);
        r.dec(commission, 2);
        tare();
    } else {
        r.bin(status, 2);
        tare();
        r.bin(tax, 2);
        r.dec(halo, 2);
        r.dec(commission, 2);
        r.dec(group, 2);
        printers();
        printFlags();
        if (base::modelHas(t, base::Ability::kv380Series)) r.zeros(2);
        if (layout == G) {
            const std::optional<qint64> a = wholeNumber(v(QStringLiteral("KeyAttribute")));
            r.bin(a && *a == 0 ? std::optional<qint64>(11) : a, 2);
        }
    }
}

// Field 1: the model bytes padded with zero bytes, then the trailer. The odd codes carry the promotion
// group alone, so they pad to one byte short of the field whatever the gaming option says.
void deptFieldOne(RecordBuilder& r, const RowValue& v, int t, int S1, bool hasTcpConfig, int gaming) {
    const qsizetype start = r.size();
    deptModelBytes(r, v, t);
    if (endsWithPromoGroup(t)) {
        r.padTo(start, S1 - 1);
        r.dec(v(QStringLiteral("PromoGroup")), 2);
        return;
    }
    const int trailer = !hasTcpConfig ? 0 : gaming == 1 ? 2 : gaming == 2 ? 3 : 0;
    r.padTo(start, S1 - trailer);
    if (trailer == 3)
        r.bin(std::optional<qint64>(flagSum(
                  v, {{"GamingAllowAccrue", 1}, {"GamingAllowRedeem", 2}, {"GamingUseMultiplier", 4}})),
              2);
    if (trailer > 0) r.dec(v(QStringLiteral("PointsX")), 4);
}

// A dao recordset's current row as a row value.
RowValue currentRow(const platform::dao::Recordset& rs) {
    return [&rs](const QString& column) {
        return rs.fieldNames().contains(column, Qt::CaseInsensitive) ? rs.value(column) : QVariant();
    };
}

} // namespace

bool sendDEPTFile(comms_t& ct, bool /*modifiedOnly: every department is sent*/) {
    FS_FUNC("sendDEPTFile");
    SenderExit exit(ct);
    clearLeftOut();
    ct.hasTcpConfig = linkutil::GetFDSEntry(ct, linkutil::tcpConfigFile);
    const QList<int> fields = isKv5800(ct.regtype) ? QList<int>{1, 3, 4, 20} : QList<int>{1, 3, 4};
    const int16_t sendtype = base::modelHas(ct.regtype, base::Ability::sendTypeZero) ? 0 : 1;
    const std::optional<Transfer> target = fileTarget(ct, fileDepartments, sendtype, fields);
    if (!target) return false;
    const int S1 = target->dsizes.sizes[0];
    const int F4 = target->dsizes.sizes[3];
    const int F20 = target->dsizes.sizes[19];
    const int gaming = base::getConfig(base::cfgGamingConfiguration).toInt();
    const QString pad = isKv5800(ct.regtype) ? QStringLiteral("00") : QStringLiteral("20");

    platform::dao::Recordset rs = ct.db.OpenRecordset(QStringLiteral("SELECT * FROM tblDepartments"));
    const int32_t m = rs.RecordCount();
    if (m > target->maxrecno) return false;
    if (m > 0 && !hasDeptLayout(ct.regtype)) return false;

    QList<Record> records;
    const RowValue v = currentRow(rs);
    for (; !rs.eof(); rs.MoveNext()) {
        const QVariant number = v(QStringLiteral("DeptNum"));
        if (!number.isValid() || number.isNull()) return refuseTableData();
        // A minus department's sign is its flag, so its price goes without it; any other department's
        // negative price would reach the register as a positive one.
        QVariant price = v(QStringLiteral("Price"));
        if (isNegative(price)) {
            if (!isMinus(deptGroup(v))) {
                leaveOut(QStringLiteral("Dept ") + number.toString(), comms::errNegativePrice);
                continue;
            }
            price = -price.toDouble();
        }
        RecordBuilder r;
        r.dec(number, 2);
        deptFieldOne(r, v, ct.regtype, S1, ct.hasTcpConfig, gaming);
        r.money(price, 6);
        r.text(v(QStringLiteral("DEPTDescription")), ct.regtype, F4, pad);
        if (isKv5800(ct.regtype)) {
            const QVariant display = v(QStringLiteral("DEPTDispDesc"));
            r.text(display.toString().isEmpty() ? v(QStringLiteral("DEPTDescription")) : display, ct.regtype,
                   F20, pad);
        }
        const std::optional<QByteArray> text = r.result();
        if (!text) { // never sent cut: the register would sell at a price nobody entered
            leaveOut(QStringLiteral("Dept ") + number.toString());
            continue;
        }
        const QString description = v(QStringLiteral("DEPTDescription")).toString().trimmed();
        records.append({*text, 1, 1,
                        QStringLiteral(" [Dept: ") + number.toString() + QStringLiteral(" - ") + description +
                            QStringLiteral("]")});
    }
    rs.Close();
    if (!sendRecords(ct, *target, records, {QStringLiteral("Sending Departments"), m})) return false;
    return noneLeftOut();
}

bool sendLinkedEanFile(comms_t& ct, bool Progress, bool modifiedOnly) {
    FS_FUNC("sendLinkedEanFile");
    SenderExit exit(ct);
    clearLeftOut();
    runstate::stepOverallProgress = Progress;
    const int16_t file = base::modelHas(ct.regtype, base::Ability::eanLinksB2h)   ? 0xB2
                         : base::modelHas(ct.regtype, base::Ability::eanLinks0Dh) ? 0x0D
                                                                                  : 0;
    if (file == 0) {
        runstate::lastLinkError = comms::errNotSupportedByEcr;
        return false;
    }
    platform::dao::Recordset rs =
        ct.db.OpenRecordset(QStringLiteral("SELECT * FROM tblLinkedBarcodes ORDER BY PluNum"));
    const int32_t m = rs.RecordCount();
    int32_t barMaximum = m; // an empty table gives the bar a maximum of 100
    runstate::SetProgressBarStartValues(barMaximum);
    const std::optional<Transfer> target = fileTarget(ct, file, modifiedOnly ? 0 : 1, {1});
    if (!target) return false;
    if (m == 0) return false;

    QList<Record> records;
    for (; !rs.eof(); rs.MoveNext()) {
        const QVariant ean = rs.value(QStringLiteral("EanNum"));
        const QVariant plu = rs.value(QStringLiteral("PluNum"));
        RecordBuilder r;
        r.dec(ean, 2 * target->labelsize);
        r.dec(plu, 2 * target->dsizes.sizes[0]);
        const std::optional<QByteArray> text = r.result();
        const QString info = QStringLiteral(" [EAN: ") + ean.toString() + QStringLiteral(" --> ") +
                             QString::number(plu.toString().toLongLong()) + QStringLiteral("]");
        if (!text) { // never sent cut: the register would link another EAN or PLU
            leaveOut(QStringLiteral("EAN ") + ean.toString());
            records.append({{}, 1, 1, info, true}); // still a row of the progress
            continue;
        }
        records.append({*text, 1, 1, info});
    }
    rs.Close();
    if (!sendRecords(ct, *target, records, {QStringLiteral("Sending EAN to PLU Links"), m})) return false;
    return noneLeftOut();
}

} // namespace sending
