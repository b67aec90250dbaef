#include "startup/ConfigEditing.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/NumberText.h"

#include <QFile>
#include <QLocale>

#include <memory>

namespace startup {

namespace {
constexpr int kFileAccessError = 75;

[[noreturn]] void fileError(const QString& what) {
    base::raise(kFileAccessError, QStringLiteral("Path/File access error"), what);
}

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

std::unique_ptr<QFile> readyConfigFileForWriting() {
    FS_FUNC("readyConfigFileForWriting");
    const QString name = base::configFileName();
    const QString backup = name + QStringLiteral(".bak");
    if (QFile::exists(backup)) {
        QFile::setPermissions(backup, QFile::permissions(backup) | QFileDevice::WriteOwner);
        if (!QFile::remove(backup)) fileError(QStringLiteral("readyConfigFileForWriting"));
    }
    if (QFile::exists(name) && !QFile::rename(name, backup))
        fileError(QStringLiteral("readyConfigFileForWriting"));
    auto file = std::make_unique<QFile>(name);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        fileError(QStringLiteral("readyConfigFileForWriting"));
    return file;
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

void reWriteConfig(const QList<ConfigRowEntry>& tickedRows) {
    FS_SUB("reWriteConfig");
    if (tickedRows.isEmpty()) return;
    // The rows of the table as they are now: the re-read at the end rebuilds them.
    const QList<base::ConfigOption> table = base::configData();
    auto file = readyConfigFileForWriting();
    for (const auto& row : tickedRows) {
        const base::ConfigOption& option = table.at(row.position - 1);
        const QString line =
            base::fixConfDesc(option.name) + QStringLiteral(" = ") + configLineValue(option, row);
        if (file->write(base::toAnsi(line) + "\r\n") < 0) fileError(QStringLiteral("reWriteConfig"));
    }
    if (!file->flush()) fileError(QStringLiteral("reWriteConfig"));
    file->close();
    (void)base::readConfigFile(base::configMustExist(), base::configFileName());
}

} // namespace startup
