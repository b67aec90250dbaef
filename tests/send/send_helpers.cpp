#include "send_helpers.h"

#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"

#include <gtest/gtest.h>

ScopedOptions::ScopedOptions(const QByteArray& lines) {
    testsupport::setOptions(lines);
}

ScopedOptions::~ScopedOptions() {
    testsupport::setOptions({});
}

SendRig::SendRig(int transport, int regtype) : link(std::make_unique<LinkOverTransport>(transport, regtype)) {
    ct().db = work.db();
    ct().regno = comms::RNFormat(ct().regno);
    ct().regnoKey = ct().regno;
}

SendRig::~SendRig() {
    link.reset();
}

sim::SimFile& SendRig::file(int number, int label, const QList<int>& sizes, int count) {
    sim::SimFile& f = reg().addFile(number, label, sizes, count);
    enterDirectory(f);
    return f;
}

void SendRig::fdsRow(int number, int label, const QList<int>& sizes, int records) {
    sim::SimFile f;
    f.number = number;
    f.labelSize = label;
    f.fieldSizes = sizes;
    f.directoryRecords = records;
    enterDirectory(f);
}

void SendRig::enterDirectory(const sim::SimFile& f) {
    // The header as a serial line carries it, whatever the rig's transport, read as no field mask.
    comms::comms_t& c = ct();
    const int32_t transport = c.commsType;
    const QByteArray job = c.job;
    c.commsType = comms::commsSerial;
    c.job.clear();
    EXPECT_TRUE(comms::scan_fds(c, reg().headerOf(f)));
    c.commsType = transport;
    c.job = job;
}

void SendRig::insert(const QString& table, QVariantMap row) {
    row.insert(QStringLiteral("RegisterNumber"), regno());
    if (!row.contains(QStringLiteral("RegType"))) row.insert(QStringLiteral("RegType"), int(ct().regtype));
    insertRow(work.db(), table, row);
}

void insertRow(dao::Database& db, const QString& table, const QVariantMap& row) {
    QStringList columns, marks;
    for (const QString& c : row.keys()) {
        columns.append(QStringLiteral("[") + c + QStringLiteral("]"));
        marks.append(QStringLiteral("?"));
    }
    db.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               row.values());
}

const char* transportName(int transport) {
    switch (transport) {
    case comms::commsSerial:
        return "serial";
    case comms::commsWeb:
        return "HTTP";
    case comms::commsMws:
        return "socket";
    default:
        return "keyboard file";
    }
}

void expectQuietRefusal(SendRig& rig, bool (*sender)(comms::comms_t&)) {
    comms::lastLinkError = 77;
    EXPECT_FALSE(sender(rig.ct()));
    EXPECT_EQ(comms::lastLinkError, 77);
    EXPECT_TRUE(rig.reg().received.isEmpty());
}
