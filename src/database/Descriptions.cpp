#include "database/Descriptions.h"

#include "base/FailSafe.h"

namespace database {

QString EcrDescription(int register_type) {
    FS_FUNC_ARGS("EcrDescription", QString::number(register_type));
    switch (register_type) {
    case 244:
        return QStringLiteral("an MC-B240S");
    case 254:
        return QStringLiteral("an MC-B250S");
    case 360:
    case 361:
    case 380:
    case 381:
    case 5800:
    case 5801:
    case 5899:
        return QStringLiteral("a KV-") + QString::number(register_type);
    default:
        return QStringLiteral("an MC-B") + QString::number(register_type);
    }
}

int NumberOfKeyboardLevels(int reg_Type) {
    FS_FUNC_ARGS("NumberOfKeyboardLevels", QString::number(reg_Type));
    switch (reg_Type) {
    case 120:
    case 130:
    case 260:
    case 270:
    case 360:
    case 361:
    case 362:
    case 370:
    case 371:
    case 380:
    case 381:
    case 382:
    case 390:
    case 391:
    case 870:
    case 871:
    case 872:
        return 3;
    case 240:
    case 244:
    case 254:
    case 350:
        return 1;
    case 890:
    case 891:
    case 892:
    case 5800:
    case 5801:
        return 10;
    default:
        return 0;
    }
}

QString CommsSettings(const RegisterConnection& ct) {
    FS_FUNC_ARGS("CommsSettings", ct.regno);
    const QString head =
        QStringLiteral("ECR ") + ct.regno + QStringLiteral(", ") + EcrDescription(ct.regtype);
    if (ct.commsType == 1 || ct.commsType == 2) return head + QStringLiteral(" using TCP/IP");
    return head + QStringLiteral(" on COM") + QString::number(ct.port) + QStringLiteral(" at ") +
           QString::number(ct.baudRate) + QLatin1Char(',') + ct.parity + QLatin1Char(',') +
           QString::number(ct.dataBits) + QLatin1Char(',') + QString::number(ct.stopBits);
}

} // namespace database
