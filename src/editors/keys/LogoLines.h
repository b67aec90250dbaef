#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// The receipt logo of a register (table tblLogoText: one row per line, keyed by LogoLine) and the line
// length its editor allows. The editor shows six boxes; rows map to boxes by position in LogoLine order,
// never by the value of LogoLine.
namespace editors::keys {

inline constexpr int kLogoBoxes = 6;

struct LogoWidth {
    int limit = 0; // the longest line the boxes take; 0: no limit
    int shown = 0; // the length the editor states
};
// By model: the fixed lengths of the small models, 30 on the KV-360 and KV-380, the stored
// RegisterLogoWidth on the models that keep one (30 stated, no limit, while none is stored); no limit
// and 0 stated for any other model.
LogoWidth logoWidthFor(int regtype, int registerLogoWidth);

struct LogoRow {
    int32_t logoLine = 0;
    QString text;
};
QList<LogoRow> logoRows(const QString& reg);

// Add and edit each write in one transaction: all of their rows or none.
// Add: six rows, LogoLine 1 to 6, one per box, empty boxes included, without DateUpdated.
void addLogo(const QString& reg, int regtype, const std::array<QString, kLogoBoxes>& boxes);
// Edit: every box goes into the stored row it shows, in LogoLine order; rows after the sixth keep their
// text. A box left over (fewer rows than boxes) adds a row when it holds text, numbered above the
// highest line.
void saveLogoEdit(const QString& reg, int regtype, const QList<LogoRow>& shown,
                  const std::array<QString, kLogoBoxes>& boxes);

} // namespace editors::keys
