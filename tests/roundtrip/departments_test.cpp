// Departments of every model family retrieved from the simulated register and sent straight back: the
// register holds the same bytes afterwards. Every value is non-zero and differs from its neighbours; a
// minus department goes back the same with its price stored negative, as the user may enter it.
#include "retrieve/DeptRetrieval.h"
#include "roundtrip_helpers.h"
#include "send/TlSend.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int deptFile = 0x01, tcpFile = 0x0F;

bool isOneOf(int regtype, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), regtype) != types.end();
}

struct DeptCase {
    const char* name;
    int regtype;
    int fieldOne; // bytes
    int gaming = 0;
};

sim::SimDept fullDepartment(const DeptCase& c) {
    const bool layoutA = isOneOf(c.regtype, {107, 160});
    sim::SimDept d;
    d.number = 42;
    // The first family keeps only the minus flag for a group.
    d.group = layoutA ? 10 : 12;
    // The first family's own halo, which it is always sent.
    d.halo = c.regtype == 107 ? 8 : c.regtype == 160 ? 7 : 34;
    // Item VP 1, print on clerk report 1, SICS 3 (elsewhere on the first family), Program3 1, receipt
    // type 1, amount entry 2.
    d.program = layoutA ? 0xCE : 0xFE;
    d.sics = 1;
    d.tax = 0xA5;
    d.commission = 56;
    d.kp1 = 7;
    d.kp2 = 8;
    d.ps2 = 0xE5;  // PS2PrintOnReceipt 1, PS21to7 72h
    d.tare = 0xEB; // TareTable6to7 3, scale entry 2, tare 11
    d.keyAttribute = 0x0C;
    d.promoGroup = 91;
    if (c.gaming > 0) d.pointsX = 1234;
    if (c.gaming == 2) d.gamingFlags = 5;
    d.priceCents = 123456;
    d.description = "SALADS AND SOUP";
    d.displayDescription = "SOUP AND SALADS!";
    return d;
}

} // namespace

TEST(DepartmentsRoundTrip, EveryModelFamilyGetsItsBytesBack) {
    const DeptCase cases[] = {
        {"A: LZ-C107", 107, 5},
        {"A: MC-B160", 160, 5},
        {"B: MC-B120", 120, 6},
        {"C: MC-B240", 240, 6},
        {"C: MC-B240S of type 244", 244, 7},
        {"D: MC-B350", 350, 6},
        {"E: MC-B370", 370, 8},
        {"E: MC-B370, option 23 = 2", 370, 11, 2},
        {"E: MC-B370 of type 371", 371, 9},
        {"F: KV-360", 360, 10},
        {"F: MC-B870, option 23 = 1", 870, 10, 1},
        {"F: MC-B870 of type 871", 871, 9},
        {"G: MC-B890", 890, 9},
        {"G: MC-B890 of type 891", 891, 10},
        {"G: KV-5800", 5800, 9},
        {"G: KV-5800 of type 5801", 5801, 12},
    };
    for (const DeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoundTripRig rig(c.regtype);
        if (c.gaming > 0) {
            rig.file(tcpFile, 1, {40});
            rig.gaming(c.gaming);
        }
        const bool kv5800 = isOneOf(c.regtype, {5800, 5801});
        QList<int> sizes{c.fieldOne, 0, 3, 15};
        if (kv5800) sizes << QList<int>(15, 0) << 16;
        sim::SimFile& f = rig.file(deptFile, 1, sizes);
        sim::SimDept minus = fullDepartment(c);
        minus.number = 43;
        minus.group = 10;
        if (!isOneOf(c.regtype, {107, 160})) minus.halo = 56;
        f.records << sim::encodeDept(fullDepartment(c), f, c.regtype) << sim::encodeDept(minus, f, c.regtype);
        const auto sendNegated = [](runstate::comms_t& ct) {
            ct.db.Execute("UPDATE tblDepartments SET Price = -Price WHERE Discount <> 0");
            return sending::sendDEPTFile(ct, false);
        };
        if (rig.retrieveAndSendBack(retrieve::getDepts, sendNegated)) expectSameBytes(rig);
    }
}
