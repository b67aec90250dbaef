#include "linkutil/LinkNeighbours.h"

#include "link/LinkError.h"
#include "link/LinkFlags.h"
#include "link/Progress.h"
#include "link/RegisterNumbers.h"
#include "platform/dao/Dao.h"
#include "startup/CommsLogPort.h"
#include "startup/Config.h"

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
    // TODO(database): the session's dbWorking once the database session is merged.
    static dao::Database db;
    return db;
}

int32_t lastLinkError() {
    return comms::lastLinkError;
}

void setLastLinkError(int32_t code) {
    // The link keeps the code; the results window still reads its own copy.
    comms::lastLinkError = code;
    lnk::lastLinkError = code;
}

bool optionIsOn(int option) {
    const QVariant value = startup::getConfig(option);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool commsLogOpen() {
    auto& log = startup::commsLog();
    return log.isOpen && log.isOpen();
}

void appendCommsLogLine(const QString& line) {
    auto& log = startup::commsLog();
    if (log.writeLine) log.writeLine(line);
}

void stepOverallProgress() {
    if (stepOverallProgressFlag && lnk::progressBar) lnk::Step_Progress(*lnk::progressBar);
}

QString& readKind() {
    // TODO(mainwindow): the main window's readKind once it exists.
    static QString kind = QStringLiteral("X");
    return kind;
}

} // namespace linkutil::nb
