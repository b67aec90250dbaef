#pragma once

#include "platform/dao/Dao.h"
#include "runstate/comms_t.h"
#include "sim/SimKeyboard5800.h"
#include "support/RegisterRig.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

// A register rig with a KV-5800 holding a whole keyboard, as the Send and Retrieve runs leave it for
// the keyboard's procedures.
class KeyboardRig : public RegisterRig {
public:
    explicit KeyboardRig(int transport, int regtype = 5800,
                         const sim::Keyboard5800& kb = sim::wholeKeyboard5800());
    ~KeyboardRig();

    // The Retrieve run's section around the retrieval: its transaction, rolled back on failure.
    bool retrieveSection();
    // The register's keyboard files written for the keyboard-file transport.
    void writeKeyboardFiles();

    int rows(const QString& table);
    QList<QVariantList> all(const QString& sql);
    // Every row of the register's five keyboard tables and its directory, to compare before and after.
    QList<QVariantList> everything();
};

// Goes silent (serial) or closes the connection (HTTP, socket) after `n` packets of the read `job`.
void dropLineOnJob(KeyboardRig& rig, const QByteArray& job, int n);

inline const QList<int> wireTransports = {runstate::commsSerial, runstate::commsWeb, runstate::commsMws};
