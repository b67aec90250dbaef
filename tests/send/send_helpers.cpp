/*
 * Builds the starting state for the sender tests and checks the sends that must put nothing on the
 * wire. A simulated file and a directory-only row both end in enterDirectory, while table rows end
 * in insertRow. A test sets up its rig first and calls the sender last, because the refusal checks
 * look at everything the register has received.
 */
#include "send_helpers.h"

#include "linkutil/RegisterNumbers.h"

#include <gtest/gtest.h>

ScopedOptions::ScopedOptions(const QByteArray& lines) {
    testsupport::setOptions(lines);
}

ScopedOptions::~ScopedOptions() {
    testsupport::setOptions({});
}

sim::SimFile& SendRig::file(int number, int label, const QList<int>& sizes, int count) {
    sim::SimFile& f = reg().addFile(number, label, sizes, count);
    // Store and directory take the same header here, so they agree; fdsRow leaves the store alone
    // and lets a test make them differ.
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

void SendRig::insert(const QString& table, QVariantMap row) {
    // Replaces a RegisterNumber the caller gave, whereas a given RegType is kept.
    row.insert(QStringLiteral("RegisterNumber"), regno());
    if (!row.contains(QStringLiteral("RegType"))) row.insert(QStringLiteral("RegType"), int(ct().regtype));
    insertRow(work.db(), table, row);
}

void insertRow(platform::dao::Database& db, const QString& table, const QVariantMap& row) {
    QStringList columns, marks;
    // The map is sorted by key, and keys() and values() share that order, so each mark meets its
    // own value.
    for (const QString& c : row.keys()) {
        columns.append(QStringLiteral("[") + c + QStringLiteral("]"));
        marks.append(QStringLiteral("?"));
    }
    db.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               row.values());
}

QVariantMap coffeeProduct() {
    return {{"DeptNum", 7},
            {"BaseQty", 1},
            {"KP1", 1},
            {"KP2", 2},
            {"PS2PrintOnReceipt", 1},
            {"PS21to7", 0},
            {"ProgramAmountEntry", 1},
            {"ProgramPrintOnClerkReport", 1},
            {"ProgramPriceShift", 0},
            {"Program3to4", 0},
            {"ProgramTax", 3},
            {"CommissionNo", 2},
            {"TareTableTareNo", 1},
            {"TareTableScaleEntry", 1},
            {"GroupNumber", 4},
            {"PintQty", 0},
            {"Price1", 2.50},
            {"Description1", "COFFEE"}};
}

void expectNothingSent(SendRig& rig, const std::function<bool(runstate::comms_t&)>& send, bool result,
                       int reason) {
    // Set to a marker first, so that a sender clearing the reason is told apart from one leaving
    // it alone.
    runstate::lastLinkError = untouched;
    EXPECT_EQ(send(rig.ct()), result);
    EXPECT_EQ(runstate::lastLinkError, reason);
    EXPECT_TRUE(rig.reg().received.isEmpty());
}

void expectQuietRefusal(SendRig& rig, bool (*sender)(runstate::comms_t&)) {
    expectNothingSent(rig, sender, false, untouched);
}
