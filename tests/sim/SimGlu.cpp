/*
 * Turns fixture lines into GLU records and puts these, or T-Log records, among the simulated
 * register's sales files. Both loaders add the file before its records.
 */
#include "SimGlu.h"

#include <QFile>

namespace sim {

QList<SimGluRecord> readGluFixture(const QString& path) {
    QList<SimGluRecord> out;
    QFile f(path);
    // A fixture that cannot be opened gives an empty list, the same as one without records.
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (QByteArray line : f.readAll().split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QList<QByteArray> parts = line.split(',');
        if (parts.size() < 2) continue;
        QByteArray fields = parts.size() > 2 ? parts[2] : QByteArray();
        fields.replace(' ', "");
        // The line "0001,12,34 56" gives the key 0001 and the record 123456; without a third part
        // the record is the code alone.
        out.append({parts[0].trimmed(), parts[1].trimmed() + fields});
    }
    return out;
}

void loadGluBuffer(SimSales& s, const QList<SimGluRecord>& records, int keyBytes, int recordBytes) {
    s.addFile(gluBufferFile, keyBytes, {recordBytes});
    for (const SimGluRecord& r : records)
        s.addRecord(gluBufferFile, r.key, {{1, r.record}});
    s.resets.insert("0180", {{gluBufferFile, -1}});
}

void loadTLogBuffer(SimSales& s, int number, const QList<QByteArray>& records, int recordBytes) {
    s.addFile(number, 0, {recordBytes});
    for (const QByteArray& r : records)
        s.addRecord(number, {}, {{1, r}});
}

} // namespace sim
