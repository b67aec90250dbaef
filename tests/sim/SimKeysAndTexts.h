#pragma once

#include "SimRegister.h"

#include <QByteArray>
#include <QList>

// The register's keyboard, SRV, condiment, menu, text, logo and TCP/IP files, encoded from what the
// register keeps in each place (written apart from the program's decoders).
namespace sim {

// A byte-wise file: one-byte records addressed from 0 (label 0, one field of one byte). A RAM table
// (D4h, the dump's C0h to FEh) is SimRegister::ramAreas.
SimFile& addByteFile(SimRegister& reg, int number, const QByteArray& bytes);
// A keyed file of the given label and field sizes, empty of records, listed in the directory.
SimFile& addKeyedFile(SimRegister& reg, int number, int labelSize, const QList<int>& fieldSizes,
                      int capacity = 100);

// Two bytes a key code or SRV value: the MC-B120 and MC-B130 keep the low byte first in their key
// files, every model the high byte first in its SRV file.
QByteArray wordBytes(const QList<int>& values, bool lowByteFirst = false);
bool keepsLowByteFirst(int regtype);

// Direct keys of the byte-wise layouts. Nine bytes a key (three levels of a three-byte code), or
// level-major: every key's level 1 code, then every key's level 2 code...; a key without a code on a
// level holds FF bytes. Codes are hex text.
QByteArray nineByteDirectKeys(const QList<QList<QByteArray>>& keys);
QByteArray levelMajorDirectKeys(const QList<QList<QByteArray>>& keys, int keysPerLevel, int codeBytes);
// A direct key of file B3h: the key number in the first key byte, the level codes one after another in
// field 1 (zeros where no code is given).
QByteArray encodeDirectKey(int keyNumber, const QList<QByteArray>& levelCodes, const SimFile& f);

// An auto key of file B5h: the key number as decimal digits, field 1 the 25 step codes (four hex digits
// each) and then, where the field has room, the layout bytes.
QByteArray encodeAutoKey(int keyNumber, const QList<int>& steps, const QList<int>& layouts, const SimFile& f);
// Auto keys of RAM table D4h: 50 bytes a key, 25 two-byte steps.
QByteArray autoKeyTableBytes(const QList<QList<int>>& keys, bool lowByteFirst);

// A condiment table of file 14h: the table in the key (BCD), field 1 the slotCodes (decimal digits,
// `codeDigits` each, zero-padded in front; zeros after the last given) and the link byte (BCD), field 4
// the description. A PLU menu of file ABh: the same without the link byte; a slot may be "FC" and a
// menu number.
QByteArray encodeCondimentTable(int table, const QList<QByteArray>& slotCodes, int link,
                                const QByteArray& description, const SimFile& f, int codeDigits);
QByteArray encodePluMenu(int menu, const QList<QByteArray>& slotCodes, const QByteArray& description,
                         const SimFile& f, int codeDigits);

// A keyed text record (function texts A2h/A4h: the number in two key bytes; logo lines A1h: the line in
// BCD): the text in field 1 padded with blanks.
QByteArray encodeFuncText(int number, const QByteArray& text, const SimFile& f);
QByteArray encodeLogoLine(int line, const QByteArray& text, const SimFile& f);
// A character stream: the texts one after another, `width` characters each, blank padded.
QByteArray textStream(const QList<QByteArray>& texts, int width);

// A record of file 0Fh: the type in the key, then `data` (hex text) over the fields, zero padded.
QByteArray encodeTcpRecord(int type, const QByteArray& data, const SimFile& f);
// A text of a TCP/IP record: its characters, then 00.
QByteArray tcpText(const QByteArray& text);

} // namespace sim
