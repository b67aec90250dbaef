#pragma once

#include "link/LinkFaults.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <initializer_list>
#include <optional>

// The frame every table sender shares: its rows, the file directory, the target and its transfer
// values, the hand-over of each record with its progress, and the end of the transmission. A sender
// builds all its records first, so a value the register cannot take fails before the link is opened.
namespace sending {

using runstate::comms_t;
using runstate::dataSize_t;

// The field sizes of every raw job: all zero.
inline const dataSize_t rawDataSizes{};

// What the link takes from the first record of a transfer.
struct Transfer {
    int16_t sendtype = 0;
    int16_t file = 0; // a register file, or minus the RAM area of a raw job
    int32_t maxrecno = 0;
    int16_t labelsize = 0;
    dataSize_t dsizes;
    int16_t keyBytes = -1; // the key inside each record where it is not the header's label size

    bool raw() const { return file < 0; }
    int32_t recordBytes() const; // a file record: its key and the declared fields
};

// A raw job into RAM area `area`.
Transfer rawTarget(int area);
// Register file `file` by the register's directory; nothing, with lastLinkError 26, without an entry.
[[nodiscard]] std::optional<Transfer> fileTarget(comms_t& ct, int16_t file, int16_t sendtype,
                                                 const QList<int>& fields);

// One record: its hex text, the count the link adds up, and how many rows it stands for in the
// progress texts (each row shows and steps the bar; a record of none shows no progress), with what
// follows "Record n of m records" for it (" [PLU: ...]"). Raw records run on from address 0; file
// records go at address 0 with count 1. A skipped record hands nothing over: its rows still show, and
// on a raw job its count of bytes keeps what the register holds, the records after it their addresses.
struct Record {
    QByteArray text;
    int32_t count = 1;
    int32_t rows = 1;
    QString info;
    bool skip = false;
};

// "SELECT * FROM <table> WHERE RegisterNumber = ? [AND RegType = ?] ORDER BY <order>", and its values for
// the register of ct (the type only when asked for).
QString senderQuery(const QString& table, const QString& order, bool byType = false);
QVariantList senderParams(const comms_t& ct, bool byType = false);

// Opens the query in ct.rs on ct.db. False when any row was made for a register of another type
// (a Null type passes, as it does for the data source); rows holds their number.
[[nodiscard]] bool openSenderRows(comms_t& ct, const QString& sql, const QVariantList& params, int32_t& rows);

// Looks up file 17 (the PLU file) and answers its label size, the register's PLU code size. Its entry
// is then the cached one, whose field count a raw header lists in zero sizes; without an entry the
// entry cached before stays.
std::optional<int16_t> lookUpPluFile(comms_t& ct);

// The register's rows of a table sender, opened by openSenderRows, and file 17 looked up after them.
struct SenderRows {
    int32_t count = 0;
    std::optional<int16_t> pluLabel; // see lookUpPluFile
};
// The start of most table senders: senderQuery of `table` in `order`, opened and checked; nothing (and
// no look-up) when a row was made for a register of another type.
[[nodiscard]] std::optional<SenderRows> openSenderTable(comms_t& ct, const QString& table,
                                                        const QString& order);

// Progress of a transfer: the stage text ("Sending Free Keys"), the total of "Record n of m records",
// and whether a record's progress shows before it is handed over rather than after.
struct Stage {
    QString text;
    int32_t total = 0;
    bool progressFirst = false;
};

// Hands the records to the link and ends the transmission. Every record is first checked against the
// transfer (hex of exactly its count, or of key and declared sizes: lastLinkError 63 otherwise), so a
// bad one sends nothing. A refused record leaves the rest unsent and the transfer abandoned.
[[nodiscard]] bool sendRecords(comms_t& ct, const Transfer& t, const QList<Record>& records,
                               const Stage& stage);

// The progress lines of a send: caption "Send to ECR " and the register number, the command and the
// information line, the Stop button and the status light shown.
void showSendProgress(const comms_t& ct, const QString& command, const QString& info);

// Fails a sender whose stored values the register's records cannot carry (lastLinkError 60).
bool refuseTableData();
// A record left out for such a number ("Dept 105"), or for another reason (a last-error code), which
// lastLeftOut() then names; a sender that leaves records out starts with clearLeftOut() and ends with
// noneLeftOut(): True when it left none out, else False with the reason of the first of them.
void clearLeftOut();
void leaveOut(const QString& record, int16_t reason = comms::errValueDoesNotFit);
[[nodiscard]] bool noneLeftOut();

// Every way out of a sender: the rows closed, the overall progress flag cleared, no transfer left open.
class SenderExit {
public:
    explicit SenderExit(comms_t& ct) : ct(ct) {}
    ~SenderExit();
    SenderExit(const SenderExit&) = delete;
    SenderExit& operator=(const SenderExit&) = delete;

private:
    comms_t& ct;
};

} // namespace sending
