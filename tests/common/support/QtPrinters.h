#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Qt's text types in the failure messages of the tests, as the texts they hold.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
