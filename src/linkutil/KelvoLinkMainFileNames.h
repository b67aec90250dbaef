#pragma once

#include <QDate>
#include <QString>

// Default names of retrieved sales and GLU files and of the GLU totals report.
namespace linkutil {

QString BuildRtvFileName(const QString& register_number, bool isGLUtotals, bool isGLU);
QString BuildRtvFileName(const QString& register_number, bool isGLUtotals, bool isGLU, const QDate& today);

} // namespace linkutil
