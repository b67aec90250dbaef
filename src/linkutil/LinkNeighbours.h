#pragma once

#include "linkutil/RegisterNumbers.h"
#include "runstate/comms_t.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>

namespace dao {
class Database;
}

// What the link helpers use of their neighbours: the comms record and the number texts of the link
// protocol, the options of the start-up and the comms log and working database of the local database.
namespace linkutil {

using comms::comms_t;
using comms::regno_type_t;
using comms::regnoInvalid;
using comms::regnoIpAddress;
using comms::regnoNumber;

inline constexpr int32_t socketTransport = comms::commsMws;

namespace nb {

QString RNFormat(const QVariant& v);
QString NNFormat(const QVariant& v, const QString& fmt);
QString numToHex(const QVariant& Num, int ndigits);
int scan_hexbyte(QStringView cp);
[[nodiscard]] bool verifyRegisterNumber(const QString& regno, regno_type_t& regnoType,
                                        bool isNetMask = false);

// The session's working-database connection.
dao::Database& dbWorking();

// The link's last-error code (47 output file, 24 directory row not saved).
int32_t lastLinkError();
void setLastLinkError(int32_t code);

// A Boolean option of the options file is on only when it reads True.
bool optionIsOn(int option);

// The comms log of the local database.
bool commsLogOpen();
void appendCommsLogLine(const QString& line); // the text and CR LF, in the single-byte code page

} // namespace nb
} // namespace linkutil
