#pragma once

#include "SimRegister.h"

#include <QByteArray>
#include <QList>

#include <functional>

// Watches one or more simulated registers: every job and every data packet of a send as it arrives,
// in arrival order across the registers, and a hold on one data packet of one register, during
// which a test looks at the program mid-run (its windows, a Stop click, a screenshot). The register
// answers the held packet only when the hold's function returns.
namespace sim {

struct SimEvent {
    QByteArray regno;
    bool isJob = false; // else a data packet
    QByteArray text;
};

class SimObserver {
public:
    // Chains onto the register's own job and packet hooks; the observer must outlive its use.
    void watch(SimRegister& reg);

    // Runs `whileHeld` when data packet `index` of `reg` arrives (once).
    void holdAt(const SimRegister& reg, int index, std::function<void()> whileHeld);

    // Runs `whileHeld` when the serial register `reg` is about to send packet `index` (0 the header)
    // of its answer to a read of `file` (once).
    void holdAnswerAt(const SimRegister& reg, int file, int index, std::function<void()> whileHeld);

    QList<SimEvent> events;
    QList<QByteArray> jobsOf(const QByteArray& regno) const;
    int packetsOf(const QByteArray& regno) const;

private:
    const SimRegister* heldRegister = nullptr;
    int heldIndex = -1;
    std::function<void()> hold;
    const SimRegister* answerRegister = nullptr;
    int answerFile = -1;
    int answerIndex = -1;
    std::function<void()> answerHold;
};

} // namespace sim
