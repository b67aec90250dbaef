#pragma once

#include "SimRegister.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace sim {

// The keyboard-file front: in place of a register the program reads and writes ".kb" text files
// in the current folder, one quoted packet per line.
class SimKeyboardFront {
public:
    explicit SimKeyboardFront(SimRegister& reg) : reg(reg) {}

    static QString fileName(int fileNumber); // "Fkl00.kb" and the other four; empty otherwise
    static QByteArray line(const QByteArray& packet) { return '"' + packet + "\"\r\n"; }

    // Writes the file the program will read for `fileNumber`: header and data packets of the store.
    [[nodiscard]] bool writeFileFor(int fileNumber) const;
    // Writes the given packets as the file's lines, to build broken files.
    [[nodiscard]] bool writeLines(int fileNumber, const QByteArray& content) const;
    // Reads back a file the program wrote and stores its packets as one send; false when unreadable.
    [[nodiscard]] bool takeFileFrom(int fileNumber);
    // The packets of a keyboard file as the register would read them (quotes removed).
    static QList<QByteArray> packetsIn(const QByteArray& content);

private:
    SimRegister& reg;
};

} // namespace sim
