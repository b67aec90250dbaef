#pragma once

#include "runstate/comms_t.h"

#include <QList>
#include <QString>

#include <functional>

// The frame the Retrieve run puts around each retrieval section: the stop check, the models the
// section is not offered on, the progress lines, the transaction, the result row, commit or rollback.
namespace retrieve {

struct RetrieveSection {
    QString operation;                                 // the result row's operation: "PLUs"
    QString progressText;                              // the progress form's current command
    std::function<bool(runstate::comms_t&)> procedure; // GetPLUs, ...
    QList<int> refusedTypes;                           // a failed row with refusalComment, nothing called
    QList<int> offeredTypes;                           // when given, every other type is refused as well
    QString refusalComment = QStringLiteral("Not Supported");
    QList<int> noFdsCodes = {26, 30}; // lastLinkError codes whose row reads "Not Supported (No FDS)"
    bool useTransaction = true;       // sections that write files run without one
    std::function<void()> onSuccess;  // before the Ok row, e.g. the product counts
};

// Runs one section for the register of `ct`, whose run connection `ct.db` is open. True when the
// procedure returned True and its rows committed; only then is the Ok row written. A failed, stopped or
// refused section, and one whose commit the engine refused (its row carries the engine's text), leaves
// the database as it was, and the cached directory entry is forgotten after a rollback.
[[nodiscard]] bool runRetrieveSection(runstate::comms_t& ct, const RetrieveSection& section);

} // namespace retrieve
