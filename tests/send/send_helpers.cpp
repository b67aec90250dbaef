#include "send_helpers.h"

#include "linkutil/RegisterNumbers.h"

SendRig::SendRig(int transport, int regtype) : link(std::make_unique<LinkOverTransport>(transport, regtype)) {
    ct().db = work.db();
    ct().regno = comms::RNFormat(ct().regno);
    ct().regnoKey = ct().regno;
}

SendRig::~SendRig() {
    link.reset();
}

sim::SimFile& SendRig::file(int number, int label, const QList<int>& sizes, int count) {
    fdsRow(number, label, sizes, count > 0 ? count : 10);
    return reg().addFile(number, label, sizes, count);
}

void SendRig::fdsRow(int number, int label, const QList<int>& sizes, int records) {
    testsupport::addFdsRow(work.db(), regno(), number, sizes, records, label);
}

void SendRig::insert(const QString& table, QVariantMap row) {
    row.insert(QStringLiteral("RegisterNumber"), regno());
    if (!row.contains(QStringLiteral("RegType"))) row.insert(QStringLiteral("RegType"), int(ct().regtype));
    QStringList marks;
    for (int i = 0; i < row.size(); ++i)
        marks.append(QStringLiteral("?"));
    work.db().Execute(
        QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
            .arg(table, row.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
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
