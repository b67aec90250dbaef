/*
 * Builds the fixture the keyboard tests share: a simulated register loaded with a keyboard, the
 * handlers that retrieval needs, and a workspace database to receive the rows. Tests run a
 * retrieval or send through it, then compare rows read back for the rig's own register number.
 */
#include "keyboard_helpers.h"

#include "keyboard/Keyboard.h"
#include "keyboard/KeyboardRetrieval.h"
#include "link/CommsResult.h"
#include "linkutil/TlMiscFds.h"
#include "retrieve/HandlerDispatch.h"
#include "retrieve/RetrieveSection.h"
#include "sim/SimRecords.h"
#include "support/QueryRows.h"

#include <gtest/gtest.h>

KeyboardRig::KeyboardRig(int transport, int regtype, const sim::Keyboard5800& kb)
    : RegisterRig(transport, regtype) {
    ct().ws = &work.workspace();
    sim::loadPreset(reg());
    sim::installKeyboard5800(reg(), kb);
    retrieve::installRetrievalHandlers();
    keyboard::installKeyboardRecordHandlers();
    linkutil::fdsDirectoryChanged();
    comms::CommsResultWindow::instance().load();
}

KeyboardRig::~KeyboardRig() {
    comms::CommsResultWindow::instance().unload();
    reg().answerOverride = nullptr;
    link.reset();
    linkutil::fdsDirectoryChanged();
}

bool KeyboardRig::retrieveSection() {
    return retrieve::runRetrieveSection(
        ct(), {QStringLiteral("Touch Screen Keyboard"), QStringLiteral("Retrieving Touch Screen Keyboard"),
               [](runstate::comms_t& c) { return keyboard::GetFreeKeyTable5800(c, true); }});
}

void KeyboardRig::writeKeyboardFiles() {
    // A failed assertion leaves only this function, so the caller's test runs on with the
    // remaining files unwritten.
    for (int file : {0xC3, 0xCC, 0xCD, 0xCE, 0xB3})
        ASSERT_TRUE(link->keyboard->writeFileFor(file)) << file;
}

int KeyboardRig::rows(const QString& table) {
    return work.count(table, QStringLiteral("RegisterNumber = ?"), {regno()});
}

// The register number is the only value bound, so the SQL needs exactly one placeholder.
QList<QVariantList> KeyboardRig::all(const QString& sql) {
    return testsupport::queryRows(db(), sql, {regno()});
}

QList<QVariantList> KeyboardRig::everything() {
    QList<QVariantList> out;
    // No ORDER BY: two snapshots compare equal only if each table returns its rows in the same
    // order.
    for (const char* table :
         {"fds", "FreeKey5800", "KeySize5800", "KeyboardName5800", "KeyAttribute5800", "DirectKey5800"})
        out += all(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE RegisterNumber = ?"));
    return out;
}

void dropLineOnJob(KeyboardRig& rig, const QByteArray& job, int n) {
    // Replaces any hook already set and holds the rig by reference, so the rig must outlive it.
    rig.reg().onJob = [&rig, job, n](const QByteArray& j) {
        if (j == job) {
            if (rig.link->serial) rig.link->serial->faults.dropAfterPackets = n;
            if (rig.link->http) rig.link->http->dropAfterLines = n;
            if (rig.link->mws) rig.link->mws->dropAfterFrames = n;
        }
        // The default verdict does not refuse the job, so the failure comes from the line alone.
        return sim::SimJobVerdict{};
    };
}
