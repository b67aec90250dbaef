#pragma once

#include "runstate/comms_t.h"
#include "sales/GluFormats.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// The GLU record interpreter: a format string of comma-separated tokens, each taking a field of a
// fixed number of hex digits from the record after its four code digits and writing one value (a
// token preceded by "-" takes its field and writes nothing). The output is the quoted code, then a
// comma and a value for each writing token. Widths of the "#" and "*" tokens follow the type code,
// so a format is compiled for a type code before it is applied.
namespace sales {

enum class GluValue : uint8_t {
    Rest,     // "!": the rest of the record, quoted
    Binary,   // "*N", "#N": binary digits of the field's complete hex pairs, quoted
    Digits,   // "d", "t", "%", a number, and "*1" on the MC-B370 family: the digits as they are
    Quoted,   // "u", "c", "n": the digits as they are, quoted
    Amount,   // "a": the digits but the last as hundredths, a last "D" making it negative
    Quantity, // "q": the digits but the last as a whole number, a last "D" making it negative
    Text,     // "sN": the bytes up to the first 00 as text, trailing blanks removed, quoted
};

struct GluToken {
    GluValue value = GluValue::Digits;
    int16_t width = 0; // hex digits taken; the rest of the record for Rest
    bool skip = false;
};
using GluFormat = std::vector<GluToken>;

// The format compiled for a type code. An empty piece ends it (a trailing comma adds nothing).
// nullopt for a token that no rule knows; its text in *badToken.
std::optional<GluFormat> compileGluFormat(QStringView formatstr, int regtype, QString* badToken = nullptr);
// The output text of one record under a compiled format. Short records give what is left of each
// field; amounts and quantities that are not decimal digits read 0.
QString applyGluFormat(const GluFormat& format, QByteArrayView glustr);

// The table's format of the record's code, compiled once per table and type code, applied.
QString interpretGluRecord(GluTable table, int regtype, QByteArrayView glustr);

// The record under a format string given as text (reads only ct.regtype).
QString parseGLUstring(const runstate::comms_t& ct, QByteArrayView glustr, QStringView formatstr);
QString process370GLU(const runstate::comms_t& ct, QByteArrayView glustr);
QString process870GLU(const runstate::comms_t& ct, QByteArrayView glustr);
QString process890GLU(const runstate::comms_t& ct, QByteArrayView glustr);
QString process5800GLU(const runstate::comms_t& ct, QByteArrayView glustr);
QString process380TLOG(const runstate::comms_t& ct, QByteArrayView tlogstr);

// The record code: the first four hex digits, first byte most significant; nullopt when they are
// not four hex digits.
std::optional<uint16_t> gluRecordCode(QByteArrayView glustr);

// The GLU table of a type code; nullopt for a model without one.
std::optional<GluTable> gluTableOf(int regtype);

} // namespace sales
