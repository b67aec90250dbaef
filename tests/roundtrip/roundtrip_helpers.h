#pragma once

#include "runstate/comms_t.h"
#include "sim/SimRecords.h"
#include "sim/SimRegister.h"
#include "support/RegisterRig.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <functional>

// A register's programming read into the working database and sent straight back: the register's files
// and RAM tables as they were before the retrieval, to compare with what the send leaves in them.
class RoundTripRig : public RegisterRig {
public:
    explicit RoundTripRig(int regtype, int transport = comms::commsMws);
    ~RoundTripRig();

    // A register file, empty, listed in the register's and in the program's directory.
    sim::SimFile& file(int number, int label, const QList<int>& sizes, int capacity = 100);
    // A RAM table the register answers a read of `area` with, and a raw send writes into.
    void table(int area, const QByteArray& bytes);
    // Option 23 "Gaming Configuration" for the life of the rig.
    void gaming(int option23);

    // Runs the retrieval, keeps what the register held, empties its files and tables, runs the sender.
    // False, with a failure of the test that names the reason, when either fails.
    [[nodiscard]] bool retrieveAndSendBack(const std::function<bool(comms::comms_t&)>& retrieve,
                                           const std::function<bool(comms::comms_t&)>& send);

    // What the register held before the send, and holds now.
    QMap<int, QList<QByteArray>> recordsBefore, recordsAfter();
    QMap<int, QByteArray> tablesBefore, tablesAfter();
};

// Expects the register to hold after the round trip exactly what it held before: every record of every
// file, every byte of every RAM table.
void expectSameBytes(RoundTripRig& rig);

// `text` as hex pairs of its character codes, padded with `pad` (a byte as two hex digits) to `bytes`.
QByteArray textBytes(const QByteArray& text, int bytes, const QByteArray& pad = "00");
