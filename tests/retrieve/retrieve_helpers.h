#pragma once

#include "platform/dao/Dao.h"
#include "retrieve/RetrieveSection.h"
#include "runstate/comms_t.h"
#include "sim/SimRecords.h"
#include "support/LinkOverTransport.h"
#include "support/TestSupport.h"

#include <QString>
#include <QVariant>

#include <memory>

// A Retrieve run's setting for one register: the program's comms record talking to the simulated
// register over one transport, and a copy of the shipped working database (its schema with its
// indexes and reference rows) open as the working database and as the run's connection. The program
// names its comms log at start-up, so the rig gives the run one: a section of a model that counts no
// packets logs "rows_Max was 0" there, and a run with the comms log on writes its traces there.
class RetrievalRig {
public:
    explicit RetrievalRig(int transport, int regtype = 370);
    ~RetrievalRig();

    runstate::comms_t& ct() { return link.ct(); }
    sim::SimRegister& reg() { return link.reg; }
    sim::SimFile& file(int number) { return link.reg.files[number]; }
    platform::dao::Database& db() { return run; }

    // Rows of a table (optionally with a condition and its bound values).
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});
    QVariant value(const QString& sql, const QVariantList& params = {});
    // The register's RegisterParameters row, so that the firmware can be stored.
    void addRegisterRow();
    // The directory as the register answers "/90-00/", through the retrieval itself.
    void readDirectory();

    // Runs one section of the Retrieve run's frame; the results window's last row afterwards.
    bool section(const QString& operation, bool (*procedure)(runstate::comms_t&));
    QString lastResultRow() const;

    testsupport::CommsLogFile log;
    LinkOverTransport link;

private:
    QString path;
    platform::dao::Workspace ws;
    platform::dao::Database working;
    platform::dao::Database run;
};

// Goes silent (serial) or closes the connection (HTTP, socket) after `n` packets of the next read.
void dropLineAfter(RetrievalRig& rig, int n);

// Every value of the rows of a query, in its order, to compare before and after a failure.
QList<QVariantList> snapshot(RetrievalRig& rig, const QString& sql, const QVariantList& params = {});

// The options file read from these lines (option 23 and the like).
void setOptionLines(const QByteArray& lines);
