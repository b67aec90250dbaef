#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

// Default names of retrieved sales and GLU files and of the GLU totals report, and the name of a
// register's RAM image file (its all-files dump: dumpFileName, TlMiscZot.h).
namespace linkutil {

QString BuildRtvFileName(const QString& register_number, bool isGLUtotals, bool isGLU);
QString BuildRtvFileName(const QString& register_number, bool isGLUtotals, bool isGLU, const QDate& today);

// "XT" + the type code in four digits + "R" + the register in table form + ".are"; empty for a register
// number that could lead the name out of its folder (registerFilePart).
QString ramImageFileName(int16_t regtype, const QString& register_number);

} // namespace linkutil
