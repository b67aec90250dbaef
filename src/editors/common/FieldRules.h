#pragma once

#include "platform/dao/Dao.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The rules by which the record editors turn stored values into what their controls show and back.
// Plain functions over values, shared by every editor form and tested without a window.
//
// Reading (stored value -> control), tolerant and never reported:
//   numberText   a number as text without blanks ("2.5", "12"); Null or a non-number shows "0"
//   textValue    the stored text unchanged; Null shows as ""
//   listPosition the item position 0..count-1; Null, a non-number or out of range gives the default
//   flagValue    ticked when the value is a number other than 0
//   bitsOf       box k ticked when bit k (weight 2^k) of the whole number is set; higher bits show nowhere
//   paddedNumber / paddedText  digits at least `width` long, zeros in front ("05", "005")
// Writing (control -> stored value):
//   storedNumber the box text as a bound number for a numeric column (never display text); Null when the
//                text is empty or does not read as a number
//   bitsValue    the sum of the weights of the ticked boxes, counted afresh at every save, and the bits
//                of the stored value above the last box, which no box shows
// Keeping (a control the user left alone): what a control cannot show stays as stored. A stored number
// outside a list shows as an item of its own (outsideList), and a save writes back the stored value of
// every control that still shows what the load put into it.
namespace editors {

// The one test of "reads as a number" of the entry checks: blanks around, a sign, digits with at most
// one decimal point; no exponent, no grouping.
bool readsAsNumber(const QString& text);
bool digitsOnly(const QString& text); // at least one character, all 0-9
// A whole number as typed: blanks around, an optional sign, then digits only; nothing for any other text
// (a fraction, an exponent, grouping), so "7.6" never becomes a key. Values beyond the int range are
// held at its limits.
std::optional<int> wholeNumber(const QString& text);

QString numberText(const QVariant& stored);
QString textValue(const QVariant& stored);
int listPosition(const QVariant& stored, int count, int defaultPosition);
bool flagValue(const QVariant& stored);
QList<bool> bitsOf(const QVariant& stored, int boxes);
QString paddedNumber(const QVariant& stored, int width); // number-text rule, then padded
QString paddedText(const QVariant& stored, int width);   // text rule; Null gives ""; a non-number as is

QVariant storedNumber(const QString& text, dao::DataType type);
int bitsValue(const QList<bool>& boxes);
qint64 bitsValue(const QList<bool>& boxes, const QVariant& stored);
// A stored whole number that no position from `first` to `first + count - 1` stands for; nothing for Null,
// a non-number or a number inside the list.
std::optional<qint64> outsideList(const QVariant& stored, int count, int first = 0);
bool isNumericType(dao::DataType type);

} // namespace editors
