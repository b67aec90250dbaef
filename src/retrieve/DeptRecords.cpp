#include "retrieve/DeptRecords.h"

#include "base/ModelGroups.h"
#include "retrieve/FieldReaders.h"

namespace retrieve {

namespace {

constexpr int16_t minusGroup = 10;

// The values the layouts keep at the start of the status field.
struct DeptStatus {
    int16_t groupCode = 0, programByte = 0, taxByte = 0, halo = 0, commission = 0, kp1 = 0, kp2 = 0;
    int16_t ps2Byte = 0, tareByte = 0, keyAttribute = 0, sics = 0;
};

int16_t bcd(QByteArrayView s, int from) {
    return int16_t(decimalAt(s, from, 2));
}

DeptStatus readLayout(QByteArrayView s, LayoutGroup layout) {
    DeptStatus d;
    switch (layout) {
    case LayoutGroup::A: {
        const int16_t flags = hexByteAt(s, 9);
        d.groupCode = bitsOf(flags, 1, 1) ? minusGroup : int16_t(1);
        d.programByte = hexByteAt(s, 5);
        d.taxByte = hexByteAt(s, 1);
        d.halo = bcd(s, 7);
        d.sics = bitsOf(flags, 0, 1);
        return d;
    }
    case LayoutGroup::B:
    case LayoutGroup::C:
        d.groupCode = bcd(s, 1);
        d.halo = bcd(s, 3);
        d.programByte = hexByteAt(s, 5);
        d.taxByte = hexByteAt(s, 7);
        d.commission = bcd(s, 9);
        break;
    case LayoutGroup::D:
        // The 350 keeps its printers after the halo, as in its PLU records and where the sender writes
        // them; read after the tax, the printers and the program and tax bytes would trade places on a
        // retrieve then send.
        d.groupCode = bcd(s, 1);
        d.halo = bcd(s, 3);
        d.kp1 = digitAt(s, 5);
        d.kp2 = digitAt(s, 6);
        d.programByte = hexByteAt(s, 7);
        d.taxByte = hexByteAt(s, 9);
        break;
    case LayoutGroup::E:
        d.groupCode = bcd(s, 1);
        d.programByte = hexByteAt(s, 9);
        d.taxByte = hexByteAt(s, 11);
        d.halo = bcd(s, 3);
        d.commission = bcd(s, 13);
        d.kp1 = digitAt(s, 5);
        d.kp2 = digitAt(s, 6);
        d.ps2Byte = hexByteAt(s, 7);
        d.tareByte = hexByteAt(s, 15);
        break;
    case LayoutGroup::F:
    case LayoutGroup::G:
        d.groupCode = bcd(s, 11);
        d.programByte = hexByteAt(s, 1);
        d.taxByte = hexByteAt(s, 5);
        d.halo = bcd(s, 7);
        d.commission = bcd(s, 9);
        d.kp1 = digitAt(s, 13);
        d.kp2 = digitAt(s, 14);
        d.ps2Byte = hexByteAt(s, 15);
        d.tareByte = hexByteAt(s, 3);
        if (layout == LayoutGroup::G) d.keyAttribute = hexByteAt(s, 17);
        break;
    case LayoutGroup::none:
        return d;
    }
    d.sics = bitsOf(d.programByte, 4, 2);
    return d;
}

// The smart-card variants end the status field with a promotion group; the others may end it with
// the gaming tail.
bool endsWithPromotionGroup(int16_t regtype) {
    return base::modelHas(regtype, base::Ability::deptPromoGroup);
}

} // namespace

DeptRecord decodeDeptRecord(const DeptFields& f, const DeptContext& context) {
    DeptRecord r;
    r.DeptNum = int16_t(decimalOf(f.number));
    r.Price = static_cast<double>(decimalOf(f.price)) / 100.0;
    r.DEPTDescription = registerText(f.description, context.regtype);

    const LayoutGroup layout = layoutGroupOf(context.regtype);
    const DeptStatus d = readLayout(f.status, layout);
    r.halo = d.halo;
    r.ProgramSICS = d.sics;
    r.ProgramAmountEntry = bitsOf(d.programByte, 0, 2);
    r.ProgramReceiptType = bitsOf(d.programByte, 2, 1);
    r.Program3 = bitsOf(d.programByte, 3, 1);
    r.ProgramPrintOnClerkReport = bitsOf(d.programByte, 6, 1);
    r.ProgramItemVP = bitsOf(d.programByte, 7, 1);
    r.ProgramTax = d.taxByte;
    r.PS2PrintOnReceipt = bitsOf(d.ps2Byte, 0, 1);
    r.PS21to7 = bitsOf(d.ps2Byte, 1, 7); // the sender writes it back: left out, a send would clear it
    r.TareTableTareNo = bitsOf(d.tareByte, 0, 4);
    r.TareTableScaleEntry = bitsOf(d.tareByte, 4, 2);
    r.TareTable6to7 = bitsOf(d.tareByte, 6, 2);
    r.CommissionNo = d.commission;
    r.KP1 = d.kp1;
    r.KP2 = d.kp2;
    r.KeyAttribute = d.keyAttribute == 0 ? int16_t(10) : d.keyAttribute;
    r.Discount = d.groupCode == minusGroup;
    r.Group = r.Discount ? int16_t(0) : d.groupCode;
    if (layout == LayoutGroup::G)
        r.DEPTDispDesc = registerText(f.displayDescription, context.regtype);
    else if (layout != LayoutGroup::none)
        r.DEPTDispDesc = r.DEPTDescription;

    if (endsWithPromotionGroup(context.regtype)) {
        r.PromoGroup = int16_t(decimalFromEnd(f.status, 2));
    } else if (context.hasTcpConfig) {
        const GamingTail tail = readGamingTail(f.status, context.gaming);
        r.PointsX = tail.pointsX;
        r.GamingAllowAccrue = bitsOf(tail.flags, 0, 1) != 0;
        r.GamingAllowRedeem = bitsOf(tail.flags, 1, 1) != 0;
        r.GamingUseMultiplier = bitsOf(tail.flags, 2, 1) != 0;
    }
    return r;
}

} // namespace retrieve
