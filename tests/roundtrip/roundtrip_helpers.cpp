/*
 * Runs a round trip on the simulated register and compares the outcome. A test fills files and
 * tables through the rig, which then retrieves them, keeps a copy, empties the register and sends.
 * The comparison needs that copy, so it has a meaning only after a successful round trip.
 */
#include "roundtrip_helpers.h"

#include "link/LinkFaults.h"
#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"
#include "sim/SimKeysAndTexts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

RoundTripRig::RoundTripRig(int regtype, int transport) : RegisterRig(transport, regtype) {
    retrieve::installRetrievalHandlers();
}

// Options outlast the rig, so a gaming setting would otherwise reach the next test.
RoundTripRig::~RoundTripRig() {
    testsupport::setOptions({});
}

sim::SimFile& RoundTripRig::file(int number, int label, const QList<int>& sizes, int capacity) {
    sim::SimFile& f = sim::addKeyedFile(reg(), number, label, sizes, capacity);
    // Without a directory entry the program would not know the file or its field sizes.
    enterDirectory(f);
    return f;
}

void RoundTripRig::table(int area, const QByteArray& bytes) {
    reg().ramAreas[area] = bytes;
}

void RoundTripRig::gaming(int option23) {
    testsupport::setOptions("gamingconfiguration = " + QByteArray::number(option23) + "\r\n");
}

// Reads the register as it is at the moment of the call, so it also supplies the copy taken before
// the send.
QMap<int, QList<QByteArray>> RoundTripRig::recordsAfter() {
    QMap<int, QList<QByteArray>> out;
    for (auto it = reg().files.cbegin(); it != reg().files.cend(); ++it)
        out.insert(it.key(), it->records);
    return out;
}

QMap<int, QByteArray> RoundTripRig::tablesAfter() {
    return reg().ramAreas;
}

bool RoundTripRig::retrieveAndSendBack(const std::function<bool(comms::comms_t&)>& retrieve,
                                       const std::function<bool(comms::comms_t&)>& send) {
    if (!retrieve(ct())) {
        ADD_FAILURE() << "retrieval failed, lastLinkError " << comms::lastLinkError;
        return false;
    }
    recordsBefore = recordsAfter();
    tablesBefore = tablesAfter();
    // An empty register would compare equal to itself and prove nothing, hence the count.
    qsizetype held = tablesBefore.size();
    for (const QList<QByteArray>& records : recordsBefore)
        held += records.size();
    if (held == 0) {
        ADD_FAILURE() << "the register held nothing to send back";
        return false;
    }
    // Only the records go; the files stay for the sender to write into.
    for (sim::SimFile& f : reg().files)
        f.records.clear();
    reg().ramAreas.clear();
    if (!send(ct())) {
        ADD_FAILURE() << "send failed, lastLinkError " << comms::lastLinkError;
        return false;
    }
    return true;
}

void expectSameBytes(RoundTripRig& rig) {
    const QMap<int, QList<QByteArray>> after = rig.recordsAfter();
    for (auto it = rig.recordsBefore.cbegin(); it != rig.recordsBefore.cend(); ++it) {
        SCOPED_TRACE(
            QStringLiteral("file %1h").arg(it.key(), 2, 16, QLatin1Char('0')).toUpper().toStdString());
        const QList<QByteArray> got = after.value(it.key());
        // Equal sizes keep the index below valid; a mismatch ends the whole comparison.
        ASSERT_EQ(got.size(), it->size());
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].toStdString(), (*it)[i].toStdString()) << "record " << i;
    }
    const QMap<int, QByteArray> tables = rig.tablesAfter();
    for (auto it = rig.tablesBefore.cbegin(); it != rig.tablesBefore.cend(); ++it)
        EXPECT_EQ(tables.value(it.key()).toHex().toUpper().toStdString(), it->toHex().toUpper().toStdString())
            << "RAM table " << QByteArray::number(it.key(), 16).toUpper().toStdString() << "h";
}

// Longer text is cut: AB in 4 bytes gives 41420000, ABCDE gives 41424344. An empty pad would never
// end the loop.
QByteArray textBytes(const QByteArray& text, int bytes, const QByteArray& pad) {
    QByteArray hex = text.left(bytes).toHex().toUpper();
    while (hex.size() < 2 * bytes)
        hex += pad;
    return hex;
}
