#include "send/TlSendPluLayouts.h"

#include "base/ModelGroups.h"
#include "linkutil/TlMiscCodecs.h"
#include "send/RecordBuilder.h"
#include "send/TlSendLayouts.h"

#include <QHash>

#include <utility>

namespace sending {

namespace {

constexpr int rowSlots = 7; // a product has seven prices, descriptions, points, ...

bool hasPromoGroup(int regtype) {
    return base::modelHas(regtype, base::Ability::pluPromoGroup);
}
bool hasDisplayDescriptions(int regtype) {
    return base::modelHas(regtype, base::Ability::kv5800Family);
}
bool eanHasPromoGroup(int regtype) {
    return base::modelHas(regtype, base::Ability::eanPromoGroup);
}
bool isMc240s(int regtype) {
    return base::modelHas(regtype, base::Ability::mc240sSeries);
}
// The field that holds the points: 47 of the PLU file, the last field of the EAN file; 0 for none.
int pointsField(const PluRecordShape& s) {
    if (s.eanFile) return eanHasPromoGroup(s.regtype) && s.eanFieldCount > 4 ? s.eanFieldCount : 0;
    return hasPromoGroup(s.regtype) ? 47 : 0;
}

// The column names asked for by every product, made once. They are keyed by the string literal that
// names them (never pass another text), so a look-up hashes a pointer, not a text.
QString col(const char* stem, int n) {
    static QHash<std::pair<const char*, int>, QString> made;
    const std::pair<const char*, int> key(stem, n);
    auto it = made.constFind(key);
    if (it == made.cend()) it = made.insert(key, QLatin1StringView(stem) + QString::number(n));
    return *it;
}
QString named(const char* column) {
    static QHash<const char*, QString> made;
    auto it = made.constFind(column);
    if (it == made.cend()) it = made.insert(column, QString::fromLatin1(column));
    return *it;
}

// The program byte as the retrievals read it: print on clerk report bit 7, price shift bits 5-6 and
// Program3to4 bits 3-4; below them a PLU keeps its non-accessed-record setting in bit 2 and its amount
// entry in bits 0-1, an EAN its non-accessed-record setting in bits 0-1 (its amount entry is always
// Preset). A value too big for its bits gives no byte: it would turn on another setting, such as
// deleting the product at the Z report. The 107 and 160 keep the amount entry one lower (their
// retrieval adds 1), and have no entry 0: it goes out as 1, Preset.
std::optional<qint64> programByte(const ProductValue& v, int regtype, bool eanRecord) {
    const auto column = [&](const char* name) { return wholeNumber(v(named(name))); };
    const BitField printOnClerkReport{column("ProgramPrintOnClerkReport"), 7, 1};
    const BitField priceShift{column("ProgramPriceShift"), 5, 2};
    const BitField program3to4{column("Program3to4"), 3, 2};
    const std::optional<qint64> nonAccessed = column("ProgramNonAccessedRecord");
    if (eanRecord) return packedBits({{nonAccessed, 0, 2}, program3to4, priceShift, printOnClerkReport});
    std::optional<qint64> entry = column("ProgramAmountEntry");
    if (entry && base::layoutGroupOf(regtype) == base::LayoutGroup::A) entry = *entry == 0 ? 1 : *entry - 1;
    return packedBits({{entry, 0, 2}, {nonAccessed, 2, 1}, program3to4, priceShift, printOnClerkReport});
}

// What ends field 1: the smart-card variants' promotion group (a PLU's, and an EAN's on the 371 and
// 391), or else, for a PLU or EAN of a register with TCP/IP settings, the gaming tail of option 23. The
// smart-card variants carry no gaming tail, as the product retrieval reads none from them: a 5899 too,
// whose field 1 has no promotion group, is sent the layout it is read with.
bool endsWithPromoGroup(const PluRecordShape& s) {
    return s.eanFile ? eanHasPromoGroup(s.regtype) : hasPromoGroup(s.regtype);
}
int gamingBytes(const PluRecordShape& s) {
    if (base::modelHas(s.regtype, base::Ability::smartCardVariant) || !s.hasTcpConfig) return 0;
    return s.gaming == 1 ? 2 : s.gaming == 2 ? 3 : 0;
}
int trailerBytes(const PluRecordShape& s) {
    return endsWithPromoGroup(s) ? 1 : gamingBytes(s);
}
// The bytes of field 1 before its trailer.
int contentBytes(const PluRecordShape& s) {
    return s.sizes.sizes[0] - trailerBytes(s);
}

// The values of a family's field 1, in order. The print station byte, like the program, tax and tare
// bytes, is a byte of bits: PS2PrintOnReceipt bit 0, PS21to7 bits 1-7; the tare byte holds TareTable6to7
// in bits 6-7. The product retrievals keep these bits with each row, so that they go back as the
// register held them (see retrieve::PluStatus).
void pluModelBytes(RecordBuilder& r, const ProductValue& v, const PluRecordShape& s) {
    const qsizetype start = r.size();
    const int t = s.regtype;
    const base::LayoutGroup group = base::layoutGroupOf(t);
    using enum base::LayoutGroup;
    auto dec = [&](const char* column, int digits = 2) { r.dec(v(named(column)), digits); };
    auto hex = [&](const char* column) { r.bin(v(named(column)), 2); };
    auto program = [&] { r.bin(programByte(v, t, false), 2); };
    auto kp = [&] {
        dec("KP1", 1);
        dec("KP2", 1);
    };
    auto print = [&] { r.bin(weighted(v, {{"PS2PrintOnReceipt", 1}, {"PS21to7", 2}}), 2); };
    auto tare = [&] {
        r.bin(weighted(v, {{"TareTableTareNo", 1}, {"TareTableScaleEntry", 16}, {"TareTable6to7", 64}}), 2);
    };
    auto hourly = [&] {
        for (int n = 1; n <= 3; ++n)
            r.dec(v(col("HourlyGroup", n)), 2);
    };
    auto recipes = [&](int count) {
        for (int n = 1; n <= count; ++n)
            r.dec(v(col("RecipeTableNo", n)), 4);
    };
    auto keyAttribute = [&] {
        const auto a = wholeNumber(v(QStringLiteral("KeyAttribute")));
        r.bin(a && *a == 0 ? std::optional<qint64>(14) : a, 2);
    };

    if (s.eanFile) {
        // Both families keep the 370's places; the 240 family has no printers there. The low bits of
        // an EAN's program byte are its non-accessed-record setting: its amount entry is always Preset.
        dec("DeptNum");
        dec("BaseQty");
        if (isMc240s(t)) {
            r.zeros(2);
        } else {
            kp();
            print();
        }
        r.bin(programByte(v, t, true), 2);
        hex("ProgramTax");
        dec("CommissionNo");
        if (!isMc240s(t)) {
            tare();
            dec("MixMatchTableNo");
        }
        return;
    }
    if (group == A) {
        dec("DeptNum");
        program();
    } else if (group == B) {
        // These two keep their commission and mix and match table as binary bytes.
        dec("DeptNum");
        dec("BaseQty");
        program();
        hex("ProgramTax");
        hex("CommissionNo");
        r.zeros(1);
        hex("MixMatchTableNo");
    } else if (group == C) {
        dec("DeptNum");
        dec("BaseQty");
        program();
        hex("ProgramTax");
        r.zeros(2);
    } else if (group == D) {
        dec("DeptNum");
        dec("BaseQty");
        kp();
        program();
        hex("ProgramTax");
    } else if (group == E) {
        dec("DeptNum");
        dec("BaseQty");
        kp();
        print();
        program();
        hex("ProgramTax");
        dec("CommissionNo");
        tare();
        dec("GroupNumber");
        dec("PintQty");
    } else {
        const bool long890 = group == G;
        dec("DeptNum");
        program();
        hex("ProgramTax");
        dec("CommissionNo");
        tare();
        dec("CondimentProgram");
        dec("CondimentTableNo");
        dec("LinkSetType");
        dec("LinkSetTableNo");
        dec(long890 ? "PromotionTableNo" : "MixMatchTableNo");
        dec("BaseQty");
        recipes(long890 ? 7 : 3);
        hourly();
        dec("GroupNumber");
        kp();
        print();
        dec("PintQty");
        if (long890) {
            keyAttribute();
            // Where field 1 has no byte for HappyHour before its trailer (an 891's field of 34 bytes), its
            // last byte is the promotion group's, from which the retrieval reads both.
            if (s.descriptions.second && (r.size() - start) / 2 < contentBytes(s)) hex("HappyHour");
        }
    }
}

void pluTrailer(RecordBuilder& r, const ProductValue& v, const PluRecordShape& s) {
    if (endsWithPromoGroup(s)) {
        r.dec(v(QStringLiteral("PromoGroup")), 2);
        return;
    }
    const int bytes = gamingBytes(s);
    if (bytes == 3)
        r.bin(std::optional<qint64>(flagSum(
                  v, {{"GamingAllowAccrue", 1}, {"GamingAllowRedeem", 2}, {"GamingUseMultiplier", 4}})),
              2);
    if (bytes > 0) r.dec(v(QStringLiteral("PointsX")), 4);
}

// `size` bytes of amounts of three bytes each; slots past the seventh hold 0.
void amounts(RecordBuilder& r, const ProductValue& v, const char* stem, int size) {
    const qsizetype start = r.size();
    for (int n = 1; n <= size / 3; ++n)
        r.money(n <= rowSlots ? v(col(stem, n)) : QVariant(), 6);
    r.padTo(start, size);
}

// N texts in `size` bytes, each of size \ N bytes; zero bytes fill what the slots leave.
void texts(RecordBuilder& r, const QList<QVariant>& all, int count, int size, int16_t regtype,
           const QString& pad) {
    const qsizetype start = r.size();
    if (count > 0) {
        for (int n = 0; n < count; ++n)
            r.text(n < all.size() ? all[n] : QVariant(), regtype, size / count, pad);
    }
    r.padTo(start, size);
}

bool isEmptyText(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

} // namespace

bool hasPluLayout(int regtype) {
    return base::layoutGroupOf(regtype) != base::LayoutGroup::none;
}

bool keepsEanFile(int regtype) {
    return base::modelHas(regtype, base::Ability::eanFile);
}

QList<int> pluFieldList(int regtype, bool eanFile, int eanFieldCount) {
    // The fields the EAN retrieval reads: an EAN has no pint prices, and the variants keep their points
    // in the file's last field.
    if (eanFile)
        return eanHasPromoGroup(regtype) && eanFieldCount > 4 ? QList<int>{1, 3, 4, eanFieldCount}
                                                              : QList<int>{1, 3, 4};
    // The fields the product retrieval reads: the 891 has no display descriptions, so a field 20 of its
    // file is neither read nor sent.
    QList<int> fields{1, 3, 4, 7};
    if (hasDisplayDescriptions(regtype)) fields << 20;
    if (hasPromoGroup(regtype)) fields << 47;
    return fields;
}

DescriptionFault descriptionLayoutOf(int16_t pricesBytes, int16_t descriptionBytes,
                                     DescriptionLayout& layout) {
    layout = {};
    if (descriptionBytes == 48) {
        layout.count = pricesBytes / 3;
        return layout.count == 3 || layout.count == 4 ? DescriptionFault::none
                                                      : DescriptionFault::pricesNotThreeOrFour;
    }
    bool second = false;
    const int16_t count = linkutil::descNum890(descriptionBytes, second);
    if (count < 0) return DescriptionFault::noRule;
    layout = {count, second};
    return DescriptionFault::none;
}

std::optional<QByteArray> pluRecord(const ProductValue& v, const QString& code, const PluRecordShape& s) {
    if (!hasPluLayout(s.regtype)) return std::nullopt;
    const auto size = [&](int field) { return int(s.sizes.sizes[field - 1]); };
    RecordBuilder r;
    r.dec(QVariant(code), 2 * s.labelSize);

    const qsizetype field1 = r.size();
    pluModelBytes(r, v, s);
    r.padTo(field1, contentBytes(s));
    pluTrailer(r, v, s);

    amounts(r, v, "Price", size(3));

    const int count = s.eanFile                           ? 1
                      : hasDisplayDescriptions(s.regtype) ? qMax(1, size(20) / 16)
                                                          : s.descriptions.count;
    QString first = isEmptyText(v(QStringLiteral("Description1")))
                        ? QString()
                        : v(QStringLiteral("Description1")).toString();
    if (s.trimDescription) first = first.left(15);
    QList<QVariant> descriptions{first}, displays;
    for (int n = 2; n <= rowSlots; ++n) {
        const QVariant d = v(col("Description", n));
        descriptions.append(isEmptyText(d) ? QVariant(first) : d);
    }
    for (int n = 1; n <= rowSlots; ++n) {
        const QVariant d = v(col("DisplayDesc", n));
        displays.append(isEmptyText(d) ? QVariant(first) : d);
    }
    const QString pad = !s.eanFile && base::layoutGroupOf(s.regtype) == base::LayoutGroup::B
                            ? QStringLiteral("20")
                            : QStringLiteral("00");
    texts(r, descriptions, count, size(4), s.regtype, pad);
    if (size(7) != 0) amounts(r, v, "PintPrice", size(7));
    if (!s.eanFile && hasDisplayDescriptions(s.regtype)) texts(r, displays, count, size(20), s.regtype, pad);
    if (const int field = pointsField(s); field > 0) {
        const qsizetype start = r.size();
        for (int n = 1; n <= size(field) / 2; ++n)
            r.dec(n <= rowSlots ? v(col("Points", n)) : QVariant(), 4);
        r.padTo(start, size(field));
    }
    return r.result();
}

} // namespace sending
