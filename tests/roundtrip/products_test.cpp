// Products and EANs of every layout group retrieved from the simulated register into the working
// database and sent straight back (ALL): the register holds the same bytes afterwards. Every value of a
// record is non-zero and differs from its neighbours, so a decoder or encoder that takes a bit or a
// character from the wrong place changes what comes back.
#include "retrieve/EanRetrieval.h"
#include "retrieve/PluRetrieval.h"
#include "roundtrip_helpers.h"
#include "send/TlSend.h"

#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int pluFile = 0x11, eanFile = 0x31, tcpFile = 0x0F;

// Field sizes by field number, as a directory lists them (fields without a size are 0).
QList<int> sizesOf(const QMap<int, int>& sizes) {
    QList<int> out(sizes.isEmpty() ? 0 : sizes.lastKey(), 0);
    for (auto it = sizes.begin(); it != sizes.end(); ++it)
        out[it.key() - 1] = it.value();
    return out;
}

bool isOneOf(int regtype, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), regtype) != types.end();
}

// `count` texts that fill `bytes` in equal slices, each different and without a blank at its end.
QList<QByteArray> texts(const QByteArray& stem, int count, int bytes) {
    QList<QByteArray> out;
    for (int n = 0; n < count; ++n) {
        QByteArray t = stem + QByteArray::number(n + 1);
        while (t.size() < bytes / count)
            t += char('A' + (t.size() + n) % 26);
        out << t.left(bytes / count);
    }
    return out;
}

QList<int> amounts(int first, int count) {
    QList<int> out;
    for (int n = 0; n < count; ++n)
        out << first + 111111 * n;
    return out;
}

struct ProductCase {
    const char* name;
    int regtype;
    int label;
    QMap<int, int> sizes; // of file 11h
    int gaming = 0;       // option 23, with file 0Fh in the directory
    bool secondLayout = false;
};

// Two program bytes that between them set every bit, each field of the byte a different value in each:
// print on clerk report 1, price shift 3, Program3to4 2, non-accessed record 0, amount entry 1; and print
// on clerk report 0, price shift 1, Program3to4 1, non-accessed record 1 ("Delete by Z"), amount entry 2.
constexpr int programBytes[] = {0xF1, 0x2E};

// A product holding every value the layout of `c` keeps, each its own non-zero value.
sim::SimPlu fullProduct(const ProductCase& c, int program = programBytes[0]) {
    const int t = c.regtype;
    const auto size = [&](int field) { return c.sizes.value(field); };
    sim::SimPlu p;
    p.code = 123;
    p.dept = 12;
    p.baseQty = 34;
    p.program = program;
    p.tax = 0xA5;
    p.kp1 = 7;
    p.kp2 = 8;
    p.ps2 = 0xE5; // PS2PrintOnReceipt 1, PS21to7 72h
    p.commission = isOneOf(t, {120, 130}) ? 0x1A : 56;
    p.tare = 0xAB; // TareTable6to7 2, scale entry 2, tare 11
    p.condimentProgram = 13;
    p.condimentTable = 24;
    p.linkValue = 3;
    p.linkSetTable = 45;
    p.mixMatch = isOneOf(t, {120, 130}) ? 0x2C : 46;
    p.promotionTable = 57;
    p.group = 68;
    p.pintQty = 79;
    p.keyAttribute = 0x0C;
    p.happyHour = c.secondLayout ? 0x5A : 0;
    p.promoGroup = 91;
    p.recipes = {1111, 2222, 3333, 4444, 5555, 6666, 7777};
    p.hourly = {21, 32, 43};
    if (c.gaming > 0) p.pointsX = 1234;
    if (c.gaming == 2) p.gamingFlags = 5;
    p.prices = amounts(123456, size(3) / 3);
    const int count = isOneOf(t, {5800, 5801, 5899}) ? size(20) / 16
                      : isOneOf(t, {360, 380, 890, 891})
                          ? (size(4) == 48 ? size(3) / 3 : size(4) / (c.secondLayout ? 20 : 12))
                          : 1;
    p.descriptions = texts("DESC", count, count * (size(4) / count));
    if (isOneOf(t, {5800, 5801, 5899})) p.displayDescriptions = texts("SHOW", count, size(20));
    p.pintPrices = amounts(234567, size(7) / 3);
    p.points = QList<int>{4321, 5432, 6543, 7654}.mid(0, size(47) / 2);
    return p;
}

} // namespace

TEST(ProductsRoundTrip, EveryLayoutGroupGetsItsBytesBack) {
    const ProductCase cases[] = {
        {"A: LZ-C107", 107, 2, {{1, 2}, {3, 3}, {4, 12}}},
        {"A: MC-B160", 160, 2, {{1, 2}, {3, 3}, {4, 16}}},
        {"B: MC-B120", 120, 3, {{1, 7}, {3, 6}, {4, 16}}},
        {"C: MC-B240", 240, 3, {{1, 6}, {3, 6}, {4, 12}}},
        {"D: MC-B350", 350, 3, {{1, 5}, {3, 3}, {4, 12}}},
        {"E: MC-B370", 370, 7, {{1, 10}, {3, 9}, {4, 16}, {7, 3}}},
        {"E: MC-B370, option 23 = 2", 370, 7, {{1, 13}, {3, 9}, {4, 16}, {7, 3}}, 2},
        {"E: MC-B370 of type 371", 371, 7, {{1, 11}, {3, 9}, {4, 16}, {7, 3}, {47, 4}}},
        {"E: MC-B390 of type 391, a longer field 1", 391, 7, {{1, 12}, {3, 9}, {4, 16}, {7, 3}, {47, 4}}},
        {"F: KV-360", 360, 7, {{1, 24}, {3, 9}, {4, 36}, {7, 3}}},
        {"F: MC-B870, option 23 = 1", 870, 7, {{1, 26}, {3, 6}, {4, 12}, {7, 6}}, 1},
        {"F: MC-B870 of type 871", 871, 7, {{1, 25}, {3, 9}, {4, 12}, {7, 3}, {47, 4}}},
        {"G: MC-B890, four descriptions", 890, 7, {{1, 33}, {3, 12}, {4, 48}, {7, 6}}},
        {"G: MC-B890, second layout", 890, 7, {{1, 34}, {3, 6}, {4, 41}, {7, 6}}, 0, true},
        {"G: MC-B890, option 23 = 2", 890, 7, {{1, 36}, {3, 9}, {4, 48}, {7, 3}}, 2},
        {"G: MC-B890 of type 891, second layout, HappyHour and the promotion group in one byte",
         891,
         7,
         {{1, 34}, {3, 6}, {4, 41}, {7, 6}, {47, 8}},
         0,
         true},
        {"G: MC-B890 of type 891, second layout, a field 20 it does not use",
         891,
         7,
         {{1, 35}, {3, 6}, {4, 41}, {7, 6}, {20, 16}, {47, 8}},
         0,
         true},
        {"G: KV-5800", 5800, 7, {{1, 33}, {3, 9}, {4, 48}, {7, 3}, {20, 48}}},
        {"G: KV-5800 of type 5801", 5801, 7, {{1, 34}, {3, 9}, {4, 48}, {7, 3}, {20, 48}, {47, 6}}},
        {"G: KV-5800 of type 5899", 5899, 7, {{1, 33}, {3, 6}, {4, 32}, {7, 3}, {20, 32}}},
        {"G: KV-5800 of type 5899, option 23 = 1: a smart-card variant has no gaming tail",
         5899,
         7,
         {{1, 33}, {3, 6}, {4, 32}, {7, 3}, {20, 32}},
         1},
    };
    for (const ProductCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoundTripRig rig(c.regtype);
        if (c.gaming > 0) {
            rig.file(tcpFile, 1, {40});
            rig.gaming(c.gaming);
        }
        sim::SimFile& f = rig.file(pluFile, c.label, sizesOf(c.sizes), 5000);
        for (int i = 0; i < 2; ++i) {
            sim::SimPlu p = fullProduct(c, programBytes[i]);
            p.code += i;
            f.records << sim::encodePlu(p, f, c.regtype);
        }
        if (rig.retrieveAndSendBack(retrieve::GetPLUs, [](runstate::comms_t& ct) {
                return sending::sendPLUFile(ct, false, false);
            }))
            expectSameBytes(rig);
    }
}

// The models that keep EANs in file 31h: a PLU of six digits and an EAN-13 come back each to its file.
TEST(ProductsRoundTrip, EansComeBackToTheirOwnFile) {
    struct Case {
        const char* name;
        int regtype;
        QMap<int, int> pluSizes, eanSizes;
    };
    const Case cases[] = {
        {"MC-B240S of type 244", 244, {{1, 6}, {3, 6}, {4, 12}}, {{1, 7}, {3, 9}, {4, 12}}},
        {"MC-B250S of type 254", 254, {{1, 6}, {3, 6}, {4, 12}}, {{1, 7}, {3, 9}, {4, 12}}},
        {"MC-B370", 370, {{1, 10}, {3, 9}, {4, 16}}, {{1, 9}, {3, 9}, {4, 16}}},
        {"MC-B370 of type 371, points in the last field",
         371,
         {{1, 11}, {3, 9}, {4, 16}, {47, 4}},
         {{1, 10}, {3, 9}, {4, 16}, {10, 4}}},
        {"MC-B390 of type 391, a longer field 1 that ends with the promotion group",
         391,
         {{1, 12}, {3, 9}, {4, 16}, {47, 4}},
         {{1, 12}, {3, 9}, {4, 16}, {10, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundTripRig rig(c.regtype);
        sim::SimFile& plus = rig.file(pluFile, 3, sizesOf(c.pluSizes), 5000);
        plus.records << sim::encodePlu(fullProduct({c.name, c.regtype, 3, c.pluSizes}), plus, c.regtype);
        sim::SimFile& eans = rig.file(eanFile, 7, sizesOf(c.eanSizes), 5000);
        sim::SimEan e;
        e.digits = "4006381333931";
        e.formatDigit = '0'; // the digit the sender gives a 13-digit code
        e.dept = 21;
        e.baseQty = 43;
        e.kp1 = 6;
        e.kp2 = 5;
        e.ps2 = 0x6B;
        e.program = 0xF1; // print on clerk report 1, price shift 3, Program3to4 2, non-accessed record 1
        e.tax = 0x5A;
        e.commission = 65;
        e.tare = 0x9E; // TareTable6to7 2, scale entry 1, tare 14
        e.mixMatch = 87;
        e.promoGroup = 98;
        e.prices = amounts(345678, 3);
        e.description = texts("EAN", 1, c.eanSizes.value(4)).first();
        if (c.regtype == 371 || c.regtype == 391) e.points = {2468, 1357};
        eans.records << sim::encodeEan(e, eans, c.regtype);
        if (rig.retrieveAndSendBack(
                [](runstate::comms_t& ct) { return retrieve::GetPLUs(ct) && retrieve::GetEANs(ct); },
                [](runstate::comms_t& ct) { return sending::sendPLUFile(ct, false, false); }))
            expectSameBytes(rig);
    }
}
