#pragma once

#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "support/RegisterRig.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// A register rig as the Send run leaves it for a sender, the working database holding the register's
// directory.
class SendRig : public RegisterRig {
public:
    using RegisterRig::RegisterRig;

    // File `number` in the register's store (with `count` records) and its row in the program's directory,
    // read from the header the register gives for it.
    sim::SimFile& file(int number, int label, const QList<int>& sizes, int count = 0);
    // The program's directory row only, as a header of such a file would give it.
    void fdsRow(int number, int label, const QList<int>& sizes, int records = 10);
    // A row of the register (its number and, unless given, its type filled in).
    void insert(const QString& table, QVariantMap row);
};

// A reason that a step before the call left in lastLinkError.
inline constexpr int untouched = 77;

// `bytes` zero bytes, or blanks, as hex digits.
inline QByteArray z(int bytes) {
    return QByteArray(2 * bytes, '0');
}
inline QByteArray blanks(int bytes) {
    return QByteArray("20").repeated(bytes);
}

// The product of the worked example, COFFEE at 2.50 in department 7: its columns but the code.
QVariantMap coffeeProduct();

// A row of a table every register shares (products, departments, links).
void insertRow(platform::dao::Database& db, const QString& table, const QVariantMap& row);

// Options read from "key = value" lines for the life of the object; the defaults again afterwards.
class ScopedOptions {
public:
    explicit ScopedOptions(const QByteArray& lines);
    ~ScopedOptions();
    ScopedOptions(const ScopedOptions&) = delete;
    ScopedOptions& operator=(const ScopedOptions&) = delete;
};

// Runs a send that must put nothing on the wire: it returns `result` and leaves `reason` in
// lastLinkError (set to untouched before).
void expectNothingSent(SendRig& rig, const std::function<bool(runstate::comms_t&)>& send, bool result,
                       int reason);
// Runs a sender that must refuse without a reason of its own: False, lastLinkError left as it was, and
// nothing on the wire.
void expectQuietRefusal(SendRig& rig, bool (*sender)(runstate::comms_t&));

// The transports every sender is shown over.
inline const QList<int> wireTransports = {runstate::commsSerial, runstate::commsMws};
