#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The slots of the register's condiment tables (file 14h) and PLU menus (file ABh).
namespace retrieve {

inline constexpr int16_t condimentFile = 0x14;
inline constexpr int16_t pluMenuFile = 0xAB;

// The slot texts of a record's field 1, `codeDigits` each: condiment tables end in one link byte.
QList<QByteArray> condimentSlots(QByteArrayView field1, int codeDigits);
QList<QByteArray> menuSlots(QByteArrayView field1, int codeDigits);
// The link of a condiment table: the last two digits of field 1, decimal.
int condimentLink(QByteArrayView field1);

// A condiment slot as stored: its digits as a decimal number of at least 14 digits; a text that is
// not decimal digits as received.
QString condimentPluNum(QByteArrayView slot);
// A menu slot as stored: a link to another menu ("FC" first) as "FC" and the menu number in 12
// digits, a PLU code left-padded with zeros to 14 and cut to its last 14.
QString menuPluNum(QByteArrayView slot);

bool offersCondimentTables(int regtype);
// The models whose menu records have a layout. The Get procedure refuses the others (361, 362, 381,
// 382, 892): asking would delete their menus and tell success with none stored.
bool offersPluMenus(int regtype);

} // namespace retrieve
