#include "datafiles/RegisterTools.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Counts.h"
#include "database/Session.h"
#include "datafiles/DataFilesForms.h"
#include "platform/Prompter.h"
#include "registers/RegSelectList.h"
#include "runstate/ModelGroups.h"

#include <QStringList>

namespace datafiles {

namespace {

// The tables whose rows make register data that can be copied, in the order they are tested.
QStringList copyableRegisterTables() {
    return {QStringLiteral("FreeKey"),         QStringLiteral("tblAutoKey"),
            QStringLiteral("CondimentTables"), QStringLiteral("PluMenuPreset"),
            QStringLiteral("tblTcpConfig"),    QStringLiteral("FuncText"),
            QStringLiteral("FreeKey5800"),     QStringLiteral("SRVparameter")};
}

} // namespace

void mnuChangeType_Click() {
    FS_SUB("mnuChangeType_Click");
    ShowChangeTypeForm();
}

void ShowChangeTypeForm() {
    FS_SUB("ShowChangeTypeForm");
    // The models that have a smart-card type: MC-B370, MC-B390, MC-B870, MC-B890 and KV-5800.
    QStringList types;
    for (int code : comms::modelsWith(comms::Ability::hasSmartCardType))
        types << QString::number(code);
    const bool convertible =
        database::dbWorking
            .scalar(QStringLiteral("SELECT count(*) FROM RegisterParameters WHERE regtype IN (%1)")
                        .arg(types.join(QStringLiteral(", "))))
            .toInt() > 0;
    if (!convertible) {
        platform::prompter().msgBox(
            QStringLiteral("There are no registers in the ") + startup::programShortName +
                QStringLiteral(" Database capable of having their Type changed to support "
                               "SmartCard."),
            platform::vbExclamation, QStringLiteral("Change ECR Type"));
        return;
    }
    if (dataFilesForms().changeType) dataFilesForms().changeType();
}

void mnuConvertkeyboardToGaming_Click() {
    FS_SUB("mnuConvertkeyboardToGaming_Click");
    // Always towards Gaming, whatever the last conversion aimed at.
    registers::kbdConversion = registers::kbdConversionGaming;
    if (dataFilesForms().convertKeyboard) dataFilesForms().convertKeyboard(registers::kbdConversion);
}

void mnuCopyDataFiles_Click() {
    FS_SUB("mnuCopyDataFiles_Click");
    // A further click while the copy form is being opened or is open is refused by the main window,
    // whose one busy flag covers this command and the editor launchers alike.
    bool anyData = false;
    for (const QString& table : copyableRegisterTables())
        if ((anyData = database::TableDataExists(table))) break;
    if (!anyData) {
        platform::prompter().msgBox(QStringLiteral("Sorry, there is no register data to copy."),
                                    platform::vbInformation);
        return;
    }
    if (dataFilesForms().copyData) dataFilesForms().copyData();
}

} // namespace datafiles
