/*
 * Fills one process-wide table of department links from a CSV file in the program folder. Every
 * line goes through the CSV scanner and two 16-bit field reads, and the first line that fails ends
 * the load with false.
 */
#include "startup/DuzuzLinks.h"

#include "errortrap/FailSafe.h"
#include "startup/AnsiText.h"
#include "startup/LinkUtilStandIn.h"
#include "startup/NumberText.h"
#include "startup/ProgramNames.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace startup {

namespace {
QList<DuzuzDeptLink>& links() {
    static QList<DuzuzDeptLink> table;
    return table;
}

// An empty field is 0; anything that is not a 16-bit whole number fails the read.
std::optional<qint16> integerField(const QString& text) {
    if (text.isEmpty()) return qint16(0);
    return textToInteger(text);
}

std::optional<DuzuzDeptLink> linkFromLine(const QString& line) {
    QStringList fields;
    if (!standin::ScanCSV(line, fields)) return std::nullopt;
    // The columns are department, text, group. value() gives an empty string for a missing column,
    // so "5,Bread" reads as department 5 and group 0.
    const auto department = integerField(fields.value(0));
    const auto group = integerField(fields.value(2));
    if (!department || !group) return std::nullopt;
    return DuzuzDeptLink{*department, *group, fields.value(1)};
}
} // namespace

const QList<DuzuzDeptLink>& duzuzDeptLinks() {
    return links();
}
void clearDuzuzDeptLinks() {
    links().clear();
}

bool ReadDuzuzDeptToPluGroupLinkFile(const QString& file_Name) {
    FS_FUNC_ARGS("ReadDuzuzDeptToPluGroupLinkFile",
                 QStringLiteral("(file_Name=") + file_Name + QStringLiteral(")"));
    const QString path = programFolder + QStringLiteral("/") + file_Name;
    if (!QFileInfo(path).isFile()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QStringList lines = textLines(decodeAnsi(file.readAll()));
    auto& table = links();
    // Entry 0 belongs to no line, so line i is stored at i + 1: three lines make a table of four,
    // used from 1 to 3.
    table.resize(lines.size() + 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto link = linkFromLine(lines.at(i));
        if (!link) return false;
        table[i + 1] = *link;
    }
    return true;
}

} // namespace startup
