// Packets from a register fed to every record handler of the retrieval: whatever the bytes, no
// handler crashes or reads past its packet (the sanitizers watch), and a refused packet stops.
//
// Input: byte 0 picks the handler, byte 1 the transport form (bit 0: socket bytes, else hex text),
// byte 2 the register type; then packets, each a length byte and that many bytes.
#include "platform/dao/Dao.h"
#include "retrieve/DeptRetrieval.h"
#include "retrieve/EanRetrieval.h"
#include "retrieve/FdsRows.h"
#include "retrieve/HandlerDispatch.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

struct Target {
    int16_t handler;
    const char* table; // the rows its transfer adds; nullptr: none
};
const Target targets[] = {
    {1, "fds"},    {2, "allram"}, {3, "tblPluRetail"}, {4, "tblDepartments"}, {14, "tblPluRetail"},
    {19, nullptr}, {20, nullptr}, {28, nullptr},       {30, nullptr},         {31, "tblLinkedBarcodes"},
    {36, nullptr}, {42, nullptr}, {44, nullptr},       {45, nullptr},         {46, nullptr}};
const int16_t types[] = {107, 120, 130, 160, 244, 350, 360,  361,  370,
                         371, 380, 870, 871, 890, 891, 5800, 5801, 5899};

QStringList columnsOf(const QString& table) {
    if (table == u"fds") return retrieve::fdsColumns();
    if (table == u"allram") return {"RegisterNumber", "RecordNumber", "RegType", "data", "DateUpdated"};
    if (table == u"tblDepartments") return retrieve::deptColumns();
    if (table == u"tblLinkedBarcodes") return {"PluNum", "EanNum", "LocationNumber", "DateUpdated"};
    return retrieve::pluColumns();
}

// A database of the handlers' tables, without keys, shared by every input (each in a transaction).
struct Sink {
    QTemporaryDir dir;
    dao::Workspace ws;
    dao::Database db;
    Sink() {
        db = ws.CreateDatabase(QDir(dir.path()).filePath(QStringLiteral("fuzz.mdb")));
        QStringList pluAndEan = retrieve::pluColumns();
        for (const QString& c : retrieve::eanColumns())
            if (!pluAndEan.contains(c)) pluAndEan << c;
        for (const QString& table :
             {QStringLiteral("fds"), QStringLiteral("allram"), QStringLiteral("tblDepartments"),
              QStringLiteral("tblLinkedBarcodes"), QStringLiteral("tblPluRetail")}) {
            QList<dao::FieldSpec> fields;
            for (const QString& c : table == u"tblPluRetail" ? pluAndEan : columnsOf(table))
                fields.append({c, c == u"DateUpdated" ? dao::dbDate : dao::dbText, 0, true, false});
            db.CreateTable(table, fields);
        }
        retrieve::installRetrievalHandlers();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Sink sink;
    if (size < 3) return 0;
    const Target& target = targets[data[0] % std::size(targets)];
    comms::comms_t ct;
    ct.commsType = (data[1] & 1) ? comms::commsMws : comms::commsSerial;
    ct.regtype = types[data[2] % std::size(types)];
    ct.regno = QStringLiteral("000001");
    ct.hasTcpConfig = data[1] & 2;
    ct.db = sink.db;
    dao::Transaction transaction(sink.ws);
    std::unique_ptr<retrieve::TransferRows> rows;
    if (target.table)
        rows = std::make_unique<retrieve::TransferRows>(
            ct.db, target.table, target.handler == 14 ? retrieve::eanColumns() : columnsOf(target.table));
    size_t at = 3;
    for (int32_t index = 0; at < size; ++index) {
        const size_t length = data[at++];
        const size_t take = std::min(length, size - at);
        const QByteArray packet(reinterpret_cast<const char*>(data + at), qsizetype(take));
        at += take;
        if (retrieve::handler_dispatch(ct, target.handler, index, packet) != 0) break;
    }
    return 0;
}
