#pragma once

#include "runstate/FDSEntry.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The lines of an all-files dump ("Suck" + register + ".txt") as the all-files send reads them. The file
// may have been edited or cut short, so a line gives nothing unless every value it must hold is there.
namespace sending {

// The file or table number of a section header: "[" first and two hex digits at characters 8-9
// ("[File  0F]", "[Table C0]").
std::optional<int> dumpSectionNumber(const QString& line);

// A directory line: register number, type code, file, number of fields n, records, label size and the n
// field sizes. Nothing for a line the CSV scanner refuses, n above 79, fewer than 6 + n fields, or a
// value that is no whole number of its range.
std::optional<runstate::FDSEntry> dumpDirectoryEntry(const QString& line);

// A data line of a section: address, block, highest block, count, then the data in one or more fields.
struct DumpDataLine {
    int32_t address = 0;
    int16_t block = 0;
    int16_t maxBlock = 0;
    int32_t count = 0;
    QByteArray data; // the data fields joined: upper-case hex, two digits a byte
};
// Nothing for a line of fewer than five fields, a value out of its range, or data that is not hex.
std::optional<DumpDataLine> dumpDataLine(const QString& line);

} // namespace sending
