#pragma once

#include "SimRegister.h"

#include <QByteArray>
#include <QList>

#include <array>

// Records of the register's own files, encoded from what the register keeps in each position
// (written apart from the program's decoders), and the directories of the common models.
namespace sim {

// Text helpers of the register's: `value` as `digits` decimal digits; `text` as hex pairs of its
// character codes padded with blanks (20) to `bytes`; characters written into a field at a position
// counted from 1.
QByteArray bcdText(qint64 value, int digits);
QByteArray textHex(const QByteArray& text, int bytes);
void putAt(QByteArray& field, int from, const QByteArray& chars);

// One product as the register holds it. Bytes (program, tax, ps2, tare, key attribute, happy hour,
// gaming flags) are written as hex; every other number as decimal digits.
struct SimPlu {
    QByteArray key; // the key's digits, zero-padded to the label; empty: `code` padded
    qint64 code = 1;
    int dept = 1, baseQty = 0, program = 0, tax = 0, kp1 = 0, kp2 = 0, ps2 = 0, commission = 0, tare = 0;
    int condimentProgram = 0, condimentTable = 0, linkValue = 0, linkSetTable = 0, mixMatch = 0;
    int promotionTable = 0, group = 0, pintQty = 0, keyAttribute = 0, happyHour = 0, promoGroup = 0;
    std::array<int, 7> recipes{};
    std::array<int, 3> hourly{};
    int pointsX = 0, gamingFlags = 0; // the gaming tail, written when the field has room after the layout
    QList<int> prices;                // cents
    QList<QByteArray> descriptions;   // one slice each, the field cut in equal parts
    QList<QByteArray> displayDescriptions;
    QList<int> pintPrices; // cents
    QList<int> points;
    QByteArray status; // when given, field 1 as it stands (hex), in place of the values above
};
// The record of `plu` in `file` (the PLU file of a register of `regtype`): key, then every field at
// its directory size, zeros where the register keeps nothing.
QByteArray encodePlu(const SimPlu& plu, const SimFile& file, int regtype);

struct SimDept {
    int number = 1;
    int group = 1; // 10 for a minus department (layout A: the flag bit)
    int program = 0, tax = 0, halo = 0, commission = 0, kp1 = 0, kp2 = 0, ps2 = 0, tare = 0, sics = 0;
    int keyAttribute = 0, promoGroup = 0, pointsX = 0, gamingFlags = 0;
    int priceCents = 0;
    QByteArray description, displayDescription;
    QByteArray status; // when given, field 1 as it stands
};
QByteArray encodeDept(const SimDept& dept, const SimFile& file, int regtype);

struct SimEan {
    QByteArray digits = "5012345678900"; // the code's 13 digits; the key adds a format digit
    char formatDigit = '2';
    int dept = 1, baseQty = 0, kp1 = 0, kp2 = 0, ps2 = 0, program = 0, tax = 0, commission = 0, tare = 0;
    int mixMatch = 0, promoGroup = 0;
    QList<int> prices;
    QByteArray description;
    QList<int> points; // in the file's last field (371, 391)
};
QByteArray encodeEan(const SimEan& ean, const SimFile& file, int regtype);

// An EAN-to-PLU link: the EAN in the key (format digit first), the PLU code as decimal digits.
QByteArray encodeLink(const QByteArray& eanKeyDigits, qint64 pluCode, const SimFile& file);

// A firmware text record: the kind in the first sized field, the text (00-ended) in the second.
QByteArray encodeRomVersion(int kind, const QByteArray& text, const SimFile& file);

// The files of a model's directory, each empty of records (the firmware file holds six texts, the
// small models' capacity files their values), as a register of `reg.regtype` would list them.
void loadPreset(SimRegister& reg);

// File numbers of the presets.
inline constexpr int deptFile = 0x01, linkFile0D = 0x0D, tcpFile = 0x0F, romFile = 0x10, pluFileNo = 0x11,
                     eanFileNo = 0x31, linkFileB2 = 0xB2, capacityFile = 0xF4, memoryTypeFile = 0xF3,
                     presetFile160 = 0xD1;

} // namespace sim
