#pragma once

#include "registers/ModemTiming.h"

// Modem pauses and limits of moments for the tests (the link's are fastTiming()); the simulated
// modem's guard time fits inside them.
inline registers::ModemTiming fastModem() {
    registers::ModemTiming t;
    t.answerMs = 400;
    t.settleMs = 5;
    t.unconfirmedMs = 20;
    t.guardMs = 60;
    t.shortPauseMs = 5;
    t.dtrDropMs = 20;
    t.secondMs = 10;
    t.outputLimitMs = 300;
    t.commsTestSettleMs = 5;
    return t;
}
