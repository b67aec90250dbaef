/*
 * Exchanges files of the simulated register with quoted text files in the current folder. Writing
 * asks the register for the answer to a read job and puts each packet on a line. Taking a file
 * strips the quotes and stores the packets between beginSend() and endSend(), so that they count
 * as one send.
 */
#include "SimKeyboard.h"

#include <QFile>

namespace sim {

QString SimKeyboardFront::fileName(int fileNumber) {
    switch (fileNumber) {
    case 0xB3:
        return QStringLiteral("Ddp00.kb");
    case 0xC3:
        return QStringLiteral("Fkl00.kb");
    case 0xCC:
        return QStringLiteral("Ksz00.kb");
    case 0xCD:
        return QStringLiteral("Kdn00.kb");
    case 0xCE:
        return QStringLiteral("Kat00.kb");
    default:
        return {};
    }
}

bool SimKeyboardFront::writeLines(int fileNumber, const QByteArray& content) const {
    const QString name = fileName(fileNumber);
    if (name.isEmpty()) return false;
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(content) == content.size();
}

bool SimKeyboardFront::writeFileFor(int fileNumber) const {
    if (!reg.files.contains(fileNumber) && !reg.ramAreas.contains(fileNumber)) return false;
    QByteArray content;
    for (const QByteArray& p : reg.answer("/20-00/" + hexByte(fileNumber) + "/"))
        content += line(p);
    return writeLines(fileNumber, content);
}

QList<QByteArray> SimKeyboardFront::packetsIn(const QByteArray& content) {
    QList<QByteArray> out;
    for (QByteArray l : content.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        if (l.isEmpty()) continue;
        // Each quote is optional, so a line with one or both missing still gives a packet.
        if (l.startsWith('"')) l.remove(0, 1);
        if (l.endsWith('"')) l.chop(1);
        out.append(l);
    }
    return out;
}

bool SimKeyboardFront::takeFileFrom(int fileNumber) {
    // An unknown number gives an empty name, which cannot be opened.
    QFile f(fileName(fileNumber));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray content = f.readAll();
    reg.received += content;
    reg.beginSend("/10-00/");
    bool ok = true;
    // The store call comes first in the expression, so packets after a refused one are still
    // stored.
    for (const QByteArray& p : packetsIn(content))
        ok = reg.storePacket(p) && ok;
    reg.endSend();
    return ok;
}

} // namespace sim
