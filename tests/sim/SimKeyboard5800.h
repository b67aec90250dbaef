#pragma once

#include "SimRegister.h"

#include <QByteArray>
#include <QList>
#include <QMap>

// The touch-screen keyboard of a KV-5800 register: the byte tables C3h (free keys), CCh (key sizes),
// CDh (screen names) and CEh (key attributes), which the register reads and takes as tables (RAM areas
// of those numbers, in packets of its packet limit that cut units anywhere), and the direct keys B3h,
// a keyed file sent and kept block by block (the same key may stand in two blocks).
namespace sim {

struct Keyboard5800 {
    QByteArray freeKeys;                     // raw bytes, 10 a key record
    QByteArray keySizes;                     // raw bytes
    QByteArray screenNames;                  // raw bytes, 17 a name
    QByteArray keyAttributes;                // raw bytes, 18 an attribute record
    QMap<int, QList<QByteArray>> directKeys; // block -> records as hex: key byte, then ten 3-byte levels
};

// A whole keyboard of distinct values: 3564 key records, 24 key sizes, 22 names, `attributes`
// attribute records, and two direct-key blocks (0 and 1) of `blockKeys` keys, key 1 in both.
Keyboard5800 wholeKeyboard5800(int attributes = 569, int blockKeys = 12);

// A direct-key record: the key position, then the levels given (hex, 6 digits each), "FF0000" for the rest.
QByteArray directKeyRecord(int position, const QList<QByteArray>& levels);

// Gives the register the keyboard: the byte tables, file B3h in its directory (label 1, field 1 of 30
// bytes) and reads of B3h answered block by block, each block under its own header.
void installKeyboard5800(SimRegister& reg, const Keyboard5800& kb);

// The keyboard the register holds now: the byte tables as last sent (or installed), the direct keys
// of the last send of B3h (or as installed).
Keyboard5800 keyboardIn(const SimRegister& reg);

} // namespace sim
