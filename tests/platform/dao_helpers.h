#pragma once

#include "platform/dao/Dao.h"

#include <functional>

// The engine error number that the call raises; 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::dao::DaoError& e) {
        return e.number();
    }
    return 0;
}
