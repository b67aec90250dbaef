#pragma once

#include "SimSendStore.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// The register's side of the link, apart from any transport: its store of files and RAM areas,
// the answers it gives to jobs, and what it keeps of what it is sent. The fronts (serial on a
// pty, keyboard files, HTTP, socket) move these packets; every packet here is hex text as the
// serial, HTTP and keyboard-file transports carry it.
namespace sim {

// One register file: its directory entry, its header fields and its records.
struct SimFile {
    int number = 0;
    int labelSize = 0;     // key bytes
    QList<int> fieldSizes; // bytes of field 1, 2, ...
    int block = 1;         // block number of its header
    int lastBlock = 1;
    int directoryRecords = -1; // record count in the directory; -1: the records held
    int firstAddress = 1;      // address of the first record (0 for byte-wise files)
    int blockRecords = 0;      // > 0: a read sends the file in blocks of this many records
    QList<QByteArray> records; // hex text of each record (key, then the fields)

    int recordBytes() const; // label plus every field
    int recordCountForHeader() const;
};

// What one send job delivered.
struct SimSend {
    QByteArray job;
    int sendType = -1;
    QList<QByteArray> headers; // FDS headers as received
    QList<QByteArray> packets; // data packets as received
    bool ended = false;        // the program ended the transmission
};

// What a test area of the register (tests/sim/SimSales) decides about a job as it arrives.
struct SimJobVerdict {
    bool refuse = false; // EOT on serial, code 130 on the socket, "Return=" httpReturn over HTTP
    int httpReturn = 0;
};

enum class SimJobKind { Read, Directory, LoopBack, OnlineStatus, RamRead, Send, RamSend, Report, Unknown };

class SimRegister {
public:
    explicit SimRegister(QByteArray regno = "000001", int regtype = 370);

    QByteArray regno; // six digits or a dotted address, as the register answers to it
    // Further numbers whose address bursts it answers on a serial line, as if several registers shared
    // the line and this one stood for all of them.
    QByteArrayList sharedLineNumbers;
    bool isAddressedBy(const QByteArray& burstHead) const;
    int regtype;
    QMap<int, SimFile> files;
    QMap<int, QByteArray> ramAreas;             // area number -> raw bytes
    int packetChars = 242;                      // most data characters the register puts in one packet
    QByteArray onlineStatusRecord = "00000101"; // answer to "/99-01/"
    QList<QByteArray> loopBackPackets = {"00"}; // answer to "/99-00/"
    QList<QByteArray> ramImage; // the messages "/50-00/" answers (no header); a "/40-00/" send replaces them

    // Faults of a send: the data packet of this index (counted over the register's life, from 0) is
    // refused each time it comes until another packet arrives; or the front falls silent when it comes.
    int refuseDataPacket = -1;
    int dropAtDataPacket = -1;
    bool dropRequested = false; // the fronts go silent or close when it is set

    // Hooks of a test area: asked once as each job arrives, and before the register's own answer
    // to a read (an empty optional leaves the answer to the register).
    std::function<SimJobVerdict(const QByteArray& job)> onJob;
    std::function<std::optional<QList<QByteArray>>(const QByteArray& job)> answerOverride;
    SimJobVerdict verdictOn(const QByteArray& job) const { return onJob ? onJob(job) : SimJobVerdict{}; }
    // Told of each data packet of a send as it arrives, with its index (as refuseDataPacket counts),
    // before the register takes or answers it: the front answers only after it returns.
    std::function<void(int index, const QByteArray& packet)> onDataPacket;
    // Told of each packet of the register's answer to a read before the serial front sends it (the
    // header is packet 0), the first time only: the front sends it only after this returns.
    std::function<void(const QByteArray& job, int index)> onAnswerPacket;

    // A file of `count` records of the given sizes; record i holds the byte i + 1 in every field.
    SimFile& addFile(int number, int labelSize, const QList<int>& fieldSizes, int count);

    static SimJobKind classify(const QByteArray& job);
    // The register's first hex field: 4-digit count on the newer types, 2 digits otherwise.
    int ramCountDigits() const;

    // The packets the register sends for a job, header first; empty when it has nothing to send.
    QList<QByteArray> answer(const QByteArray& job) const;
    QByteArray headerOf(const SimFile& f) const;
    QByteArray ramHeaderOf(int area) const;
    QList<QByteArray> dataPacketsOf(const SimFile& f) const;
    QList<QByteArray> ramPacketsOf(int area) const;

    // Receiving side of a send job: begin, then every packet after the job, then the end.
    void beginSend(const QByteArray& job);
    // Stores one packet of the current send; false when it cannot be read (the register refuses it).
    bool storePacket(const QByteArray& text);
    void endSend();

    QList<QByteArray> jobs; // every job received, in order
    QList<SimSend> sends;   // every send job with its packets
    QByteArray received;    // every byte received by any front, in order

private:
    SimSendTarget sendTarget; // the header in force of the current send
    int dataPacketsTaken = 0;
    QByteArray refusedPacket;
};

// Hex helpers of the register's own (upper-case, two digits per byte).
QByteArray hexByte(int v);
QByteArray hexWord(int v);
int readHex(const QByteArray& text, int pos, int digits); // -1 when not hex or out of range

} // namespace sim
