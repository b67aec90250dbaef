#pragma once

#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "support/LinkOverTransport.h"
#include "support/TestSupport.h"
#include "support/WorkingDatabase.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

// One register on one transport, the program's working database holding its directory, and the run's
// connection in TlCt, as the Send run leaves them for a sender; the program's comms log is open to a file
// of its own, as it always is in a run.
class SendRig {
public:
    SendRig(int transport, int regtype);
    ~SendRig();

    comms::comms_t& ct() { return link->ct(); }
    sim::SimRegister& reg() { return link->reg; }
    dao::Database& db() { return work.db(); }
    QString regno() { return ct().regno; }

    // File `number` in the register's store (with `count` records) and its row in the program's directory,
    // read from the header the register gives for it.
    sim::SimFile& file(int number, int label, const QList<int>& sizes, int count = 0);
    // The program's directory row only, as a header of such a file would give it.
    void fdsRow(int number, int label, const QList<int>& sizes, int records = 10);
    // A row of the register (its number and, unless given, its type filled in).
    void insert(const QString& table, QVariantMap row);

    testsupport::CommsLogFile log;
    testsupport::WorkingDatabase work;
    std::unique_ptr<LinkOverTransport> link;

private:
    void enterDirectory(const sim::SimFile& f);
};

// A row of a table every register shares (products, departments, links).
void insertRow(dao::Database& db, const QString& table, const QVariantMap& row);

// Options read from "key = value" lines for the life of the object; the defaults again afterwards.
class ScopedOptions {
public:
    explicit ScopedOptions(const QByteArray& lines);
    ~ScopedOptions();
    ScopedOptions(const ScopedOptions&) = delete;
    ScopedOptions& operator=(const ScopedOptions&) = delete;
};

// Runs a sender that must refuse without a reason of its own: False, lastLinkError left as it was, and
// nothing on the wire.
void expectQuietRefusal(SendRig& rig, bool (*sender)(comms::comms_t&));

// The transports every sender is shown over.
inline const QList<int> wireTransports = {comms::commsSerial, comms::commsMws};
const char* transportName(int transport);
