#pragma once

#include "SimSales.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The GLU buffer (file 91h) and a T-Log buffer of the register, kept among its sales files so that
// the faults of the sales read apply to them: "/20-00/91/" and "/21-00/91/" read the GLU buffer, the
// report job "/32-31/0180/" (on the KV-360 and KV-380 with "///01/") empties it.
namespace sim {

struct SimGluRecord {
    QByteArray key;    // hex digits of the GLU number
    QByteArray record; // the record code and its fields, hex digits
};

// A fixture of GLU records: one "key,code,fields" line each; blank lines and lines starting "#" are
// left out. The fields may carry blanks between groups for the reader's sake; they are dropped.
QList<SimGluRecord> readGluFixture(const QString& path);

inline constexpr int gluBufferFile = 0x91;
inline constexpr int gluKeyBytes = 2;
inline constexpr int gluRecordBytes = 64;

// The records in file 91h (each record padded with zeros to its width) and the report that empties it.
void loadGluBuffer(SimSales& s, const QList<SimGluRecord>& records, int keyBytes = gluKeyBytes,
                   int recordBytes = gluRecordBytes);

// A T-Log buffer in file `number`: records without a key, each `recordBytes` long.
void loadTLogBuffer(SimSales& s, int number, const QList<QByteArray>& records, int recordBytes);

} // namespace sim
