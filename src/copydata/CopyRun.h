#pragma once

#include "copydata/CopyProgress.h"
#include "copydata/CopyRules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The copy run behind the copy form's Copy button: every ticked thing of the source to every marked
// target, one transaction per target. A target either takes all its ticked things or keeps what it
// had; a target that cannot take them is skipped before anything is written to it. One "Copy: " line
// per thing and target goes to the comms log, and the final message names the targets not copied.
namespace copydata {

struct CopyRunRequest {
    QString sourceRegno;
    int32_t sourceRegtype = 0;
    std::array<bool, thingCount + 1> ticked{}; // [thing]; [0] unused
    QStringList targets;                       // the marked grid rows, in grid order
};

enum class CopyRunEnd {
    NoTarget,      // nothing marked: asked for a register
    SourceRefused, // the source lacks the file directory the ticked things need
    Cancelled,     // the confirmation was cancelled
    Ran,
};

struct CopyRunResult {
    CopyRunEnd end = CopyRunEnd::NoTarget;
    QStringList copied;    // targets that took every ticked thing
    QStringList notCopied; // targets skipped or rolled back
};

// `types` is the form's table with the source's family and the ticks applied; a target whose type it
// does not allow is skipped.
CopyRunResult runCopy(const CopyRunRequest& request, const RegTypeTable& types, CopyProgress& progress);

// The status line of the copy form between runs.
QString copyWarningText();

} // namespace copydata
