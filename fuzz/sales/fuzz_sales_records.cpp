// Packets of a sales read as a register may send them, handed to each sales record handler: a file
// header, then data packets, one packet per line of the input.
#include "linkutil/TlMiscFiles.h"
#include "platform/dao/Dao.h"
#include "runstate/comms_t.h"
#include "sales/SalesState.h"
#include "sales/TlRecvSalesHandlers.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

namespace {

using comms::HandlerId;
// Byte 2 modulo the length picks the handler, so a changed list gives stored inputs another
// meaning.
constexpr HandlerId handlers[] = {HandlerId::is_handler,          HandlerId::id_handler,
                                  HandlerId::iz_handler,          HandlerId::ih_handler,
                                  HandlerId::iw_handler,          HandlerId::clerkpreset_handler,
                                  HandlerId::cust_sales_handler,  HandlerId::clerkpreset_handler1,
                                  HandlerId::cust_preset_handler, HandlerId::clerkPLUSales_handler};
constexpr int16_t types[] = {370, 380, 360, 390, 890, 120, 107, 5800};

// The run's connection, where the socket form's file headers replace the register's directory row.
dao::Database& runDatabase() {
    // Both statics are built on the first call and kept; ws comes first, so it is destroyed after
    // the database made from it.
    static dao::Workspace ws;
    static dao::Database db = [] {
        const QString path = QDir::temp().filePath(QStringLiteral("fuzz_sales_records.mdb"));
        // A file left in the temporary folder by an earlier run would stand in the way of a fresh
        // database.
        QFile::remove(path);
        dao::Database d = ws.CreateDatabase(path);
        QString sql =
            QStringLiteral("CREATE TABLE fds (RegisterNumber TEXT(255), DateUpdated DATETIME, RegType "
                           "SMALLINT, FileNumber SMALLINT, NumRecords LONG, NumFields SMALLINT, "
                           "LabelSize SMALLINT");
        // Adds the columns F1Size to F79Size; the closing bracket of the statement follows after
        // the loop.
        for (int k = 1; k <= 79; ++k)
            sql += QStringLiteral(", F%1Size SMALLINT").arg(k);
        d.Execute(sql + u')');
        return d;
    }();
    return db;
}

bool openOutput() {
    linkutil::ioFilePath = QDir::temp().filePath(QStringLiteral("fuzz_sales_records.csv"));
    return linkutil::createOutputFile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The output file is opened once for the process; if that fails, each input returns at once.
    static const bool ready = openOutput();
    if (!ready || size < 3) return 0;
    comms::comms_t& ct = comms::TlCt;
    // TlCt is global, so it is cleared before the fields are set, and the clerk and customer lists
    // are reset below; otherwise a result would depend on earlier inputs.
    ct = comms::comms_t{};
    ct.commsType = (data[0] & 1) ? comms::commsMws : comms::commsFile;
    ct.db = runDatabase();
    ct.regno = QStringLiteral("000042");
    ct.regtype = types[data[1] % std::size(types)];
    const sales::SalesRecordHandler handler =
        sales::salesRecordHandler(handlers[data[2] % std::size(handlers)]);
    sales::resetClerkList();
    sales::resetCustSales();
    ct.staticInt2 = -1;
    // A packet cannot contain the byte 0x0A. "A", two line feeds and "B" give three packets, the
    // middle one empty, and no bytes at all give one empty packet.
    const QList<QByteArray> packets =
        QByteArray(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3)).split('\n');
    for (qsizetype i = 0; i < packets.size(); ++i)
        if (handler(ct, int32_t(i), packets[i]) != comms::HandlerVerdict::goOn) break;
    // The customer list must keep at least one entry, whatever the handlers did.
    if (sales::custSales.empty()) __builtin_trap();
    return 0;
}
