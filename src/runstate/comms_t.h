#pragma once

#include "base/AnsiTextStream.h"
#include "base/ModelGroups.h"
#include "platform/dao/Dao.h"
#include "runstate/FDSEntry.h"
#include "runstate/LinkFlags.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace platform {
class SerialControl;
class SocketControl;
} // namespace platform

namespace runstate {

// Transport kinds of comms_t::commsType.
enum commsKind : int32_t { commsSerial = 0, commsWeb = 1, commsMws = 2, commsFile = 3 };

// Kind of one packet; on the socket protocol the base of the frame's code byte.
enum pktType_t : int32_t { pktJob = 0, pktAck = 1, pktFdsHeader = 3, pktData = 4, pktEnd = 129 };

// State of one send session (the send session owns its use).
struct sendState_t {
    int16_t fileInProgress = 0;
    int16_t headerFile = 0;
    int16_t headerNegFile = 0;
    QByteArray buffer; // hex text, or raw bytes on the socket transport
    int32_t block = 0; // block number of the next packet
    int32_t startAddr = 0;
    int32_t bufferedCount = 0;
    int16_t sendtype = -1;
    dataSize_t dsizes;
    int32_t maxrecno = 0;
    int16_t labelsize = 0;
    bool headerSent = false;
    int16_t hdrBlock = 0;
    int16_t hdrMaxBlock = 0;
};

// Everything a conversation with one register needs. The program keeps one: TlCt.
struct comms_t {
    comms_t();
    ~comms_t();
    comms_t(const comms_t&) = delete;
    comms_t& operator=(const comms_t&) = delete;
    comms_t(comms_t&&) noexcept;
    comms_t& operator=(comms_t&&) noexcept; // tests start from a fresh record

    int32_t commsType = commsSerial;
    platform::SerialControl* MSComm = nullptr; // the main window's serial control, not owned
    QString baudRateText;                      // never filled; printed by the record dump
    int16_t currentFile = 0;
    // The open keyboard text file of transport 3: read, or written beside the file it replaces.
    std::unique_ptr<base::AnsiTextStream> kbdStream;
    platform::SocketControl* Winsock = nullptr; // the main window's socket control, not owned
    bool dataArrived = false;
    bool sendComplete = false;
    int32_t bytesRemaining = 0;
    bool socketError = false;
    QByteArray rxBuffer; // received socket data not yet consumed
    bool lastPacketSeen = false;
    QString netName;
    QString netPassword;
    QString regno;    // six digits or a dotted IPv4 address (RNFormat)
    QString regnoKey; // RNFormat of regno, the register key of the senders' queries
    int16_t regtype = 0;
    QString regname;
    bool hasTcpConfig = false;
    int16_t maxPacketChars = 242;
    int16_t countWidth = 2;
    FDSEntry fds;
    QByteArray job; // job text of the current request
    int16_t scanFile = 0;
    std::array<int16_t, 80> packedOffsets{};
    std::array<int16_t, 80> fieldOffsets{};
    std::array<int16_t, 80> packedSizes{};
    std::array<int16_t, 80> sizeByField{};
    int16_t packedCount = 0;
    int16_t recordWidth = 0;
    sendState_t send;
    int16_t retries = 2;
    int16_t fdsByte21 = 0;
    int16_t fdsByte23 = 0;
    QString staticString;
    int32_t staticInt1 = 0;
    int32_t staticInt2 = 0;
    bool onlineStatusFound = false;
    bool isSendJob = false;
    bool isRJEJob = false;
    bool isRamSendJob = false;
    int16_t pluCodeDigits = 0;
    int32_t recordCount = 0;
    platform::dao::Workspace* ws = nullptr; // the program's workspace, not owned
    platform::dao::Database db;             // the run's own connection, opened and closed by the run
    platform::dao::Recordset rs;            // of the touch-screen keyboard retrieval
    int16_t kbdFileNumber = 0;              // never assigned: keyboard file names carry "00"

    // The last good frame of a serial receive, to tell a frame sent again after a lost
    // acknowledgement from a frame that was lost. Reset by every job.
    struct SerialReceive {
        int lastDigit = -1;
        QByteArray lastText;
        bool numbered = false; // the register has been seen to advance its block digit
    } serialRx;
};

// The one comms record of the program. The socket events write its socket members directly.
inline comms_t TlCt;

} // namespace runstate
