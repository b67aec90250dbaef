#pragma once

#include "copydata/CopyProgress.h"
#include "copydata/CopyRules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The copy run behind the copy form's Copy button: every ticked thing of the source to every marked
// target, each thing in its own transaction with the marks that depend on it. A thing that fails keeps
// the target's rows and marks of it and the run goes on with the next; a target without a PLU file entry
// skips the condiment tables and PLU menus alone. One "Copy: " line per thing and target goes to the comms
// log, and the final message says whether any thing failed.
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
    bool errors = false; // a thing failed, or a target could not take the things
};

// `types` is the form's table with the source's family and the ticks applied; a target whose type it
// does not allow is skipped.
CopyRunResult runCopy(const CopyRunRequest& request, const RegTypeTable& types, CopyProgress& progress);

// The status line of the copy form between runs.
QString copyWarningText();

} // namespace copydata
