#pragma once

#include <QString>

// The forms of a product code. A code is 1 to 14 digits; without its leading zeros it is a PLU up to six
// digits (1 to 999999) and an EAN from seven to fourteen.
namespace editors::products {

constexpr int kPluDigits = 6;
constexpr int kCodeDigits = 14;

QString code14(const QString& code);      // left-padded with "0" to 14; a longer code keeps its last 14
QString pluNumOf(const QString& code);    // the last six characters of the code padded with "0" to six
bool isEanCode(const QString& code);      // seven or more characters without the leading zeros
QString significant(const QString& code); // without the leading zeros; "0" when nothing is left

// A linked EAN as entered: trimmed, then its leading zeros dropped (`shortened`); it is valid with 7 to 14
// digits and nothing else, and is stored padded to 14 digits.
struct LinkedEanEntry {
    QString shortened;
    bool valid = false;
    QString stored; // 14 digits when valid
};
LinkedEanEntry checkLinkedEan(const QString& entry);

} // namespace editors::products
