#include "startup/ConfigEditing.h"

#include "base/AnsiTextStream.h"
#include "base/FailSafe.h"
#include "base/FileWriting.h"
#include "base/NumberText.h"
#include "platform/Prompter.h"

#include <QFile>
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

// The options file was not rewritten: which file, the system's reason, and that it stays as it was.
bool refused(const QString& name, const QString& reason) {
    platform::prompter().msgBox(
        QStringLiteral("The options file '") + QFileInfo(name).absoluteFilePath() +
            QStringLiteral("' could not be written: ") + reason + QStringLiteral(".  It is left as it was."),
        platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Rewrite Config File"));
    return false;
}

// The backup before goes, also when read-only, and the current file becomes the backup.
bool readyConfigFileForWriting(const QString& name, const QString& backup, QString& reason) {
    FS_FUNC("readyConfigFileForWriting");
    if (QFile::exists(backup)) {
        QFile::setPermissions(backup, QFile::permissions(backup) | QFileDevice::WriteOwner);
        QFile previous(backup);
        if (!previous.remove()) {
            reason = previous.errorString();
            return false;
        }
    }
    if (!QFile::exists(name)) return true;
    const base::FileRefusal refusal = base::renameFile(name, backup);
    reason = refusal.reason;
    return !refusal;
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
    const QString name = base::configFileName();
    const QString backup = name + QStringLiteral(".bak");
    // The new text is written whole onto the disk under a name of its own before the file is set aside,
    // so that a disk without room leaves the options file and its backup as they were. The file itself
    // is made anew, as the old one may be read-only to the user who may still rename it.
    const QString fresh = name + QStringLiteral(".new");
    (void)QFile::remove(fresh); // left by a rewrite that was cut off
    base::AnsiTextStream out;
    if (!out.open(fresh, base::AnsiTextStream::Mode::Replace)) return refused(name, out.errorString());
    for (const auto& row : tickedRows) {
        const base::ConfigOption& option = table.at(row.position - 1);
        out.writeLine(base::fixConfDesc(option.name) + QStringLiteral(" = ") + configLineValue(option, row));
    }
    if (!out.commit()) return refused(name, out.errorString());
    QString reason;
    const bool hadFile = QFile::exists(name);
    if (!readyConfigFileForWriting(name, backup, reason)) {
        (void)QFile::remove(fresh);
        return refused(name, reason);
    }
    if (const base::FileRefusal placed = base::renameFile(fresh, name)) {
        if (hadFile) (void)base::renameFile(backup, name);
        (void)QFile::remove(fresh);
        return refused(name, placed.reason);
    }
    (void)base::readConfigFile(base::configMustExist(), name);
    return true;
}

} // namespace startup
