/*
 * Cuts field 1 of a condiment table or PLU menu into slots of one PLU code each and turns a slot
 * into the text that is stored. The slot width comes from the caller; the two kinds differ in the
 * trailing link byte and in how a slot is padded.
 */
#include "retrieve/MenuRecords.h"

#include "retrieve/FieldReaders.h"
#include "runstate/ModelGroups.h"

namespace retrieve {

namespace {
QList<QByteArray> slotTexts(QByteArrayView codes, int codeDigits) {
    QList<QByteArray> out;
    if (codeDigits <= 0) return out;
    // A remainder shorter than one slot is dropped: 32 characters at 14 digits give two slots.
    for (qsizetype at = 0; at + codeDigits <= codes.size(); at += codeDigits)
        out.append(codes.sliced(at, codeDigits).toByteArray());
    return out;
}

bool decimalDigits(QByteArrayView text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

QList<QByteArray> condimentSlots(QByteArrayView field1, int codeDigits) {
    return field1.size() < 2 ? QList<QByteArray>{} : slotTexts(field1.first(field1.size() - 2), codeDigits);
}

QList<QByteArray> menuSlots(QByteArrayView field1, int codeDigits) {
    return slotTexts(field1, codeDigits);
}

int condimentLink(QByteArrayView field1) {
    return int(decimalFromEnd(field1, 2));
}

QString condimentPluNum(QByteArrayView slot) {
    if (slot.isEmpty() || !decimalDigits(slot)) return QString::fromLatin1(slot);
    // The number's digits, kept as text so that no width of PLU code overflows.
    qsizetype first = 0;
    // The last digit stays even when it is 0, so an all-zero slot becomes fourteen zeros.
    while (first + 1 < slot.size() && slot[first] == '0')
        ++first;
    return QString::fromLatin1(slot.sliced(first)).rightJustified(14, u'0');
}

QString menuPluNum(QByteArrayView slot) {
    const QString text = QString::fromLatin1(slot);
    // A slot FC0012 becomes FC000000000012.
    if (text.startsWith(QStringLiteral("FC")))
        return QStringLiteral("FC") + text.right(4).rightJustified(12, u'0');
    return text.rightJustified(14, u'0').right(14);
}

bool offersCondimentTables(int regtype) {
    return comms::modelHas(regtype, comms::Ability::condimentsRead);
}

bool offersPluMenus(int regtype) {
    return comms::modelHas(regtype, comms::Ability::pluMenusRead);
}

} // namespace retrieve
