#pragma once

#include "runstate/FDSEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

// The records of a product for the PLU file 11h and the EAN file 31h, as plain functions over the
// product's values and the sizes the register's directory gives the file. Every value sits where the
// product and EAN retrievals read it, in the same bits, so a product retrieved and sent back gives the
// register its bytes again. A value its field cannot
// hold as it is gives no record: the product is not sent rather than sent with a value cut.
namespace sending {

inline constexpr int16_t fileEans = 0x31;

// A product's stored value by column name (an invalid QVariant for Null).
using ProductValue = std::function<QVariant(const QString& column)>;

// The models with a product record, and those that keep EANs in file 31h.
bool hasPluLayout(int regtype);
bool keepsEanFile(int regtype);
// The fields a product record of the model declares; an EAN record of the 371 and 391 also declares the
// last field of the EAN file (`eanFieldCount`, its number of fields).
QList<int> pluFieldList(int regtype, bool eanFile, int eanFieldCount = 0);

// How descriptions share field 4 on the 360, 380, 890 and 891, from file 11h's field sizes.
struct DescriptionLayout {
    int count = 1;
    bool second = false; // the second layout: HappyHour follows the key attribute in field 1
};
enum class DescriptionFault { none, pricesNotThreeOrFour, noRule };
DescriptionFault descriptionLayoutOf(int16_t pricesBytes, int16_t descriptionBytes,
                                     DescriptionLayout& layout);

// What a product record depends on besides the product.
struct PluRecordShape {
    int16_t regtype = 0;
    bool eanFile = false;       // the record goes to file 31h
    int eanFieldCount = 0;      // the fields of file 31h: its last one holds the 371's and 391's points
    int16_t labelSize = 0;      // of the file the record goes to
    runstate::dataSize_t sizes; // its declared fields
    bool hasTcpConfig = false;
    int gaming = 0;                 // option 23
    bool trimDescription = false;   // option 34: the first description cut to 15 characters
    DescriptionLayout descriptions; // decided from file 11h on the 360, 380, 890 and 891
};

// The record text of one product under its formatted code, or nothing when a value does not fit its
// field. Field 1 content longer than its size stays whole (the frame refuses the record then).
std::optional<QByteArray> pluRecord(const ProductValue& value, const QString& code,
                                    const PluRecordShape& shape);

} // namespace sending
