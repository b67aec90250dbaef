#pragma once

#include "platform/dao/Dao.h"

#include <QList>
#include <QString>

#include <cstdint>

// The registers the selection form lists, chosen by the caller's mode flags.
namespace registers {

// The keyboard conversion's target while bKbdConversionSelect is set: 0 Gaming, 1 TavikSmart.
inline int32_t kbdConversion = 0;

inline constexpr int32_t kbdConversionGaming = 0;
inline constexpr int32_t kbdConversionTavikSmart = 1;

// One grid row: the register number as stored, its type code as text ("0" for none), the name shown
// ("Register " and the number when it has none), and the modem number or, in conversion mode, the
// keyboard state.
struct RegSelectRow {
    QString regno;
    QString regtype;
    QString name;
    QString fourth;
};

// exporting: registers holding a RAM image (an allram row 0); else kbdConversionSelect: the KV-5800s
// that the conversion can convert; else every register. In register number order.
QList<RegSelectRow> regSelectRows(platform::dao::Database& db, bool exporting, bool kbdConversionSelect,
                                  int32_t conversion);

// The keyboard state of a register with aiCount key attribute rows.
QString keyboardStateText(int64_t aiCount);
// A keyboard that cannot be converted: an unknown attribute set, or one converted to gaming already.
bool keyboardRefusedForConversion(const QString& state);

// The info texts of the form.
QString noConvertibleRegistersText(); // with the executable's name
inline const QString conversionRefusedText =
    QStringLiteral("Sorry, only standard KV-5800 keyboards can be selected for conversion to Gaming");

} // namespace registers
