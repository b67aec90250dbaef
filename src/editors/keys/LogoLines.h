#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The receipt logo of a register (table tblLogoText: one row per line, keyed by LogoLine) and the line
// length its editor allows. The editor shows six boxes; rows map to boxes by position in LogoLine order,
// never by the value of LogoLine.
namespace editors::keys {

inline constexpr int kLogoBoxes = 6;

struct LogoWidth {
    int limit = 0; // the longest line the boxes take; 0: no limit
    int shown = 0; // the length the editor states
};
// By model: the fixed lengths of the small models; the stored RegisterLogoWidth (read as 0 outside
// 1..255) on the models that keep one; on the KV-5899 the width of its logo file's line.
LogoWidth logoWidthFor(int regtype, int registerLogoWidth, const QString& reg);

struct LogoRow {
    int32_t logoLine = 0;
    QString text;
};
QList<LogoRow> logoRows(const QString& reg);

// Add and edit each write in one transaction: all of their rows or none.
// Add: six rows, LogoLine 1 to 6, one per box, empty boxes included, without DateUpdated.
void addLogo(const QString& reg, int regtype, const std::array<QString, kLogoBoxes>& boxes);
// Edit: only the boxes the user changed (a value) are written. A box with a row updates that row; a
// box left over (fewer rows than boxes) adds a row when it holds text, numbered above the highest line.
void saveLogoEdit(const QString& reg, int regtype, const QList<LogoRow>& shown,
                  const std::array<std::optional<QString>, kLogoBoxes>& changed);

} // namespace editors::keys
