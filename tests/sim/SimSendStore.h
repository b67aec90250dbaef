#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

// How the simulated register takes what a send job delivers: the file header is checked against the
// register's own file (its directory is never rewritten by a send), records land by key in the file's
// own layout, and the fields a header marks as not sent keep their bytes.
namespace sim {

class SimRegister;

// The header in force during one send job.
struct SimSendTarget {
    int file = 0;         // register file of the header in force; 0 none or a RAM area
    int area = 0;         // RAM area of the header in force
    QList<int> sentSizes; // bytes of field 1, 2, ... as the header gives them (0: not sent)
    QSet<int> emptied;    // files a send of type 1 has emptied in this job
};

// A header for a file the register lacks, with another label size, or with a size other than 0 or the
// field's own, is refused.
[[nodiscard]] bool storeSendHeader(SimRegister& reg, int sendType, const QByteArray& text,
                                   SimSendTarget& target);
[[nodiscard]] bool storeSendData(SimRegister& reg, const QByteArray& text, const SimSendTarget& target);

} // namespace sim
