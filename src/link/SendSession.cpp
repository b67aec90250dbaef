/*
 * Gathers records into packets and sends them to the register under a file header. Records collect
 * in the SendState until the next one does not fit, the file or block changes, or flushFDS ends
 * the file; the link is opened and the header sent only when the first packet goes out. The free
 * functions at the end build a new SendSession for each call, so what must last between calls
 * lives in ct.send. A caller sends its records and then calls flushFDS, without which the last
 * packet stays in the buffer, or abandonFDS to drop the file. Results are 1 for success, -2 for no
 * answer while opening and 0 for other failures, except that establishRptComms passes on the
 * link's own result for commsType 1.
 */
#include "link/SendSession.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "base/NumberTexts.h"
#include "link/Conversation.h"
#include "link/FdsHeader.h"
#include "link/LinkFaults.h"
#include "link/LinkLog.h"
#include "link/StopRequest.h"
#include "link/TcpTransport.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscLog.h"

namespace comms {

namespace {

// A failing opening step: no answer (0) is -2, a refusal or a stop 0.
int16_t openingFailure(int16_t result) {
    return result == 0 ? -2 : 0;
}
} // namespace

SendSession::SendSession(SendState& state, const SendTarget& t, SendLink& l) : s(state), target(t), link(l) {}

// The limit follows from the width of the count in the packet: two hex digits hold up to 255, four
// up to 65535, and the socket form's two bytes also 65535.
int32_t SendSession::maxCountInPacket() const {
    if (socket()) return 0xFFFF;
    const int digits = ramArea() ? target.countWidth : 2;
    return (1 << (4 * digits)) - 1;
}

// Both limits apply to the whole packet, what is buffered plus what is to be added. The characters
// are those of the data alone, without the address, count and flag that dataPacketText puts in
// front.
bool SendSession::fits(qsizetype chars, int32_t count) const {
    return s.buffer.size() + chars <= target.maxPacketChars && s.bufferedCount + count <= maxCountInPacket();
}

// The hex form passes the text on unchanged and unchecked. The socket form packs two digits into
// one byte, so "2C" becomes the single byte 44, and an odd length or a character that is no hex
// digit gives nullopt.
std::optional<QByteArray> SendSession::recordText(const QByteArray& hexData) const {
    if (!socket()) return hexData;
    if (hexData.size() % 2 != 0) return std::nullopt;
    // Two upper-case hex digits a byte, as hexPairValue reads them.
    const auto digit = [](char c) { return base::hexDigitValue(uchar(c)); };
    QByteArray bytes(hexData.size() / 2, Qt::Uninitialized);
    const char* hex = hexData.constData();
    char* out = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = digit(hex[2 * i]);
        const int low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out[i] = char(high * 16 + low);
    }
    return bytes;
}

// A negative file number means a RAM area: -3 puts 0 in headerFile and 3 in headerNegFile. Nothing
// is sent here; the values wait in the state until the header is built.
void SendSession::startFile(const FileStart& f) {
    const int16_t file = f.file;
    s.fileInProgress = file;
    link.setCurrentFile(file < 0 ? -file : file);
    s.headerFile = file < 0 ? 0 : file;
    s.headerNegFile = file < 0 ? int16_t(-file) : 0;
    s.hdrBlock = f.block;
    s.hdrMaxBlock = f.maxBlock;
    s.sendtype = f.sendtype;
    s.dsizes = f.dsizes;
    s.maxrecno = f.maxrecno;
    s.labelsize = f.labelsize;
    s.bufferedCount = 0;
}

// Records of another file never go under the header that is open: that file is ended first.
int16_t SendSession::startOrSwitchFile(const FileStart& f) {
    if (s.fileInProgress != 0 && s.fileInProgress != f.file) {
        const int16_t ended = flushFDS();
        // The new file is not started when the old one could not be ended, so the caller's record
        // is not buffered either.
        if (ended != 1) return ended;
    }
    // While the same file is in progress the other values of f are ignored; sizes, send type and
    // record count hold from its first record on.
    if (s.fileInProgress == 0) startFile(f);
    return 1;
}

// Only records the error: the file in progress and its buffered records stay, and the caller may
// still flush or abandon them.
int16_t SendSession::refuse(int code) {
    link.setLastLinkError(code);
    return 0;
}

// A RAM area is cut at any byte: every packet but the last is filled to the limit.
int16_t SendSession::sendRamHeads(QByteArray& r, int32_t& addr, int32_t& count) {
    // Sends full packets until the rest of r fits, moving addr and count along with it. In hex
    // form with a limit of 10 characters, 4 of them buffered, and 10 new ones, room is 6: three
    // bytes go out with the buffer, and 4 characters remain, with addr 3 higher and count 3 lower.
    const int charsPerByte = socket() ? 1 : 2;
    while (!fits(r.size(), r.size() / charsPerByte)) {
        qsizetype room = qMin<qsizetype>(target.maxPacketChars - s.buffer.size(),
                                         qsizetype(maxCountInPacket() - s.bufferedCount) * charsPerByte);
        // Rounded down to whole bytes, so that the two digits of a byte never part into different
        // packets.
        room -= room % charsPerByte;
        // With an empty buffer and no room for even one byte, sending would free nothing and the
        // loop would not end.
        if (room <= 0 && s.bufferedCount == 0) return refuse(errRecordDoesNotFit);
        if (s.bufferedCount == 0) s.startAddr = addr;
        const int32_t headBytes = int32_t(room / charsPerByte);
        s.buffer += r.left(room);
        s.bufferedCount += headBytes;
        r.remove(0, room);
        addr += headBytes;
        count -= headBytes;
        const int16_t sent = sendBuffered(false, false);
        if (sent != 1) return sent;
    }
    return 1;
}

// Adds one record to the current packet, sending the packet first when the record can't join it.
// For a file, one that exceeds a packet on its own is refused before anything changes; a RAM area
// has no such limit, since its data can be cut. There count must be the number of bytes in data,
// because addresses are worked out from it.
int16_t SendSession::sendFDSRecord(int16_t sendtype, int16_t file, int32_t maxrecno, int16_t labelsize,
                                   const FieldSizes& dsizes, const QByteArray& data, int32_t addr,
                                   int32_t count) {
    std::optional<QByteArray> r = recordText(data);
    if (!r) return refuse(errRecordDoesNotFit);
    if (file > 0 && (r->size() > target.maxPacketChars || count > maxCountInPacket() || count < 0))
        return refuse(errRecordDoesNotFit);
    const int16_t ramBlock = file < 0 ? 0 : 1;
    const int16_t started =
        startOrSwitchFile({file, sendtype, dsizes, maxrecno, labelsize, ramBlock, ramBlock});
    if (started != 1) return started;
    // A packet names only its first address, so RAM data must follow on without a gap: with
    // startAddr 100 and 20 bytes buffered, only address 120 can join.
    const bool contiguous = !ramArea() || s.bufferedCount == 0 || s.startAddr + s.bufferedCount == addr;
    if (!contiguous || (!ramArea() && !fits(r->size(), count))) {
        if (s.bufferedCount > 0) {
            const int16_t sent = sendBuffered(false, false);
            if (sent != 1) return sent;
        }
    }
    if (ramArea()) {
        const int16_t sent = sendRamHeads(*r, addr, count);
        if (sent != 1) return sent;
    }
    // The first record in an empty packet sets its address; later ones only add to the count.
    if (s.bufferedCount == 0) s.startAddr = addr;
    s.buffer += *r;
    s.bufferedCount += count;
    return 1;
}

// Like sendFDSRecord, but for a file sent in numbered blocks. No address is passed in, and the
// record count and label size come from the directory entry in ct.fds, which the caller must have
// loaded.
int16_t SendSession::sendBlockFDSRecord(int16_t sendtype, int16_t file, const FieldSizes& dsizes,
                                        int16_t block, int16_t maxblock, const QByteArray& data,
                                        int32_t count) {
    std::optional<QByteArray> r = recordText(data);
    if (!r || r->size() > target.maxPacketChars || count > maxCountInPacket() || count < 0)
        return refuse(errRecordDoesNotFit);
    const int16_t started = startOrSwitchFile(
        {file, sendtype, dsizes, target.fdsNumRecords, int16_t(target.fdsLabelSize), block, maxblock});
    if (started != 1) return started;
    // A new block goes under a header of its own even when nothing of the file has gone out yet.
    const bool blockChange = block != s.hdrBlock;
    if (blockChange || !fits(r->size(), count)) {
        if (s.bufferedCount > 0) {
            // The pending records still belong to the old block, so they go out, marked as its
            // end, before hdrBlock changes.
            const int16_t sent = sendBuffered(false, blockChange);
            if (sent != 1) return sent;
        }
        if (blockChange) {
            s.hdrBlock = block;
            // If the header has not been sent yet, opening the conversation will send it with the
            // new block number, so sending it here would repeat it.
            if (s.headerSent && sendFDSHeader() != 1) {
                resetAfterFailure();
                return 0;
            }
        }
    }
    s.buffer += *r;
    s.bufferedCount += count;
    return 1;
}

// Sends a closing packet even when the buffer is empty, because the end flag travels in a data
// packet. With no file in progress it returns 1 at once, so a repeated call does nothing.
int16_t SendSession::flushFDS() {
    return s.fileInProgress != 0 ? sendBuffered(true, false) : 1;
}

// Drops the buffered records without sending them or an end of transmission. The link is closed
// only if the header went out, since before that no conversation has been opened for the file.
void SendSession::abandon() {
    if (s.fileInProgress == 0) return;
    if (s.headerSent && (target.commsType == 1 || socket())) link.closeSocket();
    resetAfterFailure();
}

// Block numbers run round: after 255 comes 0 on a socket, after 9 comes 0 elsewhere.
void SendSession::incrementCommsBlock() {
    ++s.block;
    if (socket() ? s.block > 255 : s.block > 9) s.block = 0;
}

// Opens the link, sends the job with the send type as two hex digits, then the file header. The
// job goes out with block number 0 and the header with 1, and sendFDSHeader then moves the number
// on for the first data packet.
int16_t SendSession::establishSendFDSComms() {
    int16_t result = link.openLink();
    if (result != 1) return openingFailure(result);
    const QByteArray job = "/10-" + base::numToHex(s.sendtype, 2) + "/";
    link.trace("Send: " + job + " for send");
    s.block = 0;
    result = link.sendJob(job);
    s.block = 1;
    if (result != 1) return openingFailure(result);
    const bool slowModel = base::modelHas(target.regtype, base::Ability::mc240sSeries);
    // Models with this ability get a pause before the header and a shorter one after it.
    if (slowModel) link.pause(1.0);
    result = sendFDSHeader();
    if (result != 1) return openingFailure(result);
    if (slowModel) link.pause(0.5);
    return 1;
}

// Returns the link's result as it is; establishSendFDSComms turns it into -2 or 0, while
// sendBlockFDSRecord treats anything but 1 as a failure. The block number moves on even when the
// register did not accept the header.
int16_t SendSession::sendFDSHeader() {
    const std::optional<QByteArray> text = fdsHeaderText(socket(), fdsHeaderFieldsOf(s, target.fdsNumFields));
    if (!text) {
        link.setLastLinkError(errRecordDoesNotFit);
        return -1; // refused before sending, not "no answer"
    }
    const int16_t result = link.sendMsg(runstate::pktFdsHeader, *text, false);
    if (result == 2) link.setLastLinkError(48);
    incrementCommsBlock();
    return result;
}

// Returns the state to "no file in progress", so the next record starts its file afresh with a new
// header. The buffered records are lost, and a keyboard file written so far is discarded.
void SendSession::resetAfterFailure() {
    if (keyboardFile()) link.discardKeyboardFile();
    s.fileInProgress = 0;
    s.sendtype = -1;
    s.startAddr = 0;
    s.bufferedCount = 0;
    s.buffer.clear();
    s.headerSent = false;
}

// Every data packet goes through here. After a plain packet the file stays open and only the
// buffer is emptied; with endTransmission the file is closed as well. Any failure drops the whole
// file through resetAfterFailure, so callers must not go on with its next record as if the earlier
// ones had arrived.
int16_t SendSession::sendBuffered(bool endTransmission, bool endBlock) {
    if (!s.headerSent) {
        const int16_t opened = establishSendFDSComms();
        if (opened != 1) {
            resetAfterFailure();
            return opened;
        }
        // Set only after a full opening, so that a failed one is not taken for an open
        // conversation.
        s.headerSent = true;
    }
    bool accepted = sendRec(runstate::pktData, endTransmission, endBlock);
    if (endTransmission && accepted) {
        if (socket()) (void)link.sendMsg(runstate::pktEnd, QByteArray(), false);
        if (target.commsType == 1 || socket()) link.closeSocket();
        // A keyboard file is sent only once it is whole on the disk.
        if (keyboardFile()) accepted = link.closeKeyboardFile();
    }
    if (!accepted) {
        resetAfterFailure();
        return 0;
    }
    if (endTransmission) {
        s.fileInProgress = 0;
        s.sendtype = -1;
        s.startAddr = 0;
        s.headerSent = false;
    }
    s.bufferedCount = 0;
    s.buffer.clear();
    return 1;
}

// Hex form: four digits of address, the count, two digits of end flag, then the data, so address
// 258 with 3 records and the flag set begins "01020301". Socket form: address and count as two
// bytes each, high byte first, then the raw data; the end flag is not in the text but goes to
// sendMsg through sendRec.
QByteArray SendSession::dataPacketText(bool endFlag) const {
    if (socket()) {
        QByteArray text;
        for (int32_t v : {s.startAddr, s.bufferedCount}) {
            text += char((v >> 8) & 0xFF);
            text += char(v & 0xFF);
        }
        return text + s.buffer;
    }
    const int countDigits = ramArea() ? target.countWidth : 2;
    return (base::numToHex(s.startAddr, 4) + base::numToHex(s.bufferedCount, countDigits) +
            base::numToHex(endFlag ? 1 : 0, 2) + s.buffer)
        .toUpper();
}

bool SendSession::sendRec(int pktType, bool terminate, bool endBlock) {
    // The socket form carries its end mark only in this argument, so the last packet of a file
    // must set it too.
    if (socket() && terminate) endBlock = true;
    const int16_t result = link.sendMsg(pktType, dataPacketText(terminate || endBlock), endBlock);
    incrementCommsBlock();
    if (result != 1) return false;
    if (!terminate) return true;
    const int16_t ended = link.endTransmission();
    // The reply to the end of transmission decides the result for commsType 1 alone; elsewhere an
    // accepted data packet is enough.
    return target.commsType == 1 ? ended == 1 : true;
}

// Sends a single job without file header or records, and closes the link whatever the outcome.
// commsType 1 gets the raw result; for the others 5 and 6 count as success like 1, and the rest
// become -2 or 0.
int16_t SendSession::establishRptComms(const QByteArray& rptParams) {
    link.trace("Send: " + rptParams + " for receive");
    int16_t result = link.openLink();
    if (result == 1) {
        s.block = 0;
        result = link.sendJob(rptParams);
        if (result == 1 && target.commsType != 1) (void)link.endTransmission();
    }
    link.closeSocket();
    if (target.commsType == 1) return result;
    if (result == 1 || result == 5 || result == 6) return 1;
    return openingFailure(result);
}

namespace {
// The send session's steps as the comms record's conversation procedures carry them.
class CommsSendLink : public SendLink {
public:
    explicit CommsSendLink(runstate::comms_t& c) : ct(c) {}
    int16_t openLink() override { return sendIdEnq(ct); }
    // Qualified because the member's name hides the free function of the same name inside this
    // class.
    int16_t sendJob(const QByteArray& job) override { return comms::sendJob(ct, job); }
    int16_t sendMsg(int pktType, const QByteArray& text, bool lastFlag) override {
        return comms::sendMsg(ct, runstate::pktType_t(pktType), text, lastFlag);
    }
    int16_t endTransmission() override { return sendEot(ct, false); }
    void closeSocket() override { closeMWSSocket(ct); }
    bool closeKeyboardFile() override { return comms::closeKeyboardFile(ct); }
    void discardKeyboardFile() override { comms::discardKeyboardFile(ct); }
    void pause(double seconds) override { Wait(seconds); }
    void setCurrentFile(int file) override { ct.currentFile = int16_t(file); }
    void setLastLinkError(int code) override { runstate::lastLinkError = code; }
    void trace(const QByteArray& line) override {
        if (linkTraceOn()) linkutil::logTrace(base::fromAnsi(line));
    }

private:
    runstate::comms_t& ct;
};

// Read again at each call. As the header goes out with the first packet, often in a later call
// than the first record, its field count comes from what ct.fds holds at that moment.
SendTarget targetOf(const runstate::comms_t& ct) {
    return {.commsType = ct.commsType,
            .regtype = ct.regtype,
            .maxPacketChars = ct.maxPacketChars,
            .countWidth = ct.countWidth,
            .fdsNumFields = ct.fds.numFields,
            .fdsLabelSize = ct.fds.labelSize,
            .fdsNumRecords = ct.fds.numRecords};
}

SendLink* measuringLink = nullptr;

// The link and session last for this one call, so step must not keep a reference to either.
template <class Step> int16_t onRecord(runstate::comms_t& ct, Step step) {
    CommsSendLink link(ct);
    SendSession session(ct.send, targetOf(ct), measuringLink ? *measuringLink : link);
    return step(session);
}
} // namespace

// Only the pointer is kept: the link must outlive its use here, and passing nullptr restores the
// real one.
void setMeasuringSendLink(SendLink* link) {
    measuringLink = link;
}

int16_t sendFDSRecord(runstate::comms_t& ct, int16_t sendtype, int16_t FileNumber, int32_t maxrecno,
                      int16_t labelsize, const runstate::dataSize_t& dsizes, const QByteArray& data,
                      int32_t addr, int32_t Count) {
    FS_FUNC("sendFDSRecord");
    return onRecord(ct, [&](SendSession& s) {
        return s.sendFDSRecord(sendtype, FileNumber, maxrecno, labelsize, dsizes, data, addr, Count);
    });
}

int16_t sendBlockFDSRecord(runstate::comms_t& ct, int16_t sendtype, int16_t FileNumber,
                           const runstate::dataSize_t& dsizes, int16_t block, int16_t maxblock,
                           const QByteArray& data, int32_t Count) {
    FS_FUNC("sendBlockFDSRecord");
    return onRecord(ct, [&](SendSession& s) {
        return s.sendBlockFDSRecord(sendtype, FileNumber, dsizes, block, maxblock, data, Count);
    });
}

// Must follow the last record of a file, unless a record of another file comes next, which ends
// the earlier file by itself.
int16_t flushFDS(runstate::comms_t& ct) {
    FS_FUNC("flushFDS");
    return onRecord(ct, [](SendSession& s) { return s.flushFDS(); });
}

void abandonFDS(runstate::comms_t& ct) {
    FS_SUB("abandonFDS");
    (void)onRecord(ct, [](SendSession& s) {
        s.abandon();
        return int16_t(1);
    });
}

int16_t establishRptComms(runstate::comms_t& ct, const QByteArray& rptParams) {
    FS_FUNC_ARGS("establishRptComms", QString::fromLatin1(rptParams));
    return onRecord(ct, [&](SendSession& s) { return s.establishRptComms(rptParams); });
}

// Moves on the same counter in ct.send that the session uses for its own packets.
void incrementCommsBlock(runstate::comms_t& ct) {
    FS_SUB("incrementCommsBlock");
    (void)onRecord(ct, [](SendSession& s) {
        s.incrementCommsBlock();
        return int16_t(1);
    });
}

} // namespace comms
