#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

// The send session: records of one register file (or RAM area) are buffered and go out in
// packets filled up to the packet limit, after the send job and the FDS header. The conversation
// steps are behind SendLink so that the packing can be driven without a register.
namespace comms {

using SendState = runstate::sendState_t;
using FieldSizes = runstate::dataSize_t; // sizes[n - 1] the bytes of field n, 0 when not sent

// What the session reads of the comms record.
struct SendTarget {
    int commsType = 0; // 0 serial, 1 HTTP, 2 socket protocol, 3 keyboard file
    int regtype = 0;
    int maxPacketChars = 242;
    int countWidth = 2;
    int fdsNumFields = 0;
    int fdsLabelSize = 0;
    int32_t fdsNumRecords = 0;
};

class SendLink {
public:
    virtual ~SendLink() = default;
    virtual int16_t openLink() = 0;                                                  // sendIdEnq
    virtual int16_t sendJob(const QByteArray& job) = 0;                              // sendJob
    virtual int16_t sendMsg(int pktType, const QByteArray& text, bool lastFlag) = 0; // sendMsg
    virtual int16_t endTransmission() = 0; // sendEot without waiting for ENQ
    virtual void closeSocket() = 0;        // closeMWSSocket
    // The end of a transmission to a keyboard file; false when the file could not be made whole.
    [[nodiscard]] virtual bool closeKeyboardFile() = 0;
    virtual void discardKeyboardFile() = 0; // a half-written file would read as a whole one
    virtual void pause(double seconds) = 0; // Wait
    virtual void setCurrentFile(int file) = 0;
    virtual void setLastLinkError(int code) = 0;
    virtual void trace(const QByteArray& line) = 0; // a "Send: " line for the comms log
};

class SendSession {
public:
    SendSession(SendState& state, const SendTarget& target, SendLink& link);

    [[nodiscard]] int16_t sendFDSRecord(int16_t sendtype, int16_t file, int32_t maxrecno, int16_t labelsize,
                                        const FieldSizes& dsizes, const QByteArray& data, int32_t addr,
                                        int32_t count);
    [[nodiscard]] int16_t sendBlockFDSRecord(int16_t sendtype, int16_t file, const FieldSizes& dsizes,
                                             int16_t block, int16_t maxblock, const QByteArray& data,
                                             int32_t count);
    [[nodiscard]] int16_t flushFDS();
    void abandon();
    [[nodiscard]] int16_t establishRptComms(const QByteArray& rptParams);
    void incrementCommsBlock();

    // The text of one data packet for the buffered records (exposed for the fuzz and golden tests).
    QByteArray dataPacketText(bool endFlag) const;

private:
    bool socket() const { return target.commsType == 2; }
    bool keyboardFile() const { return target.commsType == 3; }
    bool ramArea() const { return s.fileInProgress < 0; }
    int32_t maxCountInPacket() const;
    bool fits(qsizetype chars, int32_t count) const;
    std::optional<QByteArray> recordText(const QByteArray& hexData) const;
    struct FileStart {
        int16_t file;
        int16_t sendtype;
        const FieldSizes& dsizes;
        int32_t maxrecno;
        int16_t labelsize;
        int16_t block;
        int16_t maxBlock;
    };
    int16_t startOrSwitchFile(const FileStart& f);
    void startFile(const FileStart& f);
    int16_t sendRamHeads(QByteArray& r, int32_t& addr, int32_t& count);
    int16_t establishSendFDSComms();
    int16_t sendFDSHeader();
    int16_t sendBuffered(bool endTransmission, bool endBlock);
    bool sendRec(int pktType, bool terminate, bool endBlock);
    void resetAfterFailure();
    int16_t refuse(int code);

    SendState& s;
    SendTarget target;
    SendLink& link;
};

// For benchmarks: a link that stands in for the record's conversation procedures (nullptr: those again),
// so that a sender's own work can be timed without the wire.
void setMeasuringSendLink(SendLink* link);

// The session on the comms record, with the record's conversation procedures as its link.
[[nodiscard]] int16_t sendFDSRecord(runstate::comms_t& ct, int16_t sendtype, int16_t FileNumber,
                                    int32_t maxrecno, int16_t labelsize, const runstate::dataSize_t& dsizes,
                                    const QByteArray& data, int32_t addr, int32_t Count);
[[nodiscard]] int16_t sendBlockFDSRecord(runstate::comms_t& ct, int16_t sendtype, int16_t FileNumber,
                                         const runstate::dataSize_t& dsizes, int16_t block, int16_t maxblock,
                                         const QByteArray& data, int32_t Count);
[[nodiscard]] int16_t flushFDS(runstate::comms_t& ct);
// Forgets a transfer left open without sending or ending it: its buffer and header state go, the socket
// is closed when the link had been opened for it, and a half-written keyboard file is dropped (the file
// it would have replaced stays). Nothing happens when no transfer is open.
void abandonFDS(runstate::comms_t& ct);
[[nodiscard]] int16_t establishRptComms(runstate::comms_t& ct, const QByteArray& rptParams);
void incrementCommsBlock(runstate::comms_t& ct);

} // namespace comms
