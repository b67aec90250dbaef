#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <cstdint>

// Readers of received packets, addressed by hex-digit position whatever the transport: the
// socket protocol carries one character per byte, every other transport upper-case hex text.
// Bytes come from the register, so every position is checked against the packet's length.
namespace comms {

int32_t bufferLen(bool socketForm, const QByteArray& buf);
int32_t bufferByte(bool socketForm, const QByteArray& buf, int32_t offset, int32_t base);
QByteArray bufferChar(bool socketForm, const QByteArray& buf, int32_t offset, int32_t base);

// The flen hex digits from digit `offset` of a field of `size` digits at `fieldOffset` of the record
// starting at `base`. The hex form may run on into the next field; the socket form stays in the field.
QByteArray cutField(bool socketForm, const QByteArray& buf, int32_t base, int32_t size, int32_t fieldOffset,
                    int32_t offset, int32_t flen);

// 0-255 for two upper-case hex digits, -1 otherwise; a missing character counts as "0".
int hexPairValue(const QByteArray& text, qsizetype at);

// The readers on the comms record: its transport chooses the form, its layout (from the last
// file header scanned) places the fields. Field numbers outside 0..79 give an empty text.
int32_t bufferLen(const runstate::comms_t& ct, const QByteArray& buf);
int32_t bufferByte(const runstate::comms_t& ct, const QByteArray& buf, int32_t offset, int32_t base);
QByteArray bufferChar(const runstate::comms_t& ct, const QByteArray& buf, int32_t offset, int32_t base);
QByteArray fld(const runstate::comms_t& ct, const QByteArray& buf, int16_t base, int16_t fldno,
               int16_t offset, int16_t flen);
QByteArray nfld(const runstate::comms_t& ct, const QByteArray& buf, int16_t base, int16_t fldno,
                int16_t offset, int16_t flen);

} // namespace comms
