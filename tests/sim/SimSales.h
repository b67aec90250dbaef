#pragma once

#include "SimRegister.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>

#include <cstdint>
#include <functional>

// The register's sales files and its report jobs. A register keeps its sales in files of records
// whose counter fields it resets when a "/32-" report job asks it to; a read job names the fields
// it wants (the first mask) and, with job type 02, only the records with a non-zero field of the
// second mask. Plugs into SimRegister's job hooks, so every front (serial, HTTP, socket) serves it.
namespace sim {

// A report job as the register reads it: "/32-", print digit, mode digit, "/", a four-character
// report number, "/", then a PLU code range, a KV-360/380 discernment code, or nothing.
struct SimReportJob {
    QByteArray text;
    bool valid = false;
    int printDigit = -1;
    int modeDigit = -1;  // 1 resets what the report covers, 0 only prints it
    QByteArray report;   // "0120", "0220" (the Z2 totals), "028A", ...
    QByteArray range;    // "0001-9999", or empty
    int discernment = 0; // the code a KV-360/380 reports done afterwards; 0 for none
};
SimReportJob parseReportJob(const QByteArray& job);

// What one report resets: a counter field of every record of a file, or (field -1) the whole file.
struct SimReset {
    int file = 0;
    int field = -1;
};

// A sales file: its layout and its records in blocks (a block per clerk in a clerk sales file).
struct SimSalesFile {
    int number = 0;
    int labelSize = 0;
    QList<int> fieldSizes; // bytes of field 1, 2, ...
    struct Block {
        int block = 1;
        QList<QByteArray> records; // hex text: the label, then every field in order
    };
    QList<Block> blocks;

    int recordBytes() const;
    int records() const;
    // The hex text of field `field` (1..n) of a record; empty for 0 or past the fields.
    QByteArray fieldOf(const QByteArray& record, int field) const;
};

// Counter and text encoders of the register's own: "C" marks a positive value, "D" a negative one.
QByteArray simBcd(int64_t value, int digits);
QByteArray simItemCounter(int64_t hundredths, int64_t quantity);  // 10 + 8 digits
QByteArray simShortCounter(int64_t hundredths, int64_t quantity); // 10 + 6 digits
QByteArray simText(const QByteArray& text, int bytes);            // the bytes in hex, padded with blanks

class SimSales {
public:
    explicit SimSales(SimRegister& reg);
    ~SimSales(); // takes its hooks off the register
    SimSales(const SimSales&) = delete;
    SimSales& operator=(const SimSales&) = delete;

    // A sales file, also listed in the register's directory.
    SimSalesFile& addFile(int number, int labelSize, const QList<int>& fieldSizes);
    // A record of `number` built from its label and the text of each field (missing fields are zeros).
    void addRecord(int number, const QByteArray& label, const QMap<int, QByteArray>& fields, int block = 1);

    QMap<int, SimSalesFile> files;
    QMap<QByteArray, QList<SimReset>> resets; // what each report number resets (the test's table)
    QList<SimReportJob> reports;              // every report job the register accepted or refused
    QList<SimReportJob> resetDone;            // the report jobs that reset something

    // True when every counter field that a report of the table resets holds zero, in every file.
    bool totalsCleared() const;
    // A copy of every record, to compare before and after.
    QMap<int, QList<QByteArray>> snapshot() const;

    // Faults.
    int refuseReports = 0;           // refuses this many report jobs, whatever they are
    QSet<QByteArray> refusedReports; // report numbers it always refuses (the clerk report: open GLUs)
    int httpRefusal = 0;             // the "Return=" value of a refused job over HTTP
    QSet<int> refusedReads;          // files whose read jobs it refuses with EOT
    int pollsBeforeDone = 0;         // "/99-01/" answers "not done" this many times after each report
    bool neverDone = false;          // "/99-01/" never reports a code done
    int refusePolls = 0;             // refuses this many "/99-01/" jobs with EOT
    std::function<void(const SimReportJob&)> onFirstReport; // before the first report job is taken
    std::function<void(const QByteArray&)> onJobArrived;    // every job, as it arrives

private:
    SimJobVerdict takeJob(const QByteArray& job);
    std::optional<QList<QByteArray>> answerFor(const QByteArray& job) const;
    QList<QByteArray> salesReadAnswer(const SimSalesFile& f, const QByteArray& job) const;
    void applyReport(const SimReportJob& report);

    SimRegister& reg;
    int pollsSinceReport = 0;
    int lastDiscernment = 0;
};

} // namespace sim
