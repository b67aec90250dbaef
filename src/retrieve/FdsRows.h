#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The columns of one row of table fds as the directory retrievals add it.
namespace retrieve {

QStringList fdsColumns();

// A row: register (RNFormat), type code, file, record count, label size, the field sizes (columns
// past them stay empty), the time it was handled.
QVariantList fdsRow(const QString& registerNumber, int regtype, int file, int records, int labelSize,
                    const QList<int>& fieldSizes);

} // namespace retrieve
