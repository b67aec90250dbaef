#pragma once

#include "platform/dao/Dao.h"

#include <QString>
#include <QVariant>

#include <optional>

// Texts of an import file turned into values of the field they are stored in. SQLite would keep any
// text in any column, so each value is converted here to its declared type, as the original engine did
// when a text was assigned to a field; a text that does not convert makes its line bad.
namespace datafiles {

enum class ValueProblem { None, NotANumber, OutOfRange, TooLong, NotYesNo, NotInCodePage };

struct FieldValue {
    QVariant value; // Null for an empty text
    ValueProblem problem = ValueProblem::None;
    bool ok() const { return problem == ValueProblem::None; }
};

// An empty text stores Null, but No in a Yes/No field, which has no Null (as in the original engine). Numbers
// are read in the C locale (blanks around them allowed, no digit grouping); whole-number fields round a
// fraction to the nearest even number, currency keeps four decimals; Yes/No fields take True/False, Yes/No,
// On/Off or a number. A text holding a character that Windows-1252 cannot hold is refused: the database
// keeps the registers' texts, which the program sends and exports in that code page.
FieldValue convertForField(const QString& text, const platform::dao::FieldInfo& field);

// The number a text holds in the C locale, blanks around it allowed; nothing for anything else.
std::optional<double> readNumber(const QString& text);

// "not a number", "longer than 20 characters", ...
QString valueProblemText(ValueProblem problem, const platform::dao::FieldInfo& field);

// The text of a stored value in an export file: Null is empty, Yes/No is True or False, whole numbers in
// plain digits, other numbers in plain decimal notation in the C locale without trailing zeros.
QString exportText(const QVariant& stored, platform::dao::DataType type);

} // namespace datafiles
