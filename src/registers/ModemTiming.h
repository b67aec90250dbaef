#pragma once

// Every pause and limit of the modem dialogue and the comms test in one record, so that tests can
// shorten them all at once.
namespace registers {

struct ModemTiming {
    int answerMs = 5000;          // "OK" to the modem check, the setup string and a programming command
    int settleMs = 1000;          // after "Modem Detected", "Setup Successful", CONNECT, a confirmed command
    int unconfirmedMs = 2000;     // a programming command sent without waiting for "OK"
    int guardMs = 1500;           // the silence before and after the escape "+++"
    int shortPauseMs = 500;       // after ATH0, after DTR is raised, after the port is opened again
    int dtrDropMs = 2000;         // the port stays closed so that DTR drops
    int secondMs = 1000;          // one second of a register's dial time-out
    int defaultDialSeconds = 120; // the dial time-out when the register gives none
    int outputLimitMs = 10000;    // output that never leaves the port fails its step
    int commsTestSettleMs = 1000; // after a comms test that got an answer inside a run
    int responseCap = 4096;       // most bytes of modem text kept (a modem that never stops talking)
};

ModemTiming& modemTiming(); // the one record in force

// Replaces the timing record while it lives.
class ScopedModemTiming {
public:
    explicit ScopedModemTiming(const ModemTiming& t);
    ~ScopedModemTiming();
    ScopedModemTiming(const ScopedModemTiming&) = delete;
    ScopedModemTiming& operator=(const ScopedModemTiming&) = delete;

private:
    ModemTiming saved;
};

} // namespace registers
