/*
 * Declares free functions that take Qt strings, variants and 16- or 32-bit integers. Most return
 * their result, but fixField1Length and truncateAtNull return nothing and take their string by
 * non-const reference, so the caller must pass a variable.
 */
#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>

// Conversions of register fields between their hexadecimal record form and database values.
namespace linkutil {

enum direction_t : int { fromRegister = 0, toRegister = 1 };

bool ConvToYesNo(int32_t v);
int32_t ConvFromYesNo(const QVariant& B, int32_t v);
int16_t bitS(int16_t number, int16_t Position, int16_t nbits);
int16_t bitsBack(int16_t number, int16_t Position);

void fixField1Length(QString& fld, int16_t flen);
QString hextoasc(QStringView str, bool trimspaces = true);
QString StrToHex(const QString& str, int16_t MAXSIZE, const QString& padString = {});
void truncateAtNull(QString& s);

QChar doubleWidthMarker(int16_t regtype);
QString ConvertDoubleWidthCharacter(const QString& s, int16_t regtype, direction_t direction);

QString unmung_ipaddr(const QVariant& ipstr, bool isNetMask = false);
QString mung_ipaddr(const QString& s);

int32_t scan_signed(const QString& s);
int32_t decodePSfield(const QString& s);
QString numToBinary(int32_t Num, int16_t rlen);
// Gives two results: the returned number and the flag set through is890v2, which needs a bool
// variable of the caller's.
int16_t descNum890(int16_t desclen, bool& is890v2);

} // namespace linkutil
