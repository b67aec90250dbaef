/*
 * Turns a register's model code and connection settings into wording for messages and the log.
 * Model names and keyboard levels are looked up through base::modelTraitsOf, and a code it does
 * not know still gets an answer instead of an error.
 */
#include "database/Descriptions.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"

namespace database {

QString EcrDescription(int register_type) {
    FS_FUNC_ARGS("EcrDescription", QString::number(register_type));
    const base::ModelTraits* model = base::modelTraitsOf(register_type);
    if (model) return QString::fromLatin1(model->description);
    // The fallback keeps the code visible: an unknown 999 reads "an MC-B999".
    return QStringLiteral("an MC-B") + QString::number(register_type);
}

int NumberOfKeyboardLevels(int reg_Type) {
    FS_FUNC_ARGS("NumberOfKeyboardLevels", QString::number(reg_Type));
    const base::ModelTraits* model = base::modelTraitsOf(reg_Type);
    return model ? model->keyboardLevels : 0;
}

QString CommsSettings(const RegisterConnection& ct) {
    FS_FUNC_ARGS("CommsSettings", ct.regno);
    const QString head =
        QStringLiteral("ECR ") + ct.regno + QStringLiteral(", ") + EcrDescription(ct.regtype);
    // Other types, the keyboard file included, fall through to the serial form, such as "on COM1
    // at 9600,N,8,1".
    if (ct.commsType == 1 || ct.commsType == 2) return head + QStringLiteral(" using TCP/IP");
    return head + QStringLiteral(" on COM") + QString::number(ct.port) + QStringLiteral(" at ") +
           QString::number(ct.baudRate) + QLatin1Char(',') + ct.parity + QLatin1Char(',') +
           QString::number(ct.dataBits) + QLatin1Char(',') + QString::number(ct.stopBits);
}

} // namespace database
