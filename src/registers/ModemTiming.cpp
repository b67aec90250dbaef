/*
 * Keeps one timing record in a function-local static; a scoped override copies it and writes it
 * back, so nested overrides must end innermost first.
 */
#include "registers/ModemTiming.h"

namespace registers {

ModemTiming& modemTiming() {
    static ModemTiming timing;
    return timing;
}

ScopedModemTiming::ScopedModemTiming(const ModemTiming& t) : saved(modemTiming()) {
    modemTiming() = t;
}

ScopedModemTiming::~ScopedModemTiming() {
    modemTiming() = saved;
}

} // namespace registers
