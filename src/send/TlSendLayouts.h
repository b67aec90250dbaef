#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <initializer_list>
#include <optional>

// The pieces of register records, as plain functions over values. Every value comes from a table the
// user edits, so a builder gives nothing where the register's field cannot hold the value as it is:
// a sender then fails before anything is sent, rather than send a number cut to its last digits.
namespace sending {

// Upper-case hex digits, two a byte: any even number of them, or exactly `digits`.
bool isHexText(QByteArrayView text, qsizetype digits = -1);

// ((c \ 256) Mod 256) + (c Mod 256) * 256: the two bytes of a 16-bit key code exchanged.
int32_t swapBytes(int32_t c);

// A 16-bit key code: 0 to 65535, or -32768 to -1 as its two's complement. Nothing for a text that is no
// whole number, a wider value, or a Null where a missing value is an error (a Null is 0 otherwise).
std::optional<int32_t> keyCodeOf(const QVariant& v, bool missingFails);
// Four hex digits, high byte first unless the model keeps key codes low byte first.
QByteArray keyCodeHex(int32_t code, bool lowByteFirst);
// The MC-B120 and MC-B130 keep key codes low byte first.
bool keysLowByteFirst(int regtype);

// A whole number >= 0 (a missing value is 0); nothing when it is negative or no whole number.
std::optional<qint64> wholeNumber(const QVariant& v);
// A decimal-coded number of `digits` digits (a missing value is 0); nothing when it is negative, no
// whole number, or has more digits.
std::optional<QByteArray> decimalDigits(const QVariant& v, int digits);
// A binary number of `digits` hex digits (a missing value is 0); nothing when negative or wider.
std::optional<QByteArray> binaryDigits(const QVariant& v, int digits);
// An amount in hundredths (a half to the even hundredth) as `digits` decimal digits (a missing amount
// is 0); nothing for a negative amount or one with more digits: its sign or first digits would be lost.
std::optional<QByteArray> moneyDigits(const QVariant& amount, int digits);
// The same three appended to `out`: false, with `out` as it was, when they give nothing.
bool appendDecimalDigits(QByteArray& out, const QVariant& v, int digits);
bool appendBinaryDigits(QByteArray& out, const QVariant& v, int digits);
bool appendMoneyDigits(QByteArray& out, const QVariant& amount, int digits);
// A text of exactly `width` characters for the model (its double-width marker in place of "^"), cut or
// padded with `pad` (blanks unless given); a missing text is empty.
QByteArray textField(const QVariant& text, int16_t regtype, int width,
                     const QString& pad = QStringLiteral("20"));

// A PLU-menu slot brought to the code width W: a PLU code zero-padded, a link "FC" + menu number.
std::optional<QByteArray> menuSlotText(const QVariant& slot, int W);

// A receipt-logo line of c characters: trimmed, cut to W, centred in the first W characters (an odd
// blank to the right), blanks after; W is c unless logowidth narrows it.
QString logoLine(const QVariant& text, int c, int logowidth);

// The clock record: YY MM DD, a 00 byte except on the 107 and 160, hh mm, two decimal digits a byte.
QByteArray clockRecord(const QDateTime& when, int regtype);

// A RAM-image message as it goes out: once, or on the 107, 120 and 130 in two halves, the second
// addressed after the first and cut at a byte. Hex text in and out; nothing for a message those three
// cannot split (fewer than four bytes).
QList<QByteArray> ramMessagePieces(const QByteArray& message, int regtype);

} // namespace sending
