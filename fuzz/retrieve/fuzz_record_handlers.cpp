// Packets from a register fed to every record handler of the retrieval: whatever the bytes, no
// handler crashes or reads past its packet (the sanitizers watch), and a refused packet stops.
//
// Input: byte 0 picks the handler, byte 1 the transport form (bit 0: socket bytes, else hex text),
// byte 2 the register type; then packets, each a length byte and that many bytes.
#include "database/CommsLog.h"
#include "linkutil/TlMiscFiles.h"
#include "platform/dao/Dao.h"
#include "retrieve/DeptRetrieval.h"
#include "retrieve/EanRetrieval.h"
#include "retrieve/FdsRows.h"
#include "retrieve/HandlerDispatch.h"
#include "retrieve/KeyRetrieval.h"
#include "retrieve/MenuRetrieval.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/TcpConfigRecords.h"
#include "retrieve/TextRetrieval.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

// Pairs a handler with the table that must be opened for it before its first packet.
struct Target {
    comms::HandlerId handler;
    const char* table; // the rows its transfer adds; nullptr: none
};
// Byte 0 modulo the number of rows picks the entry, so adding, removing or reordering rows changes
// which handler a stored input reaches.
const Target targets[] = {{comms::HandlerId::fds_handler, "fds"},
                          {comms::HandlerId::allram_handler, "allram"},
                          {comms::HandlerId::plu_handler, "tblPluRetail"},
                          {comms::HandlerId::dept_handler, "tblDepartments"},
                          {comms::HandlerId::ean_handler, "tblPluRetail"},
                          {comms::HandlerId::status_handler, nullptr},
                          {comms::HandlerId::preset160_handler, nullptr},
                          {comms::HandlerId::count_handler, nullptr},
                          {comms::HandlerId::presetTable_handler, nullptr},
                          {comms::HandlerId::linked_ean_handler, "tblLinkedBarcodes"},
                          {comms::HandlerId::rom_version_handler, nullptr},
                          {comms::HandlerId::MaxNumbers130_handler, nullptr},
                          {comms::HandlerId::MaxDepartment107_handler, nullptr},
                          {comms::HandlerId::MemoryType107_handler, nullptr},
                          {comms::HandlerId::OnLineStatus_handler, nullptr},
                          {comms::HandlerId::freekey_handler, "FreeKey"},
                          {comms::HandlerId::directkey_handler, "DirectKey"},
                          {comms::HandlerId::functext_handler, "FuncText"},
                          {comms::HandlerId::logo_handler, "tblLogoText"},
                          {comms::HandlerId::condiment_handler, "CondimentTables"},
                          {comms::HandlerId::plumenu_handler, "PluMenuPreset"},
                          {comms::HandlerId::SRVparm_handler, "SRVparameter"},
                          {comms::HandlerId::suckFds_handler, nullptr},
                          {comms::HandlerId::suckFdsFile_handler, nullptr},
                          {comms::HandlerId::suckFdsTable_handler, nullptr},
                          {comms::HandlerId::graphic_logo_handler, "allram"},
                          {comms::HandlerId::suckFdsFile2_handler, nullptr},
                          {comms::HandlerId::autokey_handler, "tblAutoKey"},
                          {comms::HandlerId::gamconfig_handler, "tblTcpConfig"}};
// Sink creates just these tables, so a table named in targets must be listed here too, or its
// TransferRows would have nothing to open.
const char* const tables[] = {"fds",          "allram",          "tblDepartments", "tblLinkedBarcodes",
                              "tblPluRetail", "FreeKey",         "DirectKey",      "FuncText",
                              "tblLogoText",  "CondimentTables", "PluMenuPreset",  "SRVparameter",
                              "tblAutoKey",   "tblTcpConfig"};

// Every column a TCP/IP configuration record can set.
QStringList tcpColumns() {
    // The column names are gathered by running each record type from 2 up to, but not including,
    // tcpEndRecord on a dummy record of 200 '0' characters. The values are ignored, and a name
    // that several types set is kept once, since a table cannot have the same column twice.
    QStringList names{"RegisterNumber", "DateUpdated"};
    for (int type = 2; type < retrieve::tcpEndRecord; ++type)
        for (const auto& [name, value] : retrieve::tcpRecordColumns(type, QByteArray(200, '0'), "4100"))
            if (!names.contains(name)) names << name;
    return names;
}
const int16_t types[] = {107, 120, 130, 160, 244, 350, 360,  361,  370,
                         371, 380, 870, 871, 890, 891, 5800, 5801, 5899};

// Serves both the creation of the tables and the opening of TransferRows, so the two agree on the
// columns. A name without a branch falls through to the PLU columns: that is how tblPluRetail gets
// its answer, and a new table without its own branch would get them as well.
QStringList columnsOf(const QString& table) {
    if (table == u"fds") return retrieve::fdsColumns();
    if (table == u"allram") return {"RegisterNumber", "RecordNumber", "RegType", "data", "DateUpdated"};
    if (table == u"tblDepartments") return retrieve::deptColumns();
    if (table == u"tblLinkedBarcodes") return {"PluNum", "EanNum", "LocationNumber", "DateUpdated"};
    if (table == u"FreeKey") return retrieve::freeKeyColumns();
    if (table == u"DirectKey") return retrieve::directKeyColumns();
    if (table == u"FuncText") return retrieve::funcTextColumns();
    if (table == u"tblLogoText") return retrieve::logoColumns();
    if (table == u"CondimentTables") return retrieve::condimentColumns();
    if (table == u"PluMenuPreset") return retrieve::pluMenuColumns();
    if (table == u"SRVparameter") return retrieve::srvColumns();
    if (table == u"tblAutoKey") return retrieve::autoKeyColumns();
    if (table == u"tblTcpConfig") return tcpColumns();
    return retrieve::pluColumns();
}

// A database of the handlers' tables, without keys, shared by every input (each in a transaction).
struct Sink {
    // Members are destroyed in reverse order, so the folder, declared first, outlives the database
    // and workspace that use a file in it.
    QTemporaryDir dir;
    dao::Workspace ws;
    dao::Database db;
    Sink() {
        db = ws.CreateDatabase(QDir(dir.path()).filePath(QStringLiteral("fuzz.mdb")));
        // The PLU and EAN handlers both fill tblPluRetail but with their own column lists, so the
        // table is made with the union of the two, shared names once.
        QStringList pluAndEan = retrieve::pluColumns();
        for (const QString& c : retrieve::eanColumns())
            if (!pluAndEan.contains(c)) pluAndEan << c;
        for (const QString table : tables) {
            QList<dao::FieldSpec> fields;
            // DateUpdated is the one date column; the rest are text, so no received value has to
            // pass as a number to be stored.
            for (const QString& c : table == u"tblPluRetail" ? pluAndEan : columnsOf(table))
                fields.append({c, c == u"DateUpdated" ? dao::dbDate : dao::dbText, 0, true, false});
            db.CreateTable(table, fields);
        }
        // The handlers must be installed before the first dispatch; as the only Sink is static,
        // this happens once in the process.
        retrieve::installRetrievalHandlers();
        // A handler given a zero count notes it in the log, as in the program.
        database::commsLogPath = QDir(dir.path()).filePath(QStringLiteral("PalquinLog.Txt"));
    }
};

} // namespace

// Sets up a fresh comms_t, a transaction and the rows of the chosen table, then feeds the packets
// in order until the input ends or a handler gives a verdict other than goOn. The database and the
// installed handlers stay from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Sink sink;
    // Three selector bytes are required; with exactly three the setup runs but no packet is sent.
    if (size < 3) return 0;
    const Target& target = targets[data[0] % std::size(targets)];
    comms::comms_t ct;
    ct.commsType = (data[1] & 1) ? comms::commsMws : comms::commsSerial;
    ct.regtype = types[data[2] % std::size(types)];
    ct.regno = QStringLiteral("000001");
    // Bit 1 of the byte whose bit 0 picks the transport: a value of 3 means socket form with a TCP
    // configuration.
    ct.hasTcpConfig = data[1] & 2;
    ct.db = sink.db;
    // Declared before rows, so that rows is destroyed first, while the transaction still exists.
    // No commit is made on any path.
    dao::Transaction transaction(sink.ws);
    std::unique_ptr<retrieve::TransferRows> rows;
    // The EAN handler shares its table with the PLU handler but opens it with the EAN columns
    // only. The last argument is empty except for directkey_handler, which passes RegisterNumber
    // and KeyNumber.
    if (target.table)
        rows = std::make_unique<retrieve::TransferRows>(
            ct.db, target.table,
            target.handler == comms::HandlerId::ean_handler ? retrieve::eanColumns()
                                                            : columnsOf(target.table),
            target.handler == comms::HandlerId::directkey_handler ? QStringList{"RegisterNumber", "KeyNumber"}
                                                                  : QStringList{});
    // The dump's handlers write their lines to an output file that is never put in place.
    linkutil::ioFilePath = QDir(sink.dir.path()).filePath(QStringLiteral("Suck000001.txt"));
    // Without an output file the input is skipped, before any handler runs.
    if (!linkutil::createOutputFile()) return 0;
    size_t at = 3;
    // For the bytes 02 41 42 05 43 after the selectors, packet 0 is "AB"; the next length says 5
    // but one byte is left, so packet 1 is "C" and the loop ends. A length of 0 gives an empty
    // packet, which still uses up an index.
    for (int32_t index = 0; at < size; ++index) {
        const size_t length = data[at++];
        // The length byte was read below size, so at is at most size here and the subtraction
        // cannot wrap around.
        const size_t take = std::min(length, size - at);
        const QByteArray packet(reinterpret_cast<const char*>(data + at), qsizetype(take));
        at += take;
        if (retrieve::handler_dispatch(ct, target.handler, index, packet) != comms::HandlerVerdict::goOn)
            break;
    }
    // The stream is let go before the next input sets the same path and creates the file again.
    linkutil::ioTextStream.reset();
    return 0;
}
