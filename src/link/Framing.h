#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// The shape of every message on a register link, and the check of a received serial frame.
namespace comms {

inline constexpr char STX = 2;
inline constexpr char EOT = 4;
inline constexpr char ENQ = 5;
inline constexpr char ACK = 6;
inline constexpr char LF = 10;
inline constexpr char CR = 13;
inline constexpr char NAK = 21;

inline constexpr int checksumSerial = 0;
inline constexpr int checksumSocket = 1;

// Sum of the first `Count` bytes (0 = 9999): negated for type 0, plain for type 1, modulo 256.
// -1 when a type 0 message holds a byte outside the checksum set 0-9 A-F / - H R.
int16_t calc_checksum(QByteArrayView Message, int Count, int checksumType);

// The complete message for the transport of `ct`.
QByteArray buildPacket(const runstate::comms_t& ct, runstate::pktType_t pktType, const QByteArray& Text,
                       bool lastFlag, bool endFlag);

// The transport forms, also for tests and the simulator's checks.
QByteArray serialFrame(int32_t block, const QByteArray& text);
QByteArray httpRequestHead(const runstate::comms_t& ct, const QByteArray& job);
QByteArray mwsFrame(int localAddressByte, int32_t block, int code, const QByteArray& text);
QByteArray kbdLine(const QByteArray& text); // without the line end, which the writer adds

// "Fkl00.kb" and the other keyboard files; empty for a file that has no keyboard file.
QString kbdFileName(int fileNumber, int kbdFileNumber);

// A serial frame as the register sends it: STX, block digit, text, two hex checksum digits, CR.
enum class FrameCheck { Incomplete, Good, BadPacket, BadChecksum };
struct SerialFrameScan {
    FrameCheck check = FrameCheck::Incomplete;
    QByteArray text;     // the text of a good frame
    int blockDigit = -1; // its block digit
};
SerialFrameScan scanSerialFrame(const QByteArray& received);

// Most bytes kept of one answer while waiting for a frame; a longer one is a bad packet.
inline constexpr qsizetype maxReceivedFrame = 4096;

} // namespace comms
