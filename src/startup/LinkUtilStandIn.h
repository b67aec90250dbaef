#pragma once

#include <QString>
#include <QStringList>

// Minimal private versions of the shared text splitter and CSV scanner of the link helpers.
// TODO(linkutil): replace with linkutil's SSplit and ScanCSV once they are merged.
namespace startup::standin {

// Cuts s1 at every s2; s2 is appended first when s1 holds none, so there are always two parts.
QStringList SSplit(QString s1, const QString& s2);

// Splits a CSV line into at most 256 fields (a quoted part may hold commas). False when a quote is
// still open at the end or the line has more than 256 fields.
[[nodiscard]] bool ScanCSV(const QString& line, QStringList& fields);

} // namespace startup::standin
