/*
 * Plays the sales side of the register: it keeps counter records per file and block, judges each
 * arriving job, and answers reads and status polls from its own data. Two hooks carry the work.
 * The first decides on refusal and changes state, resetting counters for a report or counting a
 * poll; the second only reads that state to build the answer, so it relies on the first having run
 * for the same job. Sales files are mirrored in the register's directory as entries without
 * records, while the records themselves stay here.
 */
#include "SimSales.h"

#include "SimRetrieval.h"

#include <QRegularExpression>

#include <algorithm>

namespace sim {

SimReportJob parseReportJob(const QByteArray& job) {
    // The tail after the report number takes one of four forms: nothing, "//", a range as in
    // "/32-11/0120//0001-9999/", or a two-digit code as in "/32-11/0120////05/". Range and code
    // therefore cannot both be present.
    static const QRegularExpression form(
        QStringLiteral("^/32-(\\d)(\\d)/([0-9A-F]{4})/(?:/([0-9]+-[0-9]+)/|///([0-9]{2})/|//)?$"));
    SimReportJob r;
    // The text is kept before matching, so a malformed job can still be recognised in the list of
    // reports.
    r.text = job;
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(job));
    if (!m.hasMatch()) return r;
    r.valid = true;
    r.printDigit = m.captured(1).toInt();
    r.modeDigit = m.captured(2).toInt();
    r.report = m.captured(3).toLatin1();
    r.range = m.captured(4).toLatin1();
    r.discernment = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    return r;
}

namespace {
// A mask of exactly `digits` hex digits, or none (every field).
bool maskFits(const QByteArray& mask, int digits) {
    if (mask.isEmpty()) return true;
    if (mask.size() != digits) return false;
    for (int i = 0; i < mask.size(); ++i)
        if (readHex(mask, i, 1) < 0) return false;
    return true;
}
} // namespace

int SimSalesFile::recordBytes() const {
    int n = labelSize;
    for (int s : fieldSizes)
        n += s;
    return n;
}

int SimSalesFile::records() const {
    int n = 0;
    for (const Block& b : blocks)
        n += int(b.records.size());
    return n;
}

// Sizes are in bytes but records are hex text, hence the doubling: with a 2-byte label and fields
// of 3 and 4 bytes, field 2 starts at 4 + 6 = 10 and is 8 characters long.
QByteArray SimSalesFile::fieldOf(const QByteArray& record, int field) const {
    if (field < 1 || field > fieldSizes.size()) return {};
    int at = 2 * labelSize;
    for (int k = 1; k < field; ++k)
        at += 2 * fieldSizes[k - 1];
    return record.mid(at, 2 * fieldSizes[field - 1]);
}

QByteArray simBcd(int64_t value, int digits) {
    // Negating in unsigned arithmetic keeps the lowest int64_t value defined, which plain negation
    // would not.
    const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    // The sign letter takes one of the digits: -5 in 4 digits gives "005D". A value too large
    // loses its leading digits, so 12345 in 4 digits gives "345C".
    return QByteArray::number(magnitude).rightJustified(digits - 1, '0').right(digits - 1) +
           (value < 0 ? "D" : "C");
}

QByteArray simItemCounter(int64_t hundredths, int64_t quantity) {
    return simBcd(hundredths, 10) + simBcd(quantity, 8);
}

QByteArray simShortCounter(int64_t hundredths, int64_t quantity) {
    return simBcd(hundredths, 10) + simBcd(quantity, 6);
}

QByteArray simText(const QByteArray& text, int bytes) {
    return text.left(bytes).leftJustified(bytes, ' ').toHex().toUpper();
}

namespace {
// Looks only for the digits 1 to 9, so the sign letter does not matter: "000C" and "000D" are both
// zero, and so is an empty field.
bool isZeroCounter(const QByteArray& field) {
    for (const char c : field)
        if (c >= '1' && c <= '9') return false;
    return true;
}

QByteArray zeroed(QByteArray field) {
    // Only digits change, so the sign letter and the width survive: "012D" becomes "000D".
    for (char& c : field)
        if (c >= '1' && c <= '9') c = '0';
    return field;
}
} // namespace

// The hooks capture this object, so the register must outlive it; the destructor takes them off
// again so that no later job calls into a destroyed object.
SimSales::SimSales(SimRegister& r) : reg(r) {
    reg.onJob = [this](const QByteArray& job) { return takeJob(job); };
    reg.answerOverride = [this](const QByteArray& job) { return answerFor(job); };
}

SimSales::~SimSales() {
    reg.onJob = nullptr;
    reg.answerOverride = nullptr;
}

// Adding a number that already exists replaces the file and drops its records.
SimSalesFile& SimSales::addFile(int number, int labelSize, const QList<int>& fieldSizes) {
    SimSalesFile f;
    f.number = number;
    f.labelSize = labelSize;
    f.fieldSizes = fieldSizes;
    files.insert(number, f);
    SimFile entry;
    entry.number = number;
    entry.labelSize = labelSize;
    entry.fieldSizes = fieldSizes;
    reg.files.insert(number, entry);
    return files[number];
}

void SimSales::addRecord(int number, const QByteArray& label, const QMap<int, QByteArray>& fields,
                         int block) {
    // The file must have been added first; otherwise this lookup creates one with no label and no
    // fields.
    SimSalesFile& f = files[number];
    // Labels are aligned right and fields left: label "7" in 2 bytes becomes "0007", while a field
    // text "12" in 2 bytes becomes "1200". Both are cut to width, since every later offset depends
    // on records of full length.
    QByteArray record = label.rightJustified(2 * f.labelSize, '0').right(2 * f.labelSize);
    for (int k = 1; k <= f.fieldSizes.size(); ++k) {
        const int digits = 2 * f.fieldSizes[k - 1];
        record += fields.value(k).leftJustified(digits, '0').left(digits);
    }
    auto it = std::find_if(f.blocks.begin(), f.blocks.end(), [&](const auto& b) { return b.block == block; });
    if (it == f.blocks.end()) {
        f.blocks.append(SimSalesFile::Block{block, {}});
        it = f.blocks.end() - 1;
    }
    it->records.append(record);
    // The directory entry holds no records of its own, so its count has to be set here.
    reg.files[number].directoryRecords = f.records();
}

bool SimSales::totalsCleared() const {
    for (const QList<SimReset>& targets : resets)
        for (const SimReset& target : targets) {
            if (!files.contains(target.file)) continue;
            const SimSalesFile& f = files[target.file];
            // A target that covers the whole file counts as cleared only when no record is left in
            // any block.
            for (const SimSalesFile::Block& b : f.blocks)
                for (const QByteArray& record : b.records)
                    if (target.field < 0 || !isZeroCounter(f.fieldOf(record, target.field))) return false;
        }
    return true;
}

QMap<int, QList<QByteArray>> SimSales::snapshot() const {
    QMap<int, QList<QByteArray>> copy;
    for (const SimSalesFile& f : files)
        for (const SimSalesFile::Block& b : f.blocks)
            copy[f.number] += b.records;
    return copy;
}

SimJobVerdict SimSales::takeJob(const QByteArray& job) {
    if (onJobArrived) onJobArrived(job);
    const SimJobVerdict refused{true, httpRefusal};
    switch (SimRegister::classify(job)) {
    case SimJobKind::Report: {
        const SimReportJob report = parseReportJob(job);
        // Runs before the report is listed or applied, so the callback still sees the totals as
        // they were.
        if (reports.isEmpty() && onFirstReport) onFirstReport(report);
        reports.append(report);
        // Refusals return before applyReport, so a refused report resets nothing and leaves the
        // poll count alone. This test comes first, so such a job does not use up one of the
        // refuseReports.
        if (!report.valid || refusedReports.contains(report.report)) return refused;
        if (refuseReports > 0) {
            --refuseReports;
            return refused;
        }
        applyReport(report);
        pollsSinceReport = 0;
        lastDiscernment = report.discernment;
        return {};
    }
    case SimJobKind::OnlineStatus:
        if (refusePolls > 0) {
            --refusePolls;
            return refused;
        }
        // Counted before the answer is built: with pollsBeforeDone at 2, polls 1 and 2 answer "00"
        // and poll 3 answers "01". Refused polls do not count.
        ++pollsSinceReport;
        return {};
    case SimJobKind::Read: {
        const SimReadJob read = parseReadJob(job);
        if (refusedReads.contains(read.file)) return refused;
        if (!files.contains(read.file)) return {};
        // One mask digit covers four fields, rounded up: 5 fields need 2 digits.
        const int digits = (int(files[read.file].fieldSizes.size()) + 3) / 4;
        const bool masksFit = maskFits(read.mask, digits) && maskFits(read.secondMask, digits);
        return read.valid && masksFit ? SimJobVerdict{} : refused;
    }
    default:
        return {};
    }
}

std::optional<QList<QByteArray>> SimSales::answerFor(const QByteArray& job) const {
    const SimJobKind kind = SimRegister::classify(job);
    if (kind == SimJobKind::OnlineStatus) {
        const bool done = !neverDone && pollsSinceReport > pollsBeforeDone;
        return QList<QByteArray>{"0000" + hexByte(lastDiscernment) + (done ? "01" : "00")};
    }
    if (kind != SimJobKind::Read) return std::nullopt;
    const SimReadJob read = parseReadJob(job);
    if (!read.valid || !files.contains(read.file)) return std::nullopt;
    return salesReadAnswer(files[read.file], job);
}

QList<QByteArray> SimSales::salesReadAnswer(const SimSalesFile& f, const QByteArray& job) const {
    const SimReadJob read = parseReadJob(job);
    const bool onlyNonZero = read.jobType == 2 && !read.secondMask.isEmpty();
    SimFile whole;
    whole.number = f.number;
    whole.labelSize = f.labelSize;
    whole.fieldSizes = f.fieldSizes;
    // Two layouts are needed: maskedRecord walks the stored text with the true sizes, while the
    // header and packets must be built from the reduced ones.
    SimFile shape = whole; // the header: 0 for the fields the mask leaves out
    for (int k = 1; k <= f.fieldSizes.size(); ++k)
        if (!maskSelects(read.mask, k)) shape.fieldSizes[k - 1] = 0;
    // A record goes only when a field the second mask names is not zero.
    const auto worthSending = [&](const QByteArray& record) {
        for (int k = 1; k <= f.fieldSizes.size(); ++k)
            if (maskSelects(read.secondMask, k) && !isZeroCounter(f.fieldOf(record, k))) return true;
        return false;
    };

    QList<QByteArray> out;
    // A file without records still answers with one empty block, so the reader gets a header.
    const QList<SimSalesFile::Block> blocks =
        f.blocks.isEmpty() ? QList<SimSalesFile::Block>{{1, {}}} : f.blocks;
    for (const SimSalesFile::Block& b : blocks) {
        SimFile part = shape;
        part.block = b.block;
        part.lastBlock = int(blocks.size());
        for (const QByteArray& record : b.records)
            if (!onlyNonZero || worthSending(record))
                part.records.append(maskedRecord(whole, record, read.mask));
        out.append(reg.headerOf(part));
        out += reg.dataPacketsOf(part);
    }
    return out;
}

void SimSales::applyReport(const SimReportJob& report) {
    if (report.modeDigit != 1) return;
    const QList<SimReset> targets = resets.value(report.report);
    if (!targets.isEmpty()) resetDone.append(report);
    for (const SimReset& target : targets) {
        if (!files.contains(target.file)) continue;
        SimSalesFile& f = files[target.file];
        for (SimSalesFile::Block& b : f.blocks) {
            if (target.field < 0) {
                // The emptied block stays in the list, so a later read still sends a header for
                // it.
                b.records.clear();
                continue;
            }
            for (QByteArray& record : b.records) {
                const QByteArray field = f.fieldOf(record, target.field);
                int at = 2 * f.labelSize;
                for (int k = 1; k < target.field; ++k)
                    at += 2 * f.fieldSizes[k - 1];
                // The replacement is as long as the field, so the offsets of the fields behind it
                // hold.
                record.replace(at, field.size(), zeroed(field));
            }
        }
    }
}

} // namespace sim
