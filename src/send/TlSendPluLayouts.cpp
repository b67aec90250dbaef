#include "send/TlSendPluLayouts.h"

#include "linkutil/TlMiscCodecs.h"
#include "send/RecordBuilder.h"
#include "send/TlSendLayouts.h"

#include <QHash>
#include <QPair>

namespace sending {

namespace {

constexpr int rowSlots = 7; // a product has seven prices, descriptions, points, ...

bool hasPromoGroup(int regtype) {
    return isOneOf(regtype, {371, 391, 871, 891, 5801});
}
bool hasDisplayDescriptions(int regtype) {
    return isOneOf(regtype, {5800, 5801, 5899});
}
bool hasPoints(int regtype, bool eanFile) {
    return eanFile ? isOneOf(regtype, {371, 391}) : hasPromoGroup(regtype);
}

// The column names of the numbered families, made once: every product asks for the same ones.
QString col(const char* stem, int n) {
    static QHash<QPair<QByteArray, int>, QString> made;
    const QPair<QByteArray, int> key(QByteArray::fromRawData(stem, qstrlen(stem)), n);
    const auto it = made.constFind(key);
    if (it != made.cend()) return *it;
    const QString name = QLatin1StringView(stem) + QString::number(n);
    made.insert({QByteArray(stem), n}, name);
    return name;
}

// The program byte; on the 107 and 160 the amount entry alone, 0 to 3.
std::optional<qint64> programByte(const ProductValue& v, int regtype) {
    const auto entry = wholeNumber(v(QStringLiteral("ProgramAmountEntry")));
    if (!entry) return std::nullopt;
    if (regtype == 107 || regtype == 160) {
        if (*entry > 3) return std::nullopt;
        return *entry == 1 ? 0 : 1;
    }
    return weighted(v, {{"ProgramPrintOnClerkReport", 128}, {"ProgramPriceShift", 32}, {"Program3to4", 4}},
                    *entry);
}

// The values of a family's field 1, in order.
void pluModelBytes(RecordBuilder& r, const ProductValue& v, const PluRecordShape& s) {
    const int t = s.regtype;
    auto dec = [&](const char* column, int digits = 2) { r.dec(v(QString::fromLatin1(column)), digits); };
    auto hex = [&](const char* column) { r.bin(v(QString::fromLatin1(column)), 2); };
    auto program = [&] { r.bin(programByte(v, t), 2); };
    auto kp = [&] {
        dec("KP1", 1);
        dec("KP2", 1);
    };
    auto print = [&] { r.dec(weighted(v, {{"PS2PrintOnReceipt", 1}, {"PS21to7", 2}}), 2); };
    auto tare = [&] { r.bin(weighted(v, {{"TareTableTareNo", 1}, {"TareTableScaleEntry", 16}}), 2); };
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
        dec("DeptNum");
        dec("BaseQty");
        if (isOneOf(t, {244, 254})) {
            program();
            hex("ProgramTax");
            dec("CommissionNo");
            r.zeros(1);
        } else {
            kp();
            print();
            program();
            hex("ProgramTax");
            dec("CommissionNo");
            tare();
            dec("MixMatchTableNo");
        }
        return;
    }
    if (isOneOf(t, {107, 160})) {
        dec("DeptNum");
        program();
    } else if (isOneOf(t, {120, 130})) {
        dec("DeptNum");
        dec("BaseQty");
        program();
        hex("ProgramTax");
        dec("CommissionNo");
        r.zeros(1);
        dec("MixMatchTableNo");
    } else if (isOneOf(t, {240, 244, 254, 260, 270})) {
        dec("DeptNum");
        dec("BaseQty");
        program();
        hex("ProgramTax");
        r.zeros(2);
    } else if (t == 350) {
        dec("DeptNum");
        dec("BaseQty");
        kp();
        program();
        hex("ProgramTax");
    } else if (isOneOf(t, {370, 371, 390, 391})) {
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
        const bool long890 = isOneOf(t, {890, 891, 5800, 5801, 5899});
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
            if (s.descriptions.second) hex("HappyHour");
        }
    }
}

// The bytes the gaming option adds at the end of field 1 when the register has TCP/IP settings.
int gamingBytes(const PluRecordShape& s) {
    if (!s.hasTcpConfig) return 0;
    return s.gaming == 1 ? 2 : s.gaming == 2 ? 3 : 0;
}

void pluTrailer(RecordBuilder& r, const ProductValue& v, const PluRecordShape& s) {
    if (hasPromoGroup(s.regtype) && (!s.eanFile || isOneOf(s.regtype, {371, 391})))
        r.dec(v(QStringLiteral("PromoGroup")), 2);
    if (!s.hasTcpConfig || (s.gaming != 1 && s.gaming != 2)) return;
    if (s.gaming == 2)
        r.bin(std::optional<qint64>(flagSum(
                  v, {{"GamingAllowAccrue", 1}, {"GamingAllowRedeem", 2}, {"GamingUseMultiplier", 4}})),
              2);
    r.dec(v(QStringLiteral("PointsX")), 4);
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
    return isOneOf(regtype, {107, 160, 120, 130, 240, 244, 254, 260, 270, 350,  370,  371,
                             390, 391, 360, 380, 870, 871, 872, 890, 891, 5800, 5801, 5899});
}

bool keepsEanFile(int regtype) {
    return isOneOf(regtype, {244, 254, 370, 371, 390, 391});
}

QList<int> pluFieldList(int regtype, bool eanFile) {
    if (eanFile) return isOneOf(regtype, {371, 391}) ? QList<int>{1, 3, 4, 7, 47} : QList<int>{1, 3, 4, 7};
    if (isOneOf(regtype, {891, 5801})) return {1, 3, 4, 7, 20, 47};
    if (isOneOf(regtype, {371, 391, 871})) return {1, 3, 4, 7, 47};
    if (isOneOf(regtype, {5800, 5899})) return {1, 3, 4, 7, 20};
    return {1, 3, 4, 7};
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
    if (!s.eanFile) {
        const int lessOne = isOneOf(s.regtype, {107, 371, 391, 871, 891, 5801}) ? 1 : 0;
        r.padTo(field1, size(1) - lessOne - gamingBytes(s));
    }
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
    const QString pad =
        !s.eanFile && isOneOf(s.regtype, {120, 130}) ? QStringLiteral("20") : QStringLiteral("00");
    texts(r, descriptions, count, size(4), s.regtype, pad);
    if (size(7) != 0) amounts(r, v, "PintPrice", size(7));
    if (!s.eanFile && hasDisplayDescriptions(s.regtype)) texts(r, displays, count, size(20), s.regtype, pad);
    if (hasPoints(s.regtype, s.eanFile)) {
        const qsizetype start = r.size();
        for (int n = 1; n <= size(47) / 2; ++n)
            r.dec(n <= rowSlots ? v(col("Points", n)) : QVariant(), 4);
        r.padTo(start, size(47));
    }
    return r.result();
}

} // namespace sending
