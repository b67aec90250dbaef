#pragma once

#include "SimRegister.h"

#include <QByteArray>
#include <QList>

// How the simulated register answers the read jobs of a retrieval: the job's parts, the field mask
// (the record keeps its key and the fields the mask names; the header gives 0 for the others),
// files sent in blocks with a header before each, and the RAM image without headers.
namespace sim {

// "/20-TT/FF/" or "/21-TT/FF/", then optionally "/" + key range + "/", the field mask and "/", and a
// second mask and "/".
struct SimReadJob {
    bool valid = false;
    int jobType = 0;
    int file = 0;
    QByteArray keyRange;   // "low-high", empty when the job names none
    QByteArray mask;       // hexadecimal mask digits, empty when every field is asked for
    QByteArray secondMask; // empty when none
};
SimReadJob parseReadJob(const QByteArray& job);

// Whether the mask names field n (from 1): field 1 is the top bit of the first digit. An empty mask
// names every field.
bool maskSelects(const QByteArray& mask, int field);

// Whether the record's key lies in the job's key range ("low-high" of the key's width, hex or decimal
// digits); a range of another width, or none, takes every record.
bool keyInRange(const SimFile& f, const QByteArray& record, const QByteArray& keyRange);

// The header and data packets of a read of `f` as the job asks, as hex text.
QList<QByteArray> readAnswer(const SimRegister& reg, const SimFile& f, const SimReadJob& job);

// The record as the job asks for it: the key, then the fields the mask names.
QByteArray maskedRecord(const SimFile& f, const QByteArray& record, const QByteArray& mask);

} // namespace sim
