/*
 * Decodes the records of the sales transfers into sales lines, customer totals, preset lines or
 * clerk numbers. installSalesRecordHandlers registers one handler per id; a handler gives header
 * packets to takeHeader and sends other packets through forEachRecord to a record function, which
 * reports a record it cannot decode. Clerk sales depend on an earlier preset transfer, because
 * block headers name a clerk by position in clerkList. Customer records depend on their order,
 * because the place of a record in its customer's run tells what it holds, and that place is kept
 * in ct between packets.
 */
#include "sales/TlRecvSalesHandlers.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "link/LinkFaults.h"
#include "link/RecordAccess.h"
#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscCodecs.h"
#include "linkutil/TlMiscFiles.h"
#include "linkutil/TlMiscLog.h"
#include "linkutil/TlMiscNumbers.h"
#include "linkutil/TlMiscPackets.h"
#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/ModelGroups.h"
#include "runstate/Progress.h"
#include "sales/SalesDecode.h"
#include "sales/SalesLines.h"
#include "sales/SalesModels.h"
#include "sales/SalesRecordWalk.h"
#include "sales/SalesState.h"
#include "sales/TlRecvGlu.h"

#include <limits>

namespace sales {

namespace {

using namespace walk;

constexpr int itemQuantityDigits = 8;  // item and department counters
constexpr int shortQuantityDigits = 6; // transaction, hourly, clerk and cashier counters

// Tells whether the record layout has a field at `index`. An index past the end counts as not
// sent, like a size of 0, so callers may ask for more counters than a model delivers.
bool hasField(const comms_t& ct, int16_t index) {
    return index >= 0 && index < int16_t(ct.packedSizes.size()) && ct.packedSizes[index] > 0;
}

void showProgress(const comms_t& ct, const QString& what) {
    comms::UpdateProgress(QStringLiteral("Retrieve from ECR ") + comms::RNFormat(ct.regno),
                          mainwindow::readDescription,
                          QStringLiteral("Retrieving ") + what + QStringLiteral(" [") +
                              QString::number(ct.recordCount) + QStringLiteral(" records up-loaded]"),
                          true, true);
}

void writeSalesLine(const QString& line) {
    linkutil::ioTextStream->writeLine(line);
    linkutil::logTrace(QStringLiteral("Sales:  ") + line);
}

// The field is hex text with two digits to a character, so it is decoded before the double-width
// characters are converted for the model.
QString descriptionOf(const comms_t& ct, const QByteArray& field) {
    const QString text = linkutil::hextoasc(QString::fromLatin1(field));
    return linkutil::ConvertDoubleWidthCharacter(text, ct.regtype, linkutil::fromRegister);
}

// Called only once the whole record has proved readable, so a rejected record leaves no part of
// itself in the sums. SalesRun::run shows the first sum in the row of a step.
void addToTotals(const SalesPairs& pairs) {
    linkutil::totalSales.total += pairs[0].amount;
    linkutil::totalSales.second += pairs[1].amount;
    linkutil::totalSales.third += pairs[2].amount;
}

SalesLine lineOf(const comms_t& ct, int type, const QString& level, const QString& item,
                 const QString& description, const SalesPairs& pairs) {
    return SalesLine{salesDate, ecrNumberColumn(ct.regno, overrideWithTcp()), type, level, item, description,
                     pairs};
}

// ---- Items, departments, transactions and hours.

// The counter at packed `index` as pair `pair`; a counter that is not sent stays zero.
bool readPair(const comms_t& ct, const QByteArray& buf, int16_t base, int16_t index, int quantityDigits,
              SalesPair& pair, bool required) {
    // Not sent and not decodable are different cases: an optional counter may be missing, but one
    // that is there and cannot be decoded fails the record all the same.
    if (!hasField(ct, index)) return !required;
    const std::optional<Counter> counter = counterOf(wholeField(ct, buf, base, index), quantityDigits);
    if (!counter) return false;
    pair = {counter->quantity, counter->amount};
    return true;
}

void itemRecord(comms_t& ct, const QByteArray& buf, int16_t base) {
    const bool terminal = comms::isTerminalGroup(ct.regtype);
    // Records of the terminal group have no description at index 1, so their counters are at 1, 2
    // and 3 instead of 2, 3 and 4.
    const int16_t first = terminal ? 1 : 2;
    const std::optional<QString> item = hexKeyWithoutLeadingZeros(wholeField(ct, buf, base, 0));
    SalesPairs pairs{};
    bool readable = item.has_value();
    // Only the first counter must be present. The loop ends at the first one that fails, before
    // anything has been added to the totals.
    for (int16_t k = 0; k < 3 && readable; ++k)
        readable = readPair(ct, buf, base, int16_t(first + k), itemQuantityDigits, pairs[k], k == 0);
    if (!readable) return reportUnreadable(ct, buf, base);
    addToTotals(pairs);
    // Done after the totals, which take amounts only, so the option changes just the quantity
    // column: 250 becomes 250000.
    if (startup::getConfig(startup::cfgMultiplySalesQtyBy1000).toBool())
        for (SalesPair& pair : pairs)
            pair.quantity *= 1000;
    const QString description = terminal ? QString() : descriptionOf(ct, wholeField(ct, buf, base, 1));
    // The level column comes from ct.fdsByte21, not from the record, so it is the same for all
    // records handled under one header.
    const QString line =
        salesLineText(lineOf(ct, salesItem, QString::number(ct.fdsByte21), *item, description, pairs));
    showProgress(ct, (bEanSales ? QStringLiteral("EAN") : QStringLiteral("PLU")) + QStringLiteral(" Sales"));
    writeSalesLine(line);
}

// The shared form of the department, transaction and hourly records: a key, one counter, and no
// line for a record whose amount and quantity are both zero.
struct OneCounterKind {
    int salesType;
    int16_t counterIndex;
    int quantityDigits;
    // Decodes field 0 into the item column; a nullopt makes the whole record unreadable.
    std::optional<QString> (*key)(QByteArrayView);
    // When true, field 1 is the description and the counter has to be at index 2, as for
    // departments. The kinds without one have their counter at 1.
    bool withDescription;
    const char* progressWhat;
};

void oneCounterRecord(comms_t& ct, const QByteArray& buf, int16_t base, const OneCounterKind& kind) {
    const std::optional<QString> item = kind.key(wholeField(ct, buf, base, 0));
    SalesPairs pairs{};
    if (!item || !readPair(ct, buf, base, kind.counterIndex, kind.quantityDigits, pairs[0], true))
        return reportUnreadable(ct, buf, base);
    addToTotals(pairs);
    // Both values must be zero for the line to be left out: quantity 3 with amount 0 still gives
    // one. Having added the record to the totals first does no harm, as its amount is 0.
    if (pairs[0].amount == 0 && pairs[0].quantity == 0) return;
    const QString description =
        kind.withDescription ? descriptionOf(ct, wholeField(ct, buf, base, 1)) : QString();
    const QString line =
        salesLineText(lineOf(ct, kind.salesType, QStringLiteral("0"), *item, description, pairs));
    showProgress(ct, QString::fromLatin1(kind.progressWhat));
    writeSalesLine(line);
}

comms::HandlerVerdict oneCounterHandler(comms_t& ct, int32_t packet, const QByteArray& buf,
                                        const OneCounterKind& kind) {
    if (isHeaderPacket(packet, buf, true)) return takeHeader(ct, buf);
    if (!outputOpen()) return stopTransfer;
    return forEachRecord(ct, buf, [&](int16_t base) { oneCounterRecord(ct, buf, base, kind); });
}

const OneCounterKind departmentKind{salesDepartment, 2,    itemQuantityDigits,
                                    wholeNumberKey,  true, "Department Sales"};
const OneCounterKind transactionKind{salesTransaction, 1,     shortQuantityDigits,
                                     hexKey,           false, "Transaction Sales"};
const OneCounterKind hourlyKind{salesHourly, 1, shortQuantityDigits, wholeNumberKey, false, "Hourly Sales"};

// ---- Clerks and cashiers.

void takeBlockHeaderClerk(const comms_t& ct) {
    // ct.fdsByte21 is the clerk's position in the preset list, from 0. With the list 101, 102, 105
    // the value 2 gives clerk 105, while 3 lies outside and gives -1, which then appears in the
    // level column. The sign is tested before the cast, which would turn a negative place into a
    // huge one.
    const int16_t place = ct.fdsByte21;
    blockClerk = place >= 0 && size_t(place) < clerkList.size() ? int64_t(clerkList[size_t(place)]) : -1;
}

// A total of the current block; the ECR and item columns are the caller's.
void clerkTotalRecord(comms_t& ct, const QByteArray& buf, int16_t base, bool plainRegno, bool plainItem) {
    const QByteArray code = wholeField(ct, buf, base, 0);
    // The plain form drops leading zeros, so code 000045 becomes item 45; the other form uses the
    // code as hexKey gives it.
    const std::optional<QString> item = plainItem ? hexKeyWithoutLeadingZeros(code) : hexKey(code);
    SalesPairs pairs{};
    if (!item || !readPair(ct, buf, base, 1, shortQuantityDigits, pairs[0], true))
        return reportUnreadable(ct, buf, base);
    // Nothing is added to totalSales here, unlike in oneCounterRecord, and the clerk and cashier
    // rows accordingly show no sum.
    if (pairs[0].amount == 0 && pairs[0].quantity == 0) return;
    SalesLine line = lineOf(ct, salesType, QString::number(blockClerk), *item, QString(), pairs);
    // Replaces the ECR column that lineOf built with ecrNumberColumn by the bare register number.
    if (plainRegno) line.ecr = ct.regno;
    const QString text = salesLineText(line);
    if (plainItem)
        comms::BraskProgressLabel(QStringLiteral("Retrieving Clerk PLU Sales [") +
                                  QString::number(ct.recordCount) + QStringLiteral(" records up-loaded]"));
    else
        showProgress(ct, QStringLiteral("Clerk/Cashier Sales"));
    writeSalesLine(text);
}

comms::HandlerVerdict clerkTotalsHandler(comms_t& ct, int32_t packet, const QByteArray& buf, bool clerkPlus) {
    (void)packet; // every block of the file starts with its own header, wherever it comes
    if (buf.startsWith("/HDR1/")) {
        // A header that is not accepted ends the transfer at once. Going on would write the
        // records after it under the clerk of the block before.
        if (takeHeader(ct, buf) != goOn) return stopTransfer;
        takeBlockHeaderClerk(ct);
        return goOn;
    }
    if (!outputOpen()) return stopTransfer;
    return forEachRecord(ct, buf,
                         [&](int16_t base) { clerkTotalRecord(ct, buf, base, clerkPlus, clerkPlus); });
}

// ---- Customers.

// Digits from..to (from 1) of a field; nullopt when the field is shorter.
std::optional<QByteArray> digitsOf(const QByteArray& data, int from, int to) {
    // Positions count from 1 and include both ends, while mid counts from 0: digits 3 to 4 of
    // F01523 are mid(2, 2), which is 15. A range that passes the end is refused, because mid would
    // quietly return fewer digits.
    if (from < 1 || to < from || to > data.size()) return std::nullopt;
    return data.mid(from - 1, to - from + 1);
}

struct CustomerRecord {
    QString kind;
    // Empty for kinds 1 and 2, the date for F0, and the key digits for the other kinds.
    QString key;
    int64_t amount = 0; // ten-thousandths
    int64_t count = 0;  // hundredths
};

// Skipped is a record without a total, passed over silently; Unreadable is reported by
// customerRecord.
enum class Decoded { Total, Skipped, Unreadable };

// Gives nullopt both for a field that is too short and for digits that signedBcd does not accept,
// so callers need a single test.
std::optional<int64_t> bcdAt(const QByteArray& data, int from, int to) {
    const std::optional<QByteArray> digits = digitsOf(data, from, to);
    return digits ? signedBcd(*digits) : std::nullopt;
}

// dd/mm/ + the century + yy from the groups of digits 7-8, 5-6 and 3-4.
std::optional<QString> f0Date(const QByteArray& data, const QString& century) {
    const std::optional<QByteArray> day = digitsOf(data, 7, 8), month = digitsOf(data, 5, 6),
                                    year = digitsOf(data, 3, 4);
    // wholeNumberKey serves only as a test here. The date is built from the digits as received,
    // which keeps leading zeros: F0240315 gives 15/03/2024 with the century "20" and 15/03/24 with
    // an empty one.
    for (const auto& group : {day, month, year})
        if (!group || !wholeNumberKey(*group)) return std::nullopt;
    return QString::fromLatin1(*day) + u'/' + QString::fromLatin1(*month) + u'/' + century +
           QString::fromLatin1(*year);
}

// The first two records of a customer have fixed layouts and no key. From the third on, the first
// two digits tell the kind, and the amount and count are at the same positions for all of these
// kinds.
Decoded decodeKv380Customer(const QByteArray& data, int place, CustomerRecord& r) {
    std::optional<int64_t> amount, count = 0;
    if (place == 1) {
        r.kind = QStringLiteral("1");
        amount = bcdAt(data, 13, 22);
        count = bcdAt(data, 3, 12);
    } else if (place == 2) {
        r.kind = QStringLiteral("2");
        amount = bcdAt(data, 3, 12);
        count = bcdAt(data, 31, 34);
    } else {
        const std::optional<QByteArray> tag = digitsOf(data, 1, 2);
        if (!tag) return Decoded::Unreadable;
        std::optional<QString> key;
        if (*tag == "F0") {
            r.kind = QStringLiteral("F0");
            key = f0Date(data, QStringLiteral("20"));
        } else if (*tag == "F1") {
            r.kind = QStringLiteral("F1");
            key = hexKey(digitsOf(data, 3, 4).value_or(QByteArray()));
        } else {
            key = hexKey(digitsOf(data, 1, 14).value_or(QByteArray()));
            // Without an F0 or F1 tag the length of the key decides. More than five digits after
            // the leading zeros make kind 0, fewer make F2: 00000000123456 has six and is 0,
            // 00000000012345 has five and is F2.
            const qsizetype significant = key ? linkutil::removeLeadingZeros(*key).size() : 0;
            r.kind = significant > 5 ? QStringLiteral("0") : QStringLiteral("F2");
        }
        if (!key) return Decoded::Unreadable;
        r.key = *key;
        amount = bcdAt(data, 19, 28);
        count = bcdAt(data, 29, 35);
    }
    if (!amount || !count) return Decoded::Unreadable;
    // Two more decimal places bring a received amount in hundredths to the ten-thousandths of
    // CustomerRecord: 1250 becomes 125000. The count is already in its unit.
    r.amount = *amount * 100;
    r.count = *count;
    return Decoded::Total;
}

Decoded decodeB370Customer(const QByteArray& data, int place, CustomerRecord& r) {
    // Both start at 0 here, not empty, because place 5 brings no count and place 6 neither value.
    // Left empty, they would make those records unreadable.
    std::optional<int64_t> amount = 0, count = 0;
    // On these models customerPresetLines takes preset data from places 1 to 4, so there is no
    // total to add.
    if (place <= 4) return Decoded::Skipped;
    if (place == 5) {
        r.kind = QStringLiteral("1");
        amount = bcdAt(data, 21, 30);
    } else if (place == 6) {
        // Adds zero to its total, but still creates the entry, so the customer gets a line of this
        // kind.
        r.kind = QStringLiteral("2");
    } else {
        const std::optional<QByteArray> tag = digitsOf(data, 1, 2);
        if (!tag) return Decoded::Unreadable;
        std::optional<QString> key;
        if (*tag == "F0") {
            r.kind = QStringLiteral("F0");
            key = f0Date(data, QString());
        } else if (*tag == "F1") {
            r.kind = QStringLiteral("F1");
            key = hexKey(digitsOf(data, 3, 4).value_or(QByteArray()));
        } else if (*tag == "F2") {
            r.kind = QStringLiteral("F2");
            key = hexKey(digitsOf(data, 3, 8).value_or(QByteArray()));
        } else {
            // F2 has a tag of its own on these models, so whatever remains is a full 14-digit key
            // and needs no test of its length.
            r.kind = QStringLiteral("0");
            key = hexKey(digitsOf(data, 1, 14).value_or(QByteArray()));
        }
        if (!key) return Decoded::Unreadable;
        r.key = *key;
        amount = bcdAt(data, 17, 26);
        count = bcdAt(data, 27, 34);
    }
    if (!amount || !count) return Decoded::Unreadable;
    r.amount = *amount * 100;
    r.count = *count;
    return Decoded::Total;
}

// Adds a record to the total with the same kind, customer and key, and creates that total on first
// sight. custSaleIndex maps the three to a place in custSales, so the totals keep the order in
// which they first appeared.
void foldCustomerTotal(comms_t& ct, const QString& customer, const CustomerRecord& r,
                       const QString& lastDate) {
    QHash<QString, size_t>& index = custSaleIndex;
    const QString hashKey = custSaleKey(r.kind, customer, r.key);
    auto found = index.constFind(hashKey);
    size_t at = 0;
    if (found == index.constEnd()) {
        // readCustomers sets this to -1 for each run, so the first new total gets place 0.
        ++ct.staticInt2;
        at = size_t(ct.staticInt2);
        custSale_t total;
        total.customer = customer;
        total.kind = r.kind;
        total.key = r.key;
        // An F0 total has its date as key already, and kinds 1 and 2 are left undated. The date is
        // stored only on creation: a later record with the same key adds its values without
        // changing it.
        if (r.kind != u"1" && r.kind != u"2" && r.kind != u"F0") total.text3 = lastDate;
        // A place that exists is overwritten whole. Otherwise the new element lands at `at` only
        // because staticInt2 and the vector grow together, so neither may be reset alone.
        if (at < custSales.size())
            custSales[at] = total;
        else
            custSales.push_back(total);
        index.insert(hashKey, at);
    } else {
        at = found.value();
    }
    custSales[at].count += r.count;
    custSales[at].amount += r.amount;
}

// Follows the run of records of one customer: the place of this record in it, from 1.
int placeInRun(comms_t& ct, const QString& customer) {
    // Customers 7, 7, 7, 9 get the places 1, 2, 3, 1. Both values are in ct, so a run split over
    // two packets goes on counting in the second.
    if (customer != ct.staticString) {
        ct.staticString = customer;
        ct.staticInt1 = 1;
    } else {
        ++ct.staticInt1;
    }
    return ct.staticInt1;
}

void customerRecord(comms_t& ct, const QByteArray& buf, int16_t base, QString& lastDate) {
    const std::optional<QString> customer = hexKey(wholeField(ct, buf, base, 0));
    if (!customer) return reportUnreadable(ct, buf, base);
    // Counted before the data is looked at, so a skipped or undecodable record still takes its
    // place and those after it are read with the right layout.
    const int place = placeInRun(ct, *customer);
    const QByteArray data = wholeField(ct, buf, base, 1);
    CustomerRecord r;
    // A model in neither group below keeps this value: its records are passed over without a total
    // and without a report.
    Decoded decoded = Decoded::Skipped;
    if (isKv360Or380(ct.regtype))
        decoded = decodeKv380Customer(data, place, r);
    else if (comms::modelHas(ct.regtype, comms::Ability::mc370CustomerSales))
        decoded = decodeB370Customer(data, place, r);
    if (decoded == Decoded::Unreadable) return reportUnreadable(ct, buf, base);
    if (decoded == Decoded::Skipped) return;
    // Set before the total is made, so an F0 record dates the F1, F2 and 0 totals first met after
    // it in the same packet.
    if (r.kind == u"F0") lastDate = r.key;
    foldCustomerTotal(ct, *customer, r, lastDate);
    showProgress(ct, QStringLiteral("Customer Sales"));
}

// Values and texts of a customer's preset records, held while one packet is handled.
struct CustomerPreset {
    QString values[4];
    QString texts[3];
};

QString presetLine(const QString& customer, const char* kind, std::initializer_list<QString> values) {
    // Customer 000012 with kind C2 gives a line that starts with "12,C2,".
    QStringList columns{linkutil::removeLeadingZeros(customer), QString::fromLatin1(kind)};
    for (const QString& v : values)
        columns << v;
    return columns.join(u',');
}

QString hexText(const QByteArray& data, int from, int to) {
    // A field too short for the range gives an empty text, not a failure, so a preset line keeps
    // its number of columns.
    return QString::fromLatin1(digitsOf(data, from, to).value_or(QByteArray()));
}

// Two hex digits make one character, so the range 1 to 32 holds 16 characters and 33 to 112 holds
// 40.
QString presetText(const QByteArray& data, int from, int to) {
    return linkutil::hextoasc(hexText(data, from, to));
}

// Lines written for one preset record; none for the records that only hold values.
QStringList customerPresetLines(const comms_t& ct, const QString& customer, int place, const QByteArray& f1,
                                const QByteArray& f2, CustomerPreset& p) {
    if (isKv360Or380(ct.regtype)) {
        // These models send the whole preset in the first record, values in one field and texts in
        // the next; further records of the customer give no lines.
        if (place != 1) return {};
        p.values[0] = hexText(f1, 1, 2);
        p.values[1] = hexText(f1, 3, 4);
        p.values[2] = hexText(f1, 5, 10);
        p.values[3] = hexText(f1, 11, 16);
        p.texts[0] = presetText(f2, 1, 32);
        p.texts[1] = presetText(f2, 33, 112);
        return {presetLine(customer, "C1", {p.values[0], p.values[1], p.values[2], p.values[3]}),
                presetLine(customer, "C2", {p.texts[0], p.texts[1]})};
    }
    if (!comms::modelHas(ct.regtype, comms::Ability::mc370CustomerSales)) return {};
    switch (place) {
    case 1:
        // The same four values as above, each two digits further on in the field.
        p.values[0] = hexText(f1, 3, 4);
        p.values[1] = hexText(f1, 5, 6);
        p.values[2] = hexText(f1, 7, 12);
        p.values[3] = hexText(f1, 13, 18);
        return {presetLine(customer, "C1", {p.values[0], p.values[1], p.values[2], p.values[3]})};
    case 2:
    case 3:
        // Places 2 and 3 go to texts[0] and texts[1], where they wait for place 4.
        p.texts[place - 2] = presetText(f1, 1, 32);
        return {};
    case 4:
        p.texts[2] = presetText(f1, 1, 32);
        // The last two texts are joined into one column, so C2 has two text columns on both model
        // groups.
        return {presetLine(customer, "C2", {p.texts[0], p.texts[1] + p.texts[2]})};
    default:
        return {};
    }
}

} // namespace

comms::HandlerVerdict is_handler(comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("is_handler");
    if (isHeaderPacket(packet, buf, false)) return takeHeader(ct, buf);
    if (!outputOpen()) return stopTransfer;
    return forEachRecord(ct, buf, [&](int16_t base) { itemRecord(ct, buf, base); });
}

comms::HandlerVerdict id_handler(comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("id_handler");
    return oneCounterHandler(ct, packet, buf, departmentKind);
}

comms::HandlerVerdict iz_handler(comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("iz_handler");
    return oneCounterHandler(ct, packet, buf, transactionKind);
}

comms::HandlerVerdict ih_handler(comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("ih_handler");
    return oneCounterHandler(ct, packet, buf, hourlyKind);
}

comms::HandlerVerdict iw_handler(comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("iw_handler");
    return clerkTotalsHandler(ct, packet, buf, false);
}

// Reads the same blocks as iw_handler, but writes the bare register number and items without
// leading zeros. The line type still comes from salesType, which has to be set before the
// transfer.
comms::HandlerVerdict clerkPLUSales_handler(comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("clerkPLUSales_handler");
    return clerkTotalsHandler(ct, packet, buf, true);
}

comms::HandlerVerdict clerkpreset_handler(comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("clerkpreset_handler");
    if (isHeaderPacket(packet, buf, true)) return takeHeader(ct, buf);
    // There is no test for an open output file, since the numbers go to memory only.
    return forEachRecord(ct, buf, [&](int16_t base) {
        const std::optional<uint32_t> number = unsignedHexNumber(wholeField(ct, buf, base, 0));
        if (!number) return reportUnreadable(ct, buf, base);
        // Order of arrival is the position that takeBlockHeaderClerk looks up. A number that
        // cannot be read is not added and moves those after it, but its report fails the preset
        // step, so the clerk sales are not read with that list.
        clerkList.push_back(*number);
    });
}

// Goes through the records like clerkpreset_handler but keeps none of them, so clerkList stays as
// it was.
comms::HandlerVerdict clerkpreset_handler1(comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("clerkpreset_handler1");
    if (isHeaderPacket(packet, buf, true)) return takeHeader(ct, buf);
    return forEachRecord(ct, buf, [](int16_t) {});
}

comms::HandlerVerdict cust_sales_handler(comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("cust_sales_handler");
    if (isHeaderPacket(packet, buf, true)) {
        // Without this, a transfer that starts with the customer the last one ended on would go on
        // counting places instead of starting at 1.
        ct.staticString.clear();
        return takeHeader(ct, buf);
    }
    QString lastDate; // the date of this packet's last F0 record
    // Needs no open file: the totals gather in custSales, and readCustomers writes them after the
    // transfer.
    return forEachRecord(ct, buf, [&](int16_t base) { customerRecord(ct, buf, base, lastDate); });
}

comms::HandlerVerdict cust_preset_handler(comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("cust_preset_handler");
    if (isHeaderPacket(packet, buf, true)) {
        ct.staticString.clear();
        return takeHeader(ct, buf);
    }
    if (!outputOpen()) return stopTransfer;
    CustomerPreset preset;
    return forEachRecord(ct, buf, [&](int16_t base) {
        const std::optional<QString> customer = hexKey(wholeField(ct, buf, base, 0));
        if (!customer) return reportUnreadable(ct, buf, base);
        const int place = placeInRun(ct, *customer);
        const QStringList lines = customerPresetLines(ct, *customer, place, wholeField(ct, buf, base, 1),
                                                      wholeField(ct, buf, base, 2), preset);
        for (const QString& line : lines)
            linkutil::ioTextStream->writeLine(line);
        // Records that only hold values give no lines and leave the progress text alone.
        if (!lines.isEmpty())
            comms::BraskProgressLabel(QStringLiteral("Retrieving Customer Preset Data [") +
                                      QString::number(ct.recordCount) +
                                      QStringLiteral(" records up-loaded]"));
    });
}

// Gives nullptr for an id that has no handler here, so a caller has to test the result unless it
// passes an id from the switch.
SalesRecordHandler salesRecordHandler(comms::HandlerId id) {
    using comms::HandlerId;
    switch (id) {
    case HandlerId::is_handler:
        return is_handler;
    case HandlerId::id_handler:
        return id_handler;
    case HandlerId::iz_handler:
        return iz_handler;
    case HandlerId::ih_handler:
        return ih_handler;
    case HandlerId::iw_handler:
        return iw_handler;
    case HandlerId::clerkpreset_handler:
        return clerkpreset_handler;
    case HandlerId::cust_sales_handler:
        return cust_sales_handler;
    case HandlerId::clerkpreset_handler1:
        return clerkpreset_handler1;
    case HandlerId::cust_preset_handler:
        return cust_preset_handler;
    case HandlerId::clerkPLUSales_handler:
        return clerkPLUSales_handler;
    case HandlerId::tlog_handler:
        return tlog_handler;
    case HandlerId::glu_handler:
        return glu_handler;
    default:
        return nullptr;
    }
}

void installSalesRecordHandlers() {
    using comms::HandlerId;
    // These are the ids of the switch in salesRecordHandler, and a new handler needs an entry in
    // both. Missing here it is not registered; missing there it is registered as nullptr.
    for (const HandlerId id :
         {HandlerId::is_handler, HandlerId::id_handler, HandlerId::iz_handler, HandlerId::ih_handler,
          HandlerId::iw_handler, HandlerId::clerkpreset_handler, HandlerId::cust_sales_handler,
          HandlerId::tlog_handler, HandlerId::glu_handler, HandlerId::clerkpreset_handler1,
          HandlerId::cust_preset_handler, HandlerId::clerkPLUSales_handler})
        retrieve::registerRecordHandler(id, salesRecordHandler(id));
}

} // namespace sales
