/*
 * Collects the sales of one register step by step and has the register cleared afterwards when
 * asked. CallInSales opens the file and passes one SalesRun through the read functions; each of
 * them builds a job in ct.job, and SalesRun::run sends it and names the handler that decodes the
 * answer. The two sides share globals such as salesDate, bEanSales, salesType, the clerk list and
 * custSales, which have to be set before the receive of the step that uses them. The result of the
 * last step decides whether the next one starts.
 */
#include "sales/TlRecvSales.h"

#include "base/FailSafe.h"
#include "link/CommsResult.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "linkutil/FileDefinitions.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscFiles.h"
#include "linkutil/TlMiscLog.h"
#include "linkutil/TlMiscNumbers.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/ModelGroups.h"
#include "runstate/Progress.h"
#include "sales/SalesLines.h"
#include "sales/SalesModels.h"
#include "sales/SalesState.h"
#include "sales/TlRJE.h"
#include "sales/TlRecvSalesHandlers.h"

#include <functional>

namespace sales {

namespace {

constexpr int16_t pluFile = 0x11, eanFile = 0x31, departmentFile = 0x01, hourlyFile = 0x61,
                  customerFile = 0x92, kv380CustomerFile = 0x5F;
// In this run jobTypeNonZero goes with two field masks, jobTypeAll with one or none.
constexpr int16_t jobTypeAll = 0, jobTypeNonZero = 2;

using comms::LinkResult;

// One read step of the run: what the progress form says, the handler, the row.
struct Step {
    QString info;
    comms::HandlerId handler = comms::HandlerId::acceptEveryPacket;
    QString operation;        // empty: the step writes no row (the preset steps)
    QString totalsLabel;      // the label handed to BraskLogTotalSales, empty for none
    bool totalInRow = false;  // the Ok row's reason is the first sum of totalSales
    // The preset step sets this to false, so the sums of the step before it are left as they are.
    bool countsTotals = true; // totalSales starts afresh for the step
};

class SalesRun {
public:
    SalesRun(comms::comms_t& c, bool clear) : ct(c), clearSales(clear) {}

    // The last step's result allows the next step: done, or refused with EOT (a kind the register
    // holds no file of). A failed step is never followed by another, so Ok at the end means every kind
    // that ran ended Ok.
    bool ok() const { return last == LinkResult::done || last == LinkResult::refused; }
    LinkResult lastResult() const { return last; }
    void setLastResult(LinkResult r) { last = r; }

    // 1 when the file has a term field, else 0. Callers add it to the field numbers of the
    // counters, which lie one higher on such a file: {4, 8 + t, 24 + t} is 4, 8, 24 without the
    // field and 4, 9, 25 with it.
    int16_t t(int16_t file) const { return linkutil::fileHasTermField(ct, file) ? 1 : 0; }

    // Runs one step: progress, the job that buildJob leaves in ct.job, the receive, the row.
    void run(const Step& step, const std::function<void()>& buildJob) {
        comms::UpdateProgress(caption(), mainwindow::readDescription, step.info, true, true);
        // Has to come before the receive: besides the job it sets the globals that the handler
        // reads for each record, bEanSales and salesType among them.
        buildJob();
        if (step.countsTotals) linkutil::initTotalSales();
        // Zeroed for each step, so the count tested after the receive is this step's own. A single
        // unreadable record turns a completed step into a failed one, and with that stops the
        // later kinds and the clearing.
        unreadableRecords = 0;
        last = comms::establishRecvComms(ct, step.handler, false, true);
        QString reason;
        if (ok() && unreadableRecords > 0) {
            reason = QString::number(unreadableRecords) + QStringLiteral(" records could not be read");
            last = LinkResult::failed;
        }
        if (!step.operation.isEmpty()) {
            // ok() is asked afresh here. After unreadable records it is false, so the reason set
            // above is kept and not replaced by a sum.
            if (ok() && step.totalInRow) reason = dollarText(linkutil::totalSales.total);
            comms::RefreshCommsResult(comms::RNFormat(ct.regno), step.operation, ok(), reason);
        }
        if (!step.totalsLabel.isEmpty()) linkutil::BraskLogTotalSales(step.totalsLabel);
    }

    QString caption() const { return QStringLiteral("Retrieve from ECR ") + comms::RNFormat(ct.regno); }

    comms::comms_t& ct;
    const bool clearSales;

private:
    LinkResult last = LinkResult::done;
};

// Starts a new job in ct.job and adds "//" and the field lists to it. An empty mask1 ends the job
// before any list, whatever mask2 holds; twoMasks false leaves out the second list.
void job(comms::comms_t& ct, bool twentyOne, int16_t jobType, int16_t file,
         std::initializer_list<int> mask1 = {}, std::initializer_list<int> mask2 = {}, bool twoMasks = true) {
    comms::comms_params_init(ct, twentyOne, jobType, file, false, false, 0, 0);
    if (mask1.size() == 0) return;
    ct.job += "//";
    comms::add_field_list(ct, mask1);
    if (twoMasks) comms::add_field_list(ct, mask2);
}

// The PLU step needs no ok() test, as a new SalesRun starts with done. The EAN step runs only
// after a good PLU step, and only where the model and its file directory have that file.
void readItems(SalesRun& run) {
    comms::comms_t& ct = run.ct;
    const int t = run.t(pluFile);
    run.run({QStringLiteral("Searching for PLU sales . . ."), comms::HandlerId::is_handler,
             QStringLiteral("Collect PLU Sales"), QStringLiteral("PLU Sales"), true},
            [&] {
                if (comms::isTerminalGroup(ct.regtype))
                    job(ct, true, jobTypeNonZero, pluFile, {8 + t}, {8 + t});
                else
                    job(ct, true, jobTypeNonZero, pluFile, {4, 8 + t, 24 + t}, {8 + t, 24 + t});
                // PLU and EAN records share is_handler, which learns from this flag alone which
                // name to show in the progress text.
                bEanSales = false;
            });
    if (!run.ok() || isMcB120Or130(ct.regtype) || comms::isTerminalGroup(ct.regtype) ||
        !linkutil::GetFDSEntry(ct, eanFile))
        return;
    const int te = run.t(eanFile);
    run.run({QStringLiteral("Searching for EAN sales . . ."), comms::HandlerId::is_handler,
             QStringLiteral("Collect EAN Sales"), QStringLiteral("EAN Sales"), true},
            [&] {
                job(ct, true, jobTypeNonZero, eanFile, {4, 8 + te, 24 + te}, {8 + te, 24 + te});
                bEanSales = true;
            });
}

void readDepartmentsTransactionsHours(SalesRun& run, bool callClerks) {
    comms::comms_t& ct = run.ct;
    if (!run.ok()) return;
    const int td = run.t(departmentFile);
    run.run({QStringLiteral("Searching for Department sales . . ."), comms::HandlerId::id_handler,
             QStringLiteral("Collect Dept Sales"), QStringLiteral("Dept Sales"), true},
            [&] {
                job(ct, true, jobTypeNonZero, departmentFile, {4, 8 + td}, {8 + td});
            });
    if (!run.ok()) return;
    const bool fromFile31 = isMcB120Or130(ct.regtype) || comms::isTerminalGroup(ct.regtype);
    // File 0x31 is the one readItems reads as EAN on the other models. The model test here and the
    // one in readItems must stay alike, or the transactions of these models would also be
    // collected as EAN sales.
    const int16_t transactionFile = fromFile31 ? 0x31 : 0x21;
    const int tt = run.t(transactionFile);
    run.run({QStringLiteral("Searching for Transaction sales . . ."), comms::HandlerId::iz_handler,
             QStringLiteral("Collect Transaction Sales")},
            [&] {
                if (isMcB120Or130(ct.regtype))
                    job(ct, true, jobTypeAll, transactionFile, {8 + tt}, {}, false);
                else
                    job(ct, true, jobTypeNonZero, transactionFile, {8 + tt}, {8 + tt});
            });
    if (!run.ok()) return;
    run.run({QStringLiteral("Searching for Hourly sales . . ."), comms::HandlerId::ih_handler,
             QStringLiteral("Collect Hourly Sales"), QStringLiteral("Hourly Sales"), true},
            [&] { job(ct, callClerks, jobTypeNonZero, hourlyFile, {8}, {8}); });
}

// The presets and then the sales of the clerks (or the cashiers) of preset file `presetFile`.
void readClerkKind(SalesRun& run, int16_t presetFile, bool cashiers) {
    comms::comms_t& ct = run.ct;
    const int16_t salesFile = int16_t(presetFile + 1);
    // The sales file is the preset file plus one. The test for 0 comes first because 0 + 1 = 1 is
    // the department file, which would otherwise be looked up as clerk sales.
    if (presetFile == 0 || !linkutil::GetFDSEntry(ct, salesFile) || !linkutil::GetFDSEntry(ct, presetFile))
        return;
    const QString who = cashiers ? QStringLiteral("Cashier") : QStringLiteral("Clerk");
    const bool smallModel = isMcB120Or130(ct.regtype);
    if (run.ok()) {
        Step presets{QStringLiteral("Retrieving ") + who + QStringLiteral(" Presets . . ."),
                     comms::HandlerId::clerkpreset_handler};
        // With no operation text this step writes no row even when it fails. Its result still
        // counts: the sales step below and the kinds after it are then left out.
        presets.countsTotals = false;
        run.run(presets, [&] {
            // clerkpreset_handler appends to the list and iw_handler finds a clerk by position in
            // it, so an entry left from an earlier kind would shift the numbers.
            resetClerkList();
            if (smallModel) {
                job(ct, false, jobTypeAll, presetFile);
                ct.job += "//9000/";
            } else {
                job(ct, true, jobTypeAll, presetFile);
            }
        });
    }
    if (run.ok()) {
        const int t = run.t(salesFile);
        run.run({QStringLiteral("Searching for ") + who + QStringLiteral(" sales . . ."),
                 comms::HandlerId::iw_handler, QStringLiteral("Collect ") + who + QStringLiteral(" Sales")},
                [&] {
                    if (smallModel)
                        job(ct, run.clearSales, jobTypeAll, salesFile, {8 + t}, {}, false);
                    else
                        job(ct, run.clearSales, jobTypeNonZero, salesFile, {8 + t}, {8 + t});
                    // iw_handler serves clerks and cashiers alike and takes the type of its lines
                    // from this global.
                    salesType = int16_t(cashiers ? salesCashier : salesClerk);
                });
    }
    resetClerkList();
}

void readCustomers(SalesRun& run) {
    comms::comms_t& ct = run.ct;
    const int16_t file = isKv360Or380(ct.regtype) ? kv380CustomerFile : customerFile;
    if (!run.ok() || !linkutil::GetFDSEntry(ct, file)) return;
    run.run({QStringLiteral("Searching for Customer sales . . ."), comms::HandlerId::cust_sales_handler,
             QStringLiteral("Collect Customer Sales")},
            [&] {
                job(ct, false, jobTypeAll, file);
                // foldCustomerTotal raises this index before using it, so -1 puts the first total
                // at place 0 of custSales. It has to be set back together with the totals
                // themselves.
                ct.staticInt2 = -1;
                resetCustSales();
            });
    if (!run.ok()) return;
    // Written only after the whole transfer, because records from several packets can add to one
    // total. A failed step returns above and leaves no customer lines.
    for (const custSale_t& total : custSales)
        linkutil::ioTextStream->writeLine(customerLineText(total, salesDate, ct.regno));
}

} // namespace

bool CallInSales(comms::comms_t& ct, const QString& sales_FileName, const QDateTime& dtSales, bool clearSales,
                 bool clearClerks, bool callClerks) {
    FS_FUNC_ARGS("CallInSales", sales_FileName);
    int16_t clerkFile = 0, cashierFile = 0;
    linkutil::setClerkFileDefinitions(ct.regtype, clerkFile, cashierFile);
    // Clerk totals that were not read must not be cleared, as they would be lost without having
    // reached the file.
    if (!callClerks) clearClerks = false;
    // Set before the first step, since each sales line takes its date from here and not from the
    // record.
    salesDate = dtSales.date();
    linkutil::ioFilePath = sales_FileName;
    linkutil::appendToOutput = false;
    // Nothing has been sent at this point, so a file that cannot be created leaves the register
    // untouched.
    if (!linkutil::createOutputFile()) return false;
    linkutil::ioTextStream->writeLine(salesFileHeader);

    SalesRun run(ct, clearSales);
    readItems(run);
    readDepartmentsTransactionsHours(run, callClerks);
    if (callClerks) {
        readClerkKind(run, clerkFile, false);
        readClerkKind(run, cashierFile, true);
    }
    readCustomers(run);

    // The file is whole on disk before the register is asked to clear what it holds.
    if (!linkutil::closeOutputFile()) {
        QString reason;
        comms::RefreshCommsResult(comms::RNFormat(ct.regno), QStringLiteral("Save Sales File"), false,
                                  reason);
        return false;
    }
    // Every kind ended Ok (a kind that failed, a record that could not be read included, ended the
    // reads): the register may be cleared of what was read.
    if (run.ok() && clearSales)
        run.setLastResult(ZedTheRegister(ct, clearClerks) ? LinkResult::done : LinkResult::failed);
    // Stricter than ok(): if the last step was refused with EOT, a run without clearing returns
    // false although its file is saved. On a Z read the result of the clearing has taken that
    // step's place.
    return run.lastResult() == LinkResult::done;
}

} // namespace sales
