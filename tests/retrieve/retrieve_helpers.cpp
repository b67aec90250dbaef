/*
 * Builds the setting in which the retrieval tests run: a simulated register behind one transport,
 * and two connections to a single copied database file. The constructor points the program's
 * globals and the comms record at that copy, and the destructor takes them back before it closes
 * the connections. Tests then fill the register's files, run a section through the same frame as
 * the program, and read the outcome from the run's connection or the results window.
 */
#include "retrieve_helpers.h"

#include "base/Config.h"
#include "database/Session.h"
#include "link/CommsResult.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "retrieve/FdsRetrieval.h"
#include "retrieve/HandlerDispatch.h"
#include "support/QueryRows.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

RetrievalRig::RetrievalRig(int transport, int regtype) : link(transport, regtype) {
    path = QDir::current().filePath(QStringLiteral("Palquin.mdb")); // the link's own fresh folder
    EXPECT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("Palquin.mdb")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    working = ws.OpenDatabase(path);
    // A second connection to the same file: the comms record works on this one, while
    // database::dbWorking holds the other.
    run = ws.OpenDatabase(path);
    database::dbWorking = working;
    linkutil::fdsDirectoryChanged();
    ct().ws = &ws;
    ct().db = run;
    sim::loadPreset(link.reg);
    retrieve::installRetrievalHandlers();
    comms::CommsResultWindow::instance().load();
}

RetrievalRig::~RetrievalRig() {
    comms::CommsResultWindow::instance().unload();
    // The comms record and the global dbWorking, which outlives the rig, are emptied first so that
    // neither is left holding a closed connection.
    ct().db = platform::dao::Database();
    database::dbWorking = platform::dao::Database();
    linkutil::fdsDirectoryChanged();
    run.Close();
    working.Close();
    ws.Close();
}

// Only the values are bound; table and condition go into the text as given. For "fds" and
// "RegisterNumber = ?" it runs SELECT Count(*) FROM fds WHERE RegisterNumber = ?.
int RetrievalRig::count(const QString& table, const QString& where, const QVariantList& params) {
    return value(QStringLiteral("SELECT Count(*) FROM ") + table +
                     (where.isEmpty() ? QString() : " WHERE " + where),
                 params)
        .toInt();
}

QVariant RetrievalRig::value(const QString& sql, const QVariantList& params) {
    return run.scalar(sql, params);
}

// The old developer name and build options are markers: a test can tell whether a retrieval
// replaced these columns or kept them.
void RetrievalRig::addRegisterRow() {
    run.Execute(QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType, ECRDeveloperName, "
                               "ECRBuildOptions) VALUES (?, ?, 'Old Dev', 'OLD')"),
                {base::RNFormat(ct().regno), ct().regtype});
}

// A failed ASSERT_TRUE leaves only this method, so the calling test records the failure but goes
// on.
void RetrievalRig::readDirectory() {
    ASSERT_TRUE(retrieve::GetAndUpdateFDS(ct()));
}

bool RetrievalRig::section(const QString& operation, bool (*procedure)(runstate::comms_t&)) {
    return retrieve::runRetrieveSection(ct(),
                                        {operation, QStringLiteral("Retrieving ") + operation, procedure});
}

QString RetrievalRig::lastResultRow() const {
    const QStringList lines =
        comms::CommsResultWindow::instance().text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().mid(12); // without the time
}

void setOptionLines(const QByteArray& lines) {
    // QBuffer needs a modifiable array that outlives it, hence the local copy declared before the
    // device.
    QByteArray bytes = lines;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    EXPECT_TRUE(base::readConfigDevice(device, false, QStringLiteral("test.cfg")));
}

// A transport the rig does not use has a null pointer and is skipped, so the same call serves each
// parameter of a test.
void dropLineAfter(RetrievalRig& rig, int n) {
    if (rig.link.serial) rig.link.serial->faults.dropAfterPackets = n;
    if (rig.link.http) rig.link.http->dropAfterLines = n;
    if (rig.link.mws) rig.link.mws->dropAfterFrames = n;
}

QList<QVariantList> snapshot(RetrievalRig& rig, const QString& sql, const QVariantList& params) {
    return testsupport::queryRows(rig.db(), sql, params);
}
