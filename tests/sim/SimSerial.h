#pragma once

#include "SimRegister.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace sim {

// What the simulated register does wrong on purpose.
struct SimSerialFaults {
    bool deadLine = false;      // never answers anything
    int silentBursts = 0;       // ignores this many address bursts
    int nakBursts = 0;          // answers this many address bursts with NAK
    bool eotBursts = false;     // refuses every address burst with EOT
    QByteArray junkBeforeAck;   // sent in front of every ACK
    int nakFrames = 0;          // answers this many good frames with NAK
    bool refuseJob = false;     // answers the job with EOT
    bool refuseHeader = false;  // answers an FDS header with EOT
    bool noEnq = false;         // never answers the program's EOT with ENQ
    int badChecksumPacket = -1; // sends this packet (index) once with a wrong checksum
    int silentPacket = -1;      // does not send this packet (index) the first time it is due
    int partialPacket = -1;     // sends only the first half of this packet the first time
    bool eotOnNak = false;      // answers the program's NAK with EOT
    int repeatPacket = -1;      // sends this packet once more after its ACK, as if the ACK was lost
    bool splitFrames = false;   // writes every frame in two parts, apart in time
    int dropAfterPackets = -1;  // falls silent for good after sending this many packets
    // The cable is pulled: the register closes its end of the line, unanswered, when this frame
    // comes in (0: the first address burst, 1: the job, 2: the next frame ...) ...
    int hangUpAtFrame = -1;
    // ... or when the program acknowledges this many packets of a read.
    int hangUpAfterPackets = -1;
};

// The register's serial front on a pseudo-terminal: the program opens slavePath() as its port.
class SimSerialFront : public QObject {
public:
    explicit SimSerialFront(SimRegister& reg, QObject* parent = nullptr);
    ~SimSerialFront() override;

    bool isOpen() const { return master >= 0; }
    QString slavePath() const { return slaveName; }
    SimSerialFaults faults;

    int burstsSeen() const { return bursts; }
    int framesSeen() const { return frames; }
    int nakSent() const { return naks; }
    QByteArray sent() const { return written; } // every byte the register wrote

private:
    enum class State { Idle, Addressed, Receiving, AwaitEot, AwaitFirstAck, Sending, Finished };

    void onReadable();
    void process();
    bool takeBurst();
    bool burstAtFront() const;
    bool takeFrame(QByteArray& text, bool& good);
    void onFrame(const QByteArray& text);
    void onAnswer(char c);
    void sendPacket(bool again);
    void reply(char c);
    void write(const QByteArray& bytes);
    void flushPending();
    void writeFrame(const QByteArray& frame);
    void hangUp();

    SimRegister& reg;
    int master = -1;
    int slave = -1;
    QString slaveName;
    QSocketNotifier* notifier = nullptr;
    QSocketNotifier* writeNotifier = nullptr;
    QByteArray pendingOut;
    QByteArray inbuf;
    QByteArray written;
    State state = State::Idle;
    QByteArray currentJob;
    QList<QByteArray> outgoing;
    qsizetype next = 0; // index of the packet due next
    bool firstFrame = true;
    bool dropped = false;
    bool processing = false; // a test's hook inside process() lets the program write again
    int bursts = 0;
    int frames = 0;
    int naks = 0;
    int badChecksumsSent = 0;
    int silencesDone = 0;
    int partialsDone = 0;
    int repeatsDone = 0;
};

// The register's own framing, written apart from the program's.
QByteArray simChecksum(const QByteArray& digitAndText);
QByteArray simFrame(int block, const QByteArray& text);

} // namespace sim
