/*
 * Hands the link helpers' calls on to the number texts, the start-up options, the comms log and
 * the session's database. Nothing is cached here: the last error, the log's open state and the
 * connection are program-wide and are looked up at each call.
 */
#include "linkutil/LinkNeighbours.h"

#include "base/Config.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "linkutil/RegisterNumbers.h"
#include "platform/dao/Dao.h"
#include "runstate/LinkFlags.h"

namespace linkutil::nb {

QString RNFormat(const QVariant& v) {
    return comms::RNFormat(v);
}
QString NNFormat(const QVariant& v, const QString& fmt) {
    return comms::NNFormat(v, fmt);
}
QString numToHex(const QVariant& Num, int ndigits) {
    return QString::fromLatin1(comms::numToHex(Num, ndigits));
}
int scan_hexbyte(QStringView cp) {
    return comms::scan_hexbyte(cp);
}

bool verifyRegisterNumber(const QString& regno, regno_type_t& regnoType, bool isNetMask) {
    return comms::verifyRegisterNumber(regno, regnoType, isNetMask);
}

dao::Database& dbWorking() {
    return database::dbWorking;
}

int32_t lastLinkError() {
    return comms::lastLinkError;
}

void setLastLinkError(int32_t code) {
    comms::lastLinkError = code;
}

bool optionIsOn(int option) {
    const QVariant value = startup::getConfig(option);
    // The type is tested first, because toBool alone would also accept the number 1 or the text
    // "true".
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool commsLogOpen() {
    return database::commsLogOpen;
}

void appendCommsLogLine(const QString& line) {
    database::AppendCommsLogLine(line);
}

} // namespace linkutil::nb
