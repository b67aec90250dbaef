#pragma once

#include "linkutil/FDSEntry.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>

// What the link helpers use of their neighbours: the comms record and the number texts of the link
// protocol, the options of the start-up and the comms log of the local database. Until those
// subsystems provide them, the helpers reach them only through this header.
namespace linkutil {

// The members of the comms record that the link helpers read and write.
struct comms_t {
    int32_t commsType = 0; // 0 serial, 1 HTTP, 2 socket, 3 keyboard file
    QString regno;         // six digits or a dotted IPv4 address
    int16_t regtype = 0;
    FDSEntry fds;            // one-entry cache of GetFDSEntry
    int16_t scanFile = 0;    // file of the last directory header scanned; negative for a RAM area
    int16_t recordWidth = 0; // hex digits of one record of the file being received
    int16_t pluCodeDigits = 0;
};

inline constexpr int32_t socketTransport = 2;

enum regno_type_t : int32_t { regnoNumber = 0, regnoIpAddress = 1, regnoInvalid = 2 };

namespace nb {

QString RNFormat(const QVariant& v);
QString NNFormat(const QVariant& v, const QString& fmt);
QString numToHex(const QVariant& Num, int ndigits);
int scan_hexbyte(QStringView cp);
[[nodiscard]] bool verifyRegisterNumber(const QString& regno, regno_type_t& regnoType,
                                        bool isNetMask = false);

// The link's last-error code: 47 output file, 24 directory row not saved.
int32_t& lastLinkError();

// A Boolean option of the options file (0 "Use Term File", 2 "Debugging Mode", 25 "Skip Barcode Formating").
bool optionIsOn(int option);
void setOptionForTests(int option, bool on);

// The comms log of the local database.
bool commsLogOpen();
void appendCommsLogLine(const QString& line); // the text and CR LF, in the single-byte code page
void openCommsLog(const QString& path);
void closeCommsLog();

// While set, every directory row handled also steps the overall progress bar.
inline bool stepOverallProgressFlag = false;
void stepOverallProgress();

// "X" or "Z": the kind of the current sales or GLU read.
QString& readKind();

} // namespace nb
} // namespace linkutil
