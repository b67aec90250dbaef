#pragma once

#include "platform/dao/Dao.h"

#include <QString>

#include <cstdint>

// Column, index and key conversions of the schema upgrade. A field whose type or size changes is
// rebuilt: it takes its new definition and its values in one rewrite of the table's rows and ends up
// last in the table, as a new field copied, the old one deleted and the new one renamed would. The
// indexes over it stay, but for those a conversion deletes first.
namespace database::upgrade {

void removeZeroLengthConstraintsFromDatabase(platform::dao::Database& db);
void convertKeyValueLongFieldsToText(platform::dao::TableDef td);
void DeleteIndex(platform::dao::TableDef td, const QString& fieldname, bool limitNameSize = false,
                 int nameSize = 0);
void removeTextFieldLengthRestrictions(platform::dao::TableDef td);
// The rebuild of one Text field that removeTextFieldLengthRestrictions makes: Text of the default
// size, zero-length texts allowed, the values kept.
platform::dao::FieldMove textFieldFreedOfItsLength(const QString& field);
void convertIntegerFieldToLong(platform::dao::TableDef td, const QString& integerFieldName);
[[nodiscard]] int16_t dbuChangeRegisterNumberFieldsToText(const QString& dbName);
[[nodiscard]] int16_t AddLeadingZerosToPluNumbers(const QString& table_Name, const QString& field_Name);

// Shared by the steps: PLU numbers of up to six characters and menu links padded to 14 characters
// (returns the rows changed), and one field rebuilt as Text with its values kept.
int padPluNumbersTo14(const QString& table, const QString& field);
void convertFieldToText(platform::dao::TableDef td, const QString& field);
// The AllowZeroLength property of an existing Text or Memo field set to True.
void setAllowZeroLength(platform::dao::TableDef& td, const QString& field);

} // namespace database::upgrade
