#include "retrieve/EanRecords.h"

#include "base/ModelGroups.h"
#include "retrieve/FieldReaders.h"

namespace retrieve {

bool hasEanFile(int16_t regtype) {
    return base::modelHas(regtype, base::Ability::eanFile);
}

EanRecord decodeEanRecord(const EanFields& f, int16_t regtype) {
    EanRecord r;
    r.code = productCodeOf(f.key);
    const QByteArrayView s = f.status;
    const bool family370 = !base::modelHas(regtype, base::Ability::mc240sSeries);
    r.DeptNum = int16_t(decimalAt(s, 1, 2));
    r.BaseQty = int16_t(decimalAt(s, 3, 2));
    const int16_t programByte = hexByteAt(s, 9);
    r.ProgramPrintOnClerkReport = bitsOf(programByte, 7, 1);
    r.ProgramPriceShift = bitsOf(programByte, 5, 2);
    r.Program3to4 = bitsOf(programByte, 3, 2);
    r.ProgramNonAccessedRecord = bitsOf(programByte, 0, 2);
    r.ProgramTax = hexByteAt(s, 11);
    r.CommissionNo = int16_t(decimalAt(s, 13, 2));
    if (family370) {
        r.KP1 = digitAt(s, 5);
        r.KP2 = digitAt(s, 6);
        // The print station byte at c7-8 and the tare byte's bits 6-7 are kept although an EAN row has
        // no use for them: the sender writes them back as for a PLU of the family, and a retrieve then
        // send that did not keep them would clear those bits in the register.
        const int16_t ps2Byte = hexByteAt(s, 7);
        r.PS2PrintOnReceipt = bitsOf(ps2Byte, 0, 1);
        r.PS21to7 = bitsOf(ps2Byte, 1, 7);
        const int16_t tareByte = hexByteAt(s, 15);
        r.TareTableTareNo = bitsOf(tareByte, 0, 4);
        r.TareTableScaleEntry = bitsOf(tareByte, 4, 2);
        r.TareTable6to7 = bitsOf(tareByte, 6, 2);
        r.MixMatchTableNo = int16_t(decimalAt(s, 17, 2));
        // The variants end field 1 with their promotion group, where the sender puts it: c19-20 in a
        // field of ten bytes; in a longer field c19-20 is padding, and reading it would lose the group.
        if (base::modelHas(regtype, base::Ability::eanPromoGroup))
            r.PromoGroup = int16_t(decimalFromEnd(s, 2));
    }
    // Prices 2 and 3 only when the field is wide enough to hold them; further prices are not read.
    const std::array<double, rowSlots> prices = moneyValues(f.prices, 6);
    r.prices = {prices[0], prices[1], prices[2]};
    r.description = registerText(f.description, regtype);
    if (f.points.size() >= 4) r.points[0] = int16_t(decimalAt(f.points, 1, 4));
    if (f.points.size() >= 8) r.points[1] = int16_t(decimalAt(f.points, 5, 4));
    return r;
}

} // namespace retrieve
