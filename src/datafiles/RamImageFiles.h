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

struct RamImage {
    enum Problem { None, Unreadable, BadRecordNumber, RepeatedRecordNumber, BadData } problem = None;
    int line = 0;  // of the problem, from 1
    int field = 0; // of the problem, from 1
    QList<RamImageLine> lines;
};
// Reads and checks every line: a record number that is a whole number not used before, and an even
// count of hexadecimal digits under the cap. Field 1 (the type code) is not read.
RamImage readRamImage(const QByteArray& bytes);
QString ramImageProblemText(RamImage::Problem problem);

// Replaces register reg_Number with the image of import_File, typed reg_Type: all of it or, when the
// file is missing, empty or bad or a row cannot be stored, nothing (reported).
[[nodiscard]] bool ImportAllRamData(const QString& reg_Number, int reg_Type, const QString& import_File);

void mnuExportAllRam_Click();
void mnuImportAllRam_Click();
void mnuDeleteAllRamExports_Click();

} // namespace datafiles
