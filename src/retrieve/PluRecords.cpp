/*
 * Decodes a PLU record from hexadecimal text into row values. decodePluRecord takes the fields in
 * turn: the key becomes the two forms of the product code, the status field goes through the
 * layout table, and the price, text and points fields are cut into equal slices, of which at most
 * seven are kept. In the layout table a row stands for one value and a column for a layout group,
 * so decodePluStatus picks its column once and reads the layout-dependent values through it.
 * Character positions count from 1.
 */
#include "retrieve/PluRecords.h"

#include "base/ModelGroups.h"
#include "linkutil/TlMiscCodecs.h"
#include "linkutil/TlMiscNumbers.h"
#include "retrieve/FieldReaders.h"

namespace retrieve {

// The format digit is removed in place first, so the form without leading zeros is made from the
// trimmed code.
ProductCode productCodeOf(QByteArrayView keyHex) {
    QString code14 = QString::fromLatin1(keyHex);
    linkutil::removeBarcodeFormatChr(code14, true);
    return {linkutil::removeLeadingZeros(code14), code14};
}

namespace {

// Where a layout keeps one value of the status field: characters from..from+len-1 read as BCD, a
// hexadecimal byte, one digit, or a constant the layout gives for a value it lacks.
struct At {
    enum Kind : int8_t { constant, bcd, byte, digit };
    Kind kind = constant;
    int8_t from = 0;
    int8_t len = 0;
    int16_t value = 0;
};
constexpr At B(int from, int len) {
    return {At::bcd, int8_t(from), int8_t(len), 0};
}
constexpr At X(int from) {
    return {At::byte, int8_t(from), 2, 0};
}
constexpr At D(int at) {
    return {At::digit, int8_t(at), 1, 0};
}
constexpr At K(int value) {
    return {At::constant, 0, 0, int16_t(value)};
}
// Stands for a value the layout lacks: it reads as 0 without touching the field.
constexpr At _ = K(0);

int64_t read(QByteArrayView s, const At& at) {
    switch (at.kind) {
    case At::bcd:
    case At::digit:
        return decimalAt(s, at.from, at.len);
    case At::byte:
        return hexByteAt(s, at.from);
    default:
        return at.value;
    }
}

// One row of the layout table: where layouts A to G keep a value.
using Row = std::array<At, 7>;

// clang-format off
constexpr Row program     {X(3),  X(5),     X(5),  X(7),  X(9),     X(3),     X(3)};
constexpr Row tax         {_,     X(7),     X(7),  X(9),  X(11),    X(5),     X(5)};
constexpr Row baseQty     {_,     B(3, 2),  B(3, 2), B(3, 2), B(3, 2), B(21, 2), B(21, 2)};
// Each digit is one half of a byte: in layout D characters 5 and 6 hold KP1 and KP2, so 37 gives 3
// and 7.
constexpr Row kp1         {_,     _,        _,     D(5),  D(5),     D(43),    D(59)};
constexpr Row kp2         {_,     _,        _,     D(6),  D(6),     D(44),    D(60)};
constexpr Row ps2         {_,     _,        _,     _,     X(7),     X(45),    X(61)};
constexpr Row commission  {_,     X(9),     _,     _,     B(13, 2), B(7, 2),  B(7, 2)};
constexpr Row tare        {_,     _,        _,     _,     X(15),    X(9),     X(9)};
constexpr Row condProgram {_,     _,        _,     _,     _,        B(11, 2), B(11, 2)};
constexpr Row condTable   {_,     _,        _,     _,     _,        B(13, 2), B(13, 2)};
constexpr Row linkValue   {_,     _,        _,     _,     _,        B(15, 2), B(15, 2)};
constexpr Row linkSet     {_,     _,        _,     _,     _,        B(17, 2), B(17, 2)};
constexpr Row mixMatch    {_,     X(13),    _,     _,     _,        B(19, 2), _};
// Layout G keeps this value at characters 19-20, where F keeps the mixMatch value; each of the two
// reads 0 in the other's layout.
constexpr Row promoTable  {_,     _,        _,     _,     _,        _,        B(19, 2)};
constexpr Row recipe1     {_,     _,        _,     _,     _,        B(23, 4), B(23, 4)};
constexpr Row recipe2     {_,     _,        _,     _,     _,        B(27, 4), B(27, 4)};
constexpr Row recipe3     {_,     _,        _,     _,     _,        B(31, 4), B(31, 4)};
constexpr Row recipe4     {_,     _,        _,     _,     _,        _,        B(35, 4)};
constexpr Row recipe5     {_,     _,        _,     _,     _,        _,        B(39, 4)};
constexpr Row recipe6     {_,     _,        _,     _,     _,        _,        B(43, 4)};
constexpr Row recipe7     {_,     _,        _,     _,     _,        _,        B(47, 4)};
constexpr Row hourly1     {_,     _,        _,     _,     _,        B(35, 2), B(51, 2)};
constexpr Row hourly2     {_,     _,        _,     _,     _,        B(37, 2), B(53, 2)};
constexpr Row hourly3     {_,     _,        _,     _,     _,        B(39, 2), B(55, 2)};
constexpr Row groupNumber {_,     _,        _,     _,     B(17, 2), B(41, 2), B(57, 2)};
// Layouts A to D have no place for this value and give 10, not 0.
constexpr Row pintQty     {K(10), K(10),    K(10), K(10), B(19, 2), B(47, 2), B(63, 2)};
constexpr Row keyAttr     {_,     _,        _,     _,     _,        _,        X(65)};
constexpr Row happyHour   {_,     _,        _,     _,     _,        _,        X(67)};
// clang-format on

// The smart-card variants end field 1 with their promotion group, where the sender puts it: its last
// byte, c21-22 on the 371 and 391, c49-50 on the 871 and c67-68 on the 891 and 5801 when field 1 has
// the size of their layout and that byte. In a longer field 1 those places hold padding, so reading
// them there would lose the group on a retrieve then send.
int16_t promotionGroup(QByteArrayView s, int16_t regtype) {
    return base::modelHas(regtype, base::Ability::pluPromoGroup) ? int16_t(decimalFromEnd(s, 2)) : 0;
}

// The tail is read on the even type codes and on 107 (the odd smart-card variants have none).
bool carriesGamingTail(int16_t regtype) {
    return regtype % 2 == 0 || regtype == 107;
}

} // namespace

PluStatus decodePluStatus(QByteArrayView s, const PluContext& context) {
    PluStatus st;
    st.DeptNum = int16_t(decimalAt(s, 1, 2));
    const LayoutGroup layout = layoutGroupOf(context.regtype);
    // A type without a layout keeps the defaults of PluStatus for what this block sets, so PintQty
    // is then 0 and KeyAttribute 13.
    if (layout != LayoutGroup::none) {
        // The rows are indexed by the enumerator itself, so A to G must keep the values 0 to 6;
        // none is ruled out above.
        const auto g = static_cast<std::size_t>(layout);
        auto v = [&](const Row& row) { return read(s, row[g]); };
        const auto programByte = int16_t(v(program));
        // bitsOf takes the lowest bit and the number of bits. A program byte of B6h (1 01 10 1 10)
        // gives, from the top, 1, 1, 2, 1 and an amount entry of 2.
        st.ProgramPrintOnClerkReport = bitsOf(programByte, 7, 1);
        st.ProgramPriceShift = bitsOf(programByte, 5, 2);
        st.Program3to4 = bitsOf(programByte, 3, 2);
        st.ProgramNonAccessedRecord = bitsOf(programByte, 2, 1); // kept for the send (see PluStatus)
        // In layout A the two bits, 0 to 3, are stored as 1 to 4; the other layouts store them
        // unchanged.
        st.ProgramAmountEntry = int16_t(bitsOf(programByte, 0, 2) + (layout == LayoutGroup::A ? 1 : 0));
        st.ProgramTax = int16_t(v(tax));
        st.BaseQty = int16_t(v(baseQty));
        st.KP1 = int16_t(v(kp1));
        st.KP2 = int16_t(v(kp2));
        const auto ps2Byte = int16_t(v(ps2));
        st.PS2PrintOnReceipt = bitsOf(ps2Byte, 0, 1);
        st.PS21to7 = bitsOf(ps2Byte, 1, 7); // kept for the send (see PluStatus)
        st.CommissionNo = int16_t(v(commission));
        // A tare byte of 53h gives tare number 3, scale entry 1 and 1 for bits 6-7.
        const auto tareByte = int16_t(v(tare));
        st.TareTableTareNo = bitsOf(tareByte, 0, 4);
        st.TareTableScaleEntry = bitsOf(tareByte, 4, 2);
        st.TareTable6to7 = bitsOf(tareByte, 6, 2); // kept for the send (see PluStatus)
        st.CondimentProgram = int16_t(v(condProgram));
        st.CondimentTableNo = int16_t(v(condTable));
        st.LinkSetType = bitsOf(int16_t(v(linkValue)), 0, 2);
        st.LinkSetTableNo = int16_t(v(linkSet));
        st.MixMatchTableNo = int16_t(v(mixMatch));
        st.PromotionTableNo = int16_t(v(promoTable));
        st.RecipeTableNo = {int16_t(v(recipe1)), int16_t(v(recipe2)), int16_t(v(recipe3)),
                            int16_t(v(recipe4)), int16_t(v(recipe5)), int16_t(v(recipe6)),
                            int16_t(v(recipe7))};
        st.HourlyGroup = {int32_t(v(hourly1)), int32_t(v(hourly2)), int32_t(v(hourly3))};
        st.GroupNumber = int16_t(v(groupNumber));
        st.PintQty = int16_t(v(pintQty));
        st.HappyHour = int16_t(v(happyHour));
        const auto attribute = int16_t(v(keyAttr));
        // Layouts A to F have no key attribute and read 0, so they end up with 13 as well.
        st.KeyAttribute = attribute == 0 ? int16_t(13) : attribute;
    }
    st.PromoGroup = promotionGroup(s, context.regtype);
    // Without file 0Fh in the directory the gaming values stay 0 and false, whatever the option
    // says.
    if (carriesGamingTail(context.regtype) && context.hasTcpConfig) {
        const GamingTail tail = readGamingTail(s, context.gaming);
        st.PointsX = tail.pointsX;
        st.GamingAllowAccrue = bitsOf(tail.flags, 0, 1) != 0;
        st.GamingAllowRedeem = bitsOf(tail.flags, 1, 1) != 0;
        st.GamingUseMultiplier = bitsOf(tail.flags, 2, 1) != 0;
    }
    return st;
}

namespace {

bool hasDescriptionCount(int16_t regtype) {
    return base::modelHas(regtype, base::Ability::descriptionsByWidth);
}
bool hasDisplayDescriptions(int16_t regtype) {
    return base::modelHas(regtype, base::Ability::kv5800Family);
}

// `count` equal slices of whole bytes, of which the first seven are kept; a byte left over at the
// end belongs to none.
std::array<QString, rowSlots> textSlices(QByteArrayView field, int count, int16_t regtype) {
    std::array<QString, rowSlots> texts;
    // A count of 0 or below, such as the -1 of pluDescriptionCountFor, leaves the texts empty; a
    // count of 0 would also break the division below.
    if (count <= 0) return texts;
    // Halving first keeps each slice on whole bytes of two characters: 100 characters with a count
    // of 3 give slices of 32 and leave 4 over.
    const qsizetype sliceChars = 2 * (field.size() / 2 / count);
    for (int m = 0; m < count && m < rowSlots; ++m)
        texts[m] = registerText(field.sliced(m * sliceChars, sliceChars), regtype);
    return texts;
}

std::array<int16_t, rowSlots> decimalValues(QByteArrayView field, int charsEach) {
    std::array<int16_t, rowSlots> values{};
    // Stops at the first value that is not complete: 10 characters at 4 each fill two slots and
    // the other five stay 0.
    for (int m = 0; m < rowSlots && qsizetype(m + 1) * charsEach <= field.size(); ++m)
        values[m] = int16_t(decimalAt(field, m * charsEach + 1, charsEach));
    return values;
}

} // namespace

std::array<double, rowSlots> moneyValues(QByteArrayView field, int charsEach) {
    std::array<double, rowSlots> values{};
    for (int m = 0; m < rowSlots && qsizetype(m + 1) * charsEach <= field.size(); ++m)
        values[m] = moneyAt(field, m * charsEach + 1, charsEach);
    return values;
}

int descriptionCountOf(const PluContext& context, qsizetype displayFieldChars) {
    if (hasDescriptionCount(context.regtype)) return context.descriptionCount;
    // Each display description takes 16 bytes: 64 characters are 32 bytes and so 2 descriptions.
    // An absent display field gives 0, and textSlices then leaves both lists empty.
    if (hasDisplayDescriptions(context.regtype)) return int(displayFieldChars / 2 / 16);
    return 1;
}

int16_t pluDescriptionCountFor(int16_t pricesWidth, int16_t descriptionsWidth) {
    // The width alone cannot tell three texts of 16 bytes from four of 12, so the prices decide,
    // at 3 bytes a price: 9 bytes give 3, 12 give 4, and 15 give -1.
    if (descriptionsWidth == 48) {
        const int n = pricesWidth / 3; // one description per price level
        return n == 3 || n == 4 ? int16_t(n) : int16_t(-1);
    }
    bool is890v2 = false;
    return linkutil::descNum890(descriptionsWidth, is890v2);
}

PluRecord decodePluRecord(const PluFields& f, const PluContext& context) {
    PluRecord r;
    r.code = productCodeOf(f.key);
    // One count cuts both text fields, so a description and a display description with the same
    // index belong together.
    const int count = descriptionCountOf(context, f.displayDescriptions.size());
    r.descriptions = textSlices(f.descriptions, count, context.regtype);
    if (hasDisplayDescriptions(context.regtype))
        r.displayDescriptions = textSlices(f.displayDescriptions, count, context.regtype);
    r.prices = moneyValues(f.prices, 6);
    r.pintPrices = moneyValues(f.pintPrices, 6);
    r.points = decimalValues(f.points, 4);
    r.status = decodePluStatus(f.status, context);
    return r;
}

} // namespace retrieve
