#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

// RAM image files (".are"): one register's allram rows as lines of record number, type code and the
// quoted hexadecimal record. The main window's commands export images of picked registers, import one
// file into a register, and delete every such file of the current folder.
namespace datafiles {

// What the import reads from a file name: "XT" + the type code in four digits + "R" + the register +
// ".ARE", without regard to letter case.
struct AreName {
    enum Check { Ok, NotAnExportFile, BadType } check = NotAnExportFile;
    int type = 0;
    QString regno; // everything between the "R" and ".ARE"
};
AreName readAreName(const QString& fileName);

// The type codes a RAM image may be imported for, and the logo width a register of that type gets.
bool isAcceptedRamImageType(int type);
int logoWidthForType(int type);

inline constexpr int maxRamRecordHexChars = 4096;

struct RamImageLine {
    int32_t recordNumber = 0;
    QString data; // upper-case hexadecimal
};

// A line of a RAM image file that the import does not store, and why.
struct RamLineProblem {
    enum Kind { None, Unreadable, BadRecordNumber, RepeatedRecordNumber, BadData } kind = None;
    int line = 0;  // from 1
    int field = 0; // from 1; 0 for the whole line
};

struct RamImage {
    RamLineProblem unreadable;     // a line that cannot be split: the whole file is refused
    QList<RamLineProblem> skipped; // lines that cannot be saved, blank ones apart, in file order
    QList<RamImageLine> lines;
};
// Reads and checks every line: a record number that is a whole number not used before, and an even
// count of hexadecimal digits under the cap. A line that fails them is skipped and the next one read;
// blank lines hold nothing. Field 1 (the type code) is not read.
RamImage readRamImage(const QByteArray& bytes);
QString ramImageProblemText(RamLineProblem::Kind problem);

// Replaces register reg_Number with the rows of import_File that can be saved, typed reg_Type, telling
// the lines skipped; nothing when the file is missing, holds no such row or a line cannot be read, or
// the rows cannot be stored (reported).
[[nodiscard]] bool ImportAllRamData(const QString& reg_Number, int reg_Type, const QString& import_File);

void mnuExportAllRam_Click();
void mnuImportAllRam_Click();
void mnuDeleteAllRamExports_Click();

} // namespace datafiles
