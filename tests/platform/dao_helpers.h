#pragma once

#include "platform/dao/Dao.h"

#include <QString>

#include <functional>
#include <ostream>

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// The engine error number that the call raises; 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::dao::DaoError& e) {
        return e.number();
    }
    return 0;
}
