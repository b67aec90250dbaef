#pragma once

#include "linkutil/TcpConfigLayout.h"
#include "platform/dao/Dao.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

// A register's TCP/IP settings row (table tblTcpConfig) as the settings editor sees it: every column with
// the control that shows it and the kind of conversion between the two, the fixed item lists of the
// combo boxes, and the reading and writing of the row.
namespace tcpconfig {

inline const QString tcpConfigTable = QStringLiteral("tblTcpConfig");
inline constexpr int16_t tcpConfigFile = linkutil::tcpConfigFile; // the register file that holds the settings

enum class TcpKind {
    List,       // combo position from 0; Null or outside the list: the first item
    Text,       // box text as typed; Null shows ""
    Number,     // whole number 0 to 65535 (sent in two bytes); Null and an empty box are 0
    Grouped,    // transaction ID shown "##,##0"
    Rate,       // millionths shown "0.000000"
    Level,      // smallest point units shown at the points decimals
    Flag,       // check box; Yes/No column
    PointsCalc, // "Transaction $" for 0 or Null, "Item" for any other value (the register's Yes is -1)
};

struct TcpColumn {
    const char* column;
    const char* control;
    TcpKind kind;
};

// The columns in the order the row is loaded: the points tab first (the levels are read at its
// decimals), then the rest. The register's name (RegisterParameters) is not among them.
const QList<TcpColumn>& tcpColumns();

// The items of a combo box of the form, index 0 first; the stored value of a list column is the index.
QStringList tcpListItems(const QString& combo);

// A stored value read as a whole number: Null or a non-number reads 0.
int64_t storedWhole(const QVariant& stored);

// The register's row, or an empty recordset; the text key compares as the register list holds it.
[[nodiscard]] platform::dao::Recordset openTcpConfig(const QString& regno);

// The longest text each text column takes, by column name in lower case (no entry: no limit), from one
// reading of the table's catalogue.
QHash<QString, int> textColumnSizes();

} // namespace tcpconfig
