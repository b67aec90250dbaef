#pragma once

#include <QList>

#include <cstdint>

// The format tables of GLU records, one per family of models, and the table of the T-Log records of
// the KV-360 family. A record's code (its first four hex digits) chooses its format string in stages:
// the exact code, the code without its last hex digit, without its last two, else "!".
namespace sales {

enum class GluTable : int { Mc370, Mc870, Kv890, Kv5800, TLog380 };
inline constexpr int gluTableCount = 5;

// The format string of a record code in a table; "!" when no stage finds it.
const char* gluFormatFor(GluTable table, uint16_t code);
// Every format string of a table (for the check that each one compiles).
QList<const char*> gluFormatsOf(GluTable table);

} // namespace sales
