// The RAM image file readers: the file name by position, and the lines, over any bytes.
#include "datafiles/RamImageFiles.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace datafiles;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const AreName are = readAreName(QString::fromLatin1(bytes.left(64)));
    // The register number and 11 more characters must fit in the name, so a full 64-character name
    // allows at most 53 for the number.
    if (are.check != AreName::NotAnExportFile && are.regno.size() + 11 > bytes.left(64).size()) std::abort();

    const RamImage image = readRamImage(bytes);
    // An unreadable image names a line from 1 up and gives no lines, not even those before the
    // problem.
    if (image.unreadable.kind != RamLineProblem::None &&
        (image.unreadable.line < 1 || !image.lines.isEmpty()))
        std::abort();
    int previousLine = 0;
    for (const RamLineProblem& p : image.skipped) {
        // Skipped lines come in strictly rising order, so none is reported twice.
        if (p.kind == RamLineProblem::None || p.kind == RamLineProblem::Unreadable || p.line <= previousLine)
            std::abort();
        previousLine = p.line;
    }
    QSet<int32_t> numbers;
    for (const RamImageLine& line : image.lines) {
        if (line.recordNumber < 0 || numbers.contains(line.recordNumber)) std::abort();
        numbers.insert(line.recordNumber);
        // Two upper-case hex digits make a byte: "0A1F" passes, "0A1" and "0a1f" abort.
        if (line.data.isEmpty() || line.data.size() % 2 || line.data.size() > maxRamRecordHexChars)
            std::abort();
        for (const QChar ch : line.data)
            if (!ch.isDigit() && !(ch >= u'A' && ch <= u'F')) std::abort();
    }
    return 0;
}
