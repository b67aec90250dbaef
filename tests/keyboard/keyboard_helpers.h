#pragma once

#include "platform/dao/Dao.h"
#include "runstate/comms_t.h"
#include "sim/SimKeyboard5800.h"
#include "support/LinkOverTransport.h"
#include "support/TestSupport.h"
#include "support/WorkingDatabase.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

// A KV-5800 register on one transport holding a whole keyboard, and the program's working database with
// the run's connection in TlCt, as the Send and Retrieve runs leave them for the keyboard's procedures.
class KeyboardRig {
public:
    explicit KeyboardRig(int transport, int regtype = 5800,
                         const sim::Keyboard5800& kb = sim::wholeKeyboard5800());
    ~KeyboardRig();

    comms::comms_t& ct() { return link->ct(); }
    sim::SimRegister& reg() { return link->reg; }
    dao::Database& db() { return work.db(); }
    QString regno() { return ct().regno; }

    // The Retrieve run's section around the retrieval: its transaction, rolled back on failure.
    bool retrieveSection();
    // The register's keyboard files written for the keyboard-file transport.
    void writeKeyboardFiles();

    int rows(const QString& table);
    QList<QVariantList> all(const QString& sql);
    // Every row of the register's five keyboard tables and its directory, to compare before and after.
    QList<QVariantList> everything();
    // The register's directory row of file B3h, as the retrieval or a test puts it there.
    void directKeyDirectory();

    testsupport::CommsLogFile log;
    testsupport::WorkingDatabase work;
    std::unique_ptr<LinkOverTransport> link;
};

// Goes silent (serial) or closes the connection (HTTP, socket) after `n` packets of the read `job`.
void dropLineOnJob(KeyboardRig& rig, const QByteArray& job, int n);

const char* transportName(int transport);
inline const QList<int> wireTransports = {comms::commsSerial, comms::commsWeb, comms::commsMws};
