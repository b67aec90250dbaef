#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The GLU totals report: from a GLU buffer file of a GLU read, one fixed-width line per GLU with a
// positive new balance and the date and time of its last use, saved as a text file beside the
// database and opened in the text viewer.
namespace datafiles {

struct GluTotals {
    QByteArray report; // the header and the lines (those before a bad line), Windows-1252 with CR LF
    int lines = 0;     // lines of the input
    // The first line that cannot be read: its number (from 1), the field (from 1) and why.
    int badLine = 0;
    int badField = 0;
    QString problem;
};

// Builds the report of a whole GLU buffer file. A "0001" record sets the last-used date and time that
// the "0005" records after it show; a balance that is not a number makes a bad line.
GluTotals buildGluTotals(QByteArrayView input);

// The report's file name for a picked GLU buffer file: named after the file's base name, as a register
// number when the base is one, else the base itself, with ".TXT".
QString gluTotalsReportName(const QString& pickedFile);

void mnuGluTotalsReport_Click();

} // namespace datafiles
