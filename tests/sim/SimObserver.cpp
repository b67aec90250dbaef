/*
 * Wraps the hooks of a register in functions that log or hold and still call the hook set before
 * them. Jobs and data packets go into one event list shared by the watched registers, which jobsOf
 * and packetsOf filter by register number. A hold is a stored function that the matching packet
 * takes out and runs, so it must be set before that packet comes.
 */
#include "SimObserver.h"

#include "SimRetrieval.h"

#include <utility>

namespace sim {

void SimObserver::watch(SimRegister& reg) {
    auto previousJob = reg.onJob;
    reg.onJob = [this, &reg, previousJob](const QByteArray& job) {
        events.append({reg.regno, true, job});
        return previousJob ? previousJob(job) : SimJobVerdict{};
    };
    auto previousPacket = reg.onDataPacket;
    reg.onDataPacket = [this, &reg, previousPacket](int index, const QByteArray& packet) {
        events.append({reg.regno, false, packet});
        if (previousPacket) previousPacket(index, packet);
        if (&reg == heldRegister && index == heldIndex && hold) {
            // Emptied before the call, so the function may set the next hold without losing it.
            auto whileHeld = std::exchange(hold, nullptr);
            whileHeld();
        }
    };
    auto previousAnswer = reg.onAnswerPacket;
    reg.onAnswerPacket = [this, &reg, previousAnswer](const QByteArray& job, int index) {
        if (previousAnswer) previousAnswer(job, index);
        if (&reg != answerRegister || index != answerIndex || !answerHold) return;
        // The index alone doesn't tell which read is being answered. An answer for another file
        // leaves the hold set.
        const SimReadJob read = parseReadJob(job);
        if (!read.valid || read.file != answerFile) return;
        auto whileHeld = std::exchange(answerHold, nullptr);
        whileHeld();
    };
}

void SimObserver::holdAnswerAt(const SimRegister& reg, int file, int index, std::function<void()> whileHeld) {
    answerRegister = &reg;
    answerFile = file;
    answerIndex = index;
    answerHold = std::move(whileHeld);
}

void SimObserver::holdAt(const SimRegister& reg, int index, std::function<void()> whileHeld) {
    heldRegister = &reg;
    heldIndex = index;
    hold = std::move(whileHeld);
}

QList<QByteArray> SimObserver::jobsOf(const QByteArray& regno) const {
    QList<QByteArray> jobs;
    for (const SimEvent& e : events)
        if (e.isJob && e.regno == regno) jobs.append(e.text);
    return jobs;
}

int SimObserver::packetsOf(const QByteArray& regno) const {
    int n = 0;
    for (const SimEvent& e : events)
        if (!e.isJob && e.regno == regno) ++n;
    return n;
}

} // namespace sim
