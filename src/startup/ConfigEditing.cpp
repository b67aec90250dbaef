#include "startup/ConfigEditing.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/FileWriting.h"
#include "base/NumberText.h"
#include "platform/Prompter.h"

#include <QFileInfo>
#include <QLocale>

namespace startup {

namespace {

QString realText(double d) {
    return QLocale().toString(d, 'g', QLocale::FloatingPointShortest);
}

QString wholeLineValue(const base::ConfigOption& option, const QString& text) {
    if (base::textIsNumeric(text)) {
        if (const auto n = base::textToLong(text)) return QString::number(*n);
    }
    // Not numeric, or outside the 32-bit range: the option's default.
    const auto fallback = base::textToLong(optionValueText(option.value));
    return QString::number(fallback.value_or(0));
}

QString realLineValue(const base::ConfigOption& option, const QString& text) {
    if (const auto d = base::textToDouble(text)) return realText(*d);
    return realText(base::textToDouble(optionValueText(option.value)).value_or(0.0));
}

QString shownName(const QString& name) {
    return QFileInfo(name).absoluteFilePath();
}

// The options file was not rewritten: which file, the system's reason, and that it stays as it was.
bool refused(const QString& name, const QString& reason) {
    platform::prompter().msgBox(
        QStringLiteral("The options file '") + shownName(name) + QStringLiteral("' could not be written: ") +
            reason + QStringLiteral(".  It is left as it was."),
        platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Rewrite Config File"));
    return false;
}

// The new file stands in place of the old, but the disk would not say that it keeps its new name.
void notConfirmed(const QString& name, const QString& reason) {
    platform::prompter().msgBox(QStringLiteral("The options file '") + shownName(name) +
                                    QStringLiteral("' was rewritten, but the disk could not confirm that it "
                                                   "keeps it: ") +
                                    reason + u'.',
                                platform::vbOKOnly + platform::vbExclamation,
                                QStringLiteral("Rewrite Config File"));
}
} // namespace

int editorDisplayMask(bool developerMachine) {
    return developerMachine ? 2 + 9 : 2;
}

bool rowShownInEditor(const base::ConfigOption& option, int displayMask) {
    return (option.editionMask & displayMask) != 0 || option.included;
}

QString optionValueText(const QVariant& value) {
    if (!value.isValid()) return {};
    if (value.typeId() == QMetaType::Double) return realText(value.toDouble());
    return value.toString();
}

int transportIndex(const QVariant& value) {
    if (!value.isValid()) return 0;
    const auto n = base::textToInteger(optionValueText(value));
    if (!n || *n < 0 || *n >= transportItems.size()) return 0;
    return *n;
}

QString configLineValue(const base::ConfigOption& option, const ConfigRowEntry& row) {
    switch (row.kind) {
    case base::kindTransport:
        return QString::number(row.comboIndex);
    case base::kindBoolean:
        return row.checked ? QStringLiteral("y") : QStringLiteral("n");
    case base::kindWhole:
        return wholeLineValue(option, row.text);
    case base::kindReal:
        return realLineValue(option, row.text);
    default:
        return option.name == base::realmPasswordName ? base::MungRealmPassword(row.text) : row.text;
    }
}

bool reWriteConfig(const QList<ConfigRowEntry>& tickedRows) {
    FS_FUNC("reWriteConfig");
    if (tickedRows.isEmpty()) return true;
    // The rows of the table as they are now: the re-read at the end rebuilds them.
    const QList<base::ConfigOption> table = base::configData();
    QString text;
    for (const auto& row : tickedRows) {
        const base::ConfigOption& option = table.at(row.position - 1);
        text += base::fixConfDesc(option.name) + QStringLiteral(" = ") + configLineValue(option, row) +
                QStringLiteral("\r\n");
    }
    const QString name = base::configFileName();
    // The old file is set aside as the backup as a step of the replacement, between the new text
    // reaching the disk and its rename over the old. Renaming the old file away first left no
    // options file until the new one came (none at all when its rename was refused), and the next start
    // ran on the defaults without a word; the new file also took the default mode, which made a private
    // file (it holds the realm password) readable by all.
    const base::Replacement written =
        base::replaceWhole(name, base::toAnsi(text), name + QStringLiteral(".bak"));
    if (!written.placed) return refused(name, written.refusal.reason);
    (void)base::readConfigFile(base::configMustExist(), name);
    if (written.refusal) notConfirmed(name, written.refusal.reason);
    return true;
}

} // namespace startup
