#pragma once

#include "linkutil/TcpConfigLayout.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// The typed records of a register's TCP/IP configuration file 0Fh (laid out in linkutil's
// TcpConfigLayout.h), decoded into the columns of its tblTcpConfig row.
namespace retrieve {

inline constexpr int16_t tcpConfigFile = linkutil::tcpConfigFile;
inline constexpr int tcpStartRecord = 1, tcpEndRecord = 20;

// The columns a record sets, in the order it sets them.
using TcpColumns = QList<std::pair<QString, QVariant>>;

// A record of type 2 to 14: `data` is the record after its key as one run of hex digits (positions
// from 0), `text` its first field after the key. Other types set nothing.
TcpColumns tcpRecordColumns(int type, QByteArrayView data, QByteArrayView text);

} // namespace retrieve
