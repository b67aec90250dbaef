#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "link/LinkFaults.h"
#include "runstate/LinkFlags.h"
#include "send/TlSend.h"
#include "send/TlSendFrame.h"
#include "send/TlSendLayouts.h"

#include <QMap>

// Condiment tables and PLU menus: one register record per table, gathered from its slot rows.
namespace sending {

namespace {

constexpr int16_t fileCondiments = 0x14;
constexpr int16_t filePluMenus = 0xAB;

// The columns of one slot table.
struct SlotColumns {
    QString number, seq, code, link, desc;
};

// One condiment table or PLU menu: slots 1 to N, and what its slot-1 row holds for the whole table.
struct SlotTable {
    QVariant number;
    QMap<int, QVariant> codes; // by slot number; a slot between 1 and N without a row is empty
    QVariant link, desc;
    int32_t rows = 0;
    bool whole = false; // it has rows for slot 1 and slot N, so it is sent
};

// The rows of ct.rs (ordered by table and slot) as tables. A record goes out when the row of slot N
// ends it, so only a whole table is sent; each is built from its own rows.
QList<SlotTable> slotTables(comms_t& ct, const SlotColumns& c, int N) {
    QList<SlotTable> tables;
    for (; !ct.rs.eof(); ct.rs.MoveNext()) {
        const QVariant number = ct.rs.value(c.number);
        if (tables.isEmpty() || tables.last().number.toString() != number.toString()) tables.append({number});
        SlotTable& t = tables.last();
        ++t.rows;
        const int seq = ct.rs.value(c.seq).toInt();
        if (seq < 1 || seq > N || t.codes.contains(seq)) continue; // slots past N are not sent
        t.codes.insert(seq, ct.rs.value(c.code));
        if (seq == 1) {
            if (!c.link.isEmpty()) t.link = ct.rs.value(c.link);
            t.desc = ct.rs.value(c.desc);
        }
        t.whole = t.codes.contains(1) && t.codes.contains(N);
    }
    return tables;
}

// A table that is not sent: its rows still count in the progress.
Record rowsOnly(const SlotTable& t) {
    return {{}, 1, t.rows, {}, true};
}

// The label (the number as decimal digits filling the file's key, as the retrieval reads the whole key)
// and the slot codes of a table, zero-filled to `slotBytes` where the slots leave bytes of the field
// over; nothing when a value does not fit.
template <class SlotText>
std::optional<QByteArray> labelAndSlots(const SlotTable& t, int labelSize, int N, int slotBytes,
                                        SlotText slotText) {
    std::optional<QByteArray> text = decimalDigits(t.number, 2 * qMax(1, labelSize));
    const qsizetype start = text ? text->size() : 0;
    for (int s = 1; text && s <= N; ++s) {
        const std::optional<QByteArray> code = slotText(t.codes.value(s));
        text = code ? std::optional<QByteArray>(*text + *code) : std::nullopt;
    }
    if (text && text->size() - start < 2 * slotBytes) text->append(start + 2 * slotBytes - text->size(), '0');
    return text;
}

// The slots of field 1 of the target file, N of width W; nothing (with the reason) when the directory
// gives no code width or no room for a slot.
struct SlotShape {
    int N = 0;
    int W = 0;
};

std::optional<SlotShape> slotShape(const std::optional<int16_t>& L17, int bytesForSlots) {
    if (!L17 || *L17 <= 0) {
        runstate::lastLinkError = comms::errNoFdsEntry;
        return std::nullopt;
    }
    const SlotShape shape{bytesForSlots / *L17, 2 * *L17};
    if (shape.N < 1) {
        runstate::lastLinkError = comms::errRecordRefused;
        return std::nullopt;
    }
    return shape;
}

} // namespace

bool TLSendCondimentFile(comms_t& ct) {
    FS_FUNC("TLSendCondimentFile");
    SenderExit exit(ct);
    if (!base::modelHas(ct.regtype, base::Ability::condimentsSent)) return false;
    const std::optional<int16_t> L17 = lookUpPluFile(ct);
    const std::optional<Transfer> target = fileTarget(ct, fileCondiments, 1, {1, 4});
    if (!target) return false;
    const std::optional<SlotShape> shape = slotShape(L17, target->dsizes.sizes[0] - 1); // the link's byte
    if (!shape) return false;
    const int descWidth = target->dsizes.sizes[3];

    int32_t m = 0;
    if (!openSenderRows(
            ct,
            senderQuery(QStringLiteral("CondimentTables"), QStringLiteral("CondoTable, CondoPluSeq"), true),
            senderParams(ct, true), m))
        return false;
    QList<Record> records;
    const SlotColumns columns{QStringLiteral("CondoTable"), QStringLiteral("CondoPluSeq"),
                              QStringLiteral("CondoPluNum"), QStringLiteral("CondoLink"),
                              QStringLiteral("CondoDesc")};
    for (const SlotTable& t : slotTables(ct, columns, shape->N)) {
        if (!t.whole) {
            records.append(rowsOnly(t));
            continue;
        }
        // The link is the field's last byte, where the retrieval reads it.
        std::optional<QByteArray> text =
            labelAndSlots(t, target->labelsize, shape->N, target->dsizes.sizes[0] - 1,
                          [&](const QVariant& code) { return decimalDigits(code, shape->W); });
        const std::optional<QByteArray> link = decimalDigits(t.link, 2);
        if (!text || !link) return refuseTableData();
        *text += *link;
        if (descWidth > 0) *text += textField(t.desc, ct.regtype, descWidth);
        records.append({text->toUpper(), 1, t.rows});
    }
    return sendRecords(ct, *target, records, {QStringLiteral("Sending Condiments"), m});
}

bool TLSendPluMenuFile(comms_t& ct) {
    FS_FUNC("TLSendPluMenuFile");
    SenderExit exit(ct);
    const std::optional<int16_t> L17 = lookUpPluFile(ct);
    ct.pluCodeDigits = int16_t(2 * L17.value_or(0)); // editors and handlers read the code width from here
    if (!base::modelHas(ct.regtype, base::Ability::pluMenusSent)) return false;
    const std::optional<Transfer> target = fileTarget(ct, filePluMenus, 1, {1, 4});
    if (!target) return false;
    const std::optional<SlotShape> shape = slotShape(L17, target->dsizes.sizes[0]);
    if (!shape) return false;
    const int descWidth = target->dsizes.sizes[3];

    int32_t m = 0;
    if (!openSenderRows(
            ct, senderQuery(QStringLiteral("PluMenuPreset"), QStringLiteral("MenuNumber, MenuPluSeq"), true),
            senderParams(ct, true), m))
        return false;
    QList<Record> records;
    const SlotColumns columns{QStringLiteral("MenuNumber"), QStringLiteral("MenuPluSeq"),
                              QStringLiteral("MenuPluNum"), QString(), QStringLiteral("MenuDesc")};
    for (const SlotTable& t : slotTables(ct, columns, shape->N)) {
        if (!t.whole) {
            records.append(rowsOnly(t));
            continue;
        }
        std::optional<QByteArray> text =
            labelAndSlots(t, target->labelsize, shape->N, target->dsizes.sizes[0],
                          [&](const QVariant& slot) { return menuSlotText(slot, shape->W); });
        if (!text) return refuseTableData();
        if (descWidth > 0) *text += textField(t.desc, ct.regtype, descWidth);
        records.append({text->toUpper(), 1, t.rows});
    }
    return sendRecords(ct, *target, records, {QStringLiteral("Sending PLU Menus"), m});
}

} // namespace sending
