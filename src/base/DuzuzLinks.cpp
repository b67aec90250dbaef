/*
 * Fills one static table with the department to PLU-group links of a CSV file. The reader counts
 * the lines, sizes the table to fit and then scans line by line, stopping at the first line that
 * does not convert. Callers see the same table by reference, so each read changes what they hold.
 */
#include "base/DuzuzLinks.h"

#include "base/AnsiTextStream.h"
#include "base/FailSafe.h"
#include "base/NumberText.h"
#include "base/ProgramNames.h"
#include "base/csv.h"

#include <QFileInfo>

#include <optional>

namespace base {

namespace {
QList<DuzuzDeptLink>& links() {
    static QList<DuzuzDeptLink> table;
    return table;
}

// An empty field is 0; anything that is not a 16-bit whole number fails the read.
std::optional<qint16> integerField(const QVariant& field) {
    const QString text = base::isVbEmpty(field) ? QString() : field.toString();
    if (text.isEmpty()) return qint16(0);
    return textToInteger(text);
}

std::optional<DuzuzDeptLink> linkFromLine(const QString& line) {
    if (!base::ScanCSV(line)) return std::nullopt;
    // ScanCSV leaves its result in this shared array, so the fields are copied out before the next
    // scan. The order is department, description, group.
    const auto& fields = base::csvFields;
    const auto department = integerField(fields[0]);
    const auto group = integerField(fields[2]);
    if (!department || !group) return std::nullopt;
    const QString description = base::isVbEmpty(fields[1]) ? QString() : fields[1].toString();
    return DuzuzDeptLink{*department, *group, description};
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
    base::AnsiTextStream stream;
    if (!stream.open(path, base::AnsiTextStream::Mode::Read)) return false;
    // Counts through a stream of its own, so this one still stands at the first line. It raises
    // error 75 if the file can no longer be opened.
    const int lineCount = base::countLinesInStream(path);
    auto& table = links();
    // One more than the lines, since element 0 stays unused: 3 lines give 4 elements. Resizing
    // keeps the old elements, so after a failed line the later ones may still hold an earlier
    // read.
    table.resize(lineCount + 1);
    // The file may have grown since it was counted: only the counted lines have a place.
    for (qsizetype i = 1; i < table.size() && !stream.atEnd(); ++i) {
        const auto link = linkFromLine(stream.readLine());
        if (!link) return false;
        table[i] = *link;
    }
    return true;
}

} // namespace base
