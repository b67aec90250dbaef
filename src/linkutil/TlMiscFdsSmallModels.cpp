/*
 * Builds the file directory of a register model as rows of table fds, from layouts written out in
 * code and limits left in globals. Save130FdsData and Save107FdsData pass each file through a
 * local helper to Write130FDS or Write107FDS, which share writeRow. ct.rs must already be open on
 * the table for adding. Nothing here deletes rows, and the lookup accepts exactly one row per
 * register and file, so earlier rows of the register have to be gone first.
 */
#include "linkutil/TlMiscFdsSmallModels.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "linkutil/FileDefinitions.h"
#include "linkutil/TlMiscFds.h"
#include "platform/dao/Dao.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QDateTime>

namespace linkutil {

namespace {

// The number of fields stored for each file, even where its layout lists fewer sizes; a lookup
// then reads the remaining sizes as 0, which means the field is absent.
constexpr int16_t fieldsPerRow = 15;

int16_t writeRow(runstate::comms_t& ct, int16_t file, int16_t records, int16_t fields, int16_t label,
                 const runstate::dataSize_t& sizes) {
    platform::dao::Recordset& rs = ct.rs;
    rs.AddNew();
    // The lookup searches by the same RNFormat form of the register number; a row stored in
    // another form would not be found.
    rs.setValue(QStringLiteral("RegisterNumber"), base::RNFormat(ct.regno));
    rs.setValue(QStringLiteral("regtype"), ct.regtype);
    rs.setValue(QStringLiteral("FileNumber"), file);
    rs.setValue(QStringLiteral("numfields"), fields);
    rs.setValue(QStringLiteral("NumRecords"), records);
    rs.setValue(QStringLiteral("labelsize"), label);
    // Size columns count from 1 and the array from 0, so sizes[8] lands in F9Size. Columns past
    // the field count are written too.
    for (int i = 0; i < runstate::maxFdsFields; ++i)
        rs.setValue(fdsSizeColumn(i + 1), sizes.sizes[i]);
    rs.setValue(QStringLiteral("DateUpdated"), QDateTime::currentDateTime());
    // Only a refused save becomes a return value; an error from AddNew or setValue goes on to the
    // caller.
    try {
        rs.Update();
    } catch (const platform::dao::DaoError&) {
        // Drops the pending new row so that the next file can start its own AddNew.
        rs.CancelUpdate();
        runstate::lastLinkError = errDirectoryRowNotSaved;
        return 1;
    }
    if (runstate::stepOverallProgress && runstate::progressBar)
        runstate::Step_Progress(*runstate::progressBar);
    return 0;
}

} // namespace

runstate::dataSize_t SetDataSizes(std::initializer_list<int16_t> sizes) {
    FS_FUNC("SetDataSizes");
    runstate::dataSize_t d;
    int i = 0;
    for (const int16_t size : sizes) {
        // Sizes after the sixteenth are ignored without an error.
        if (i >= 16) break;
        d.sizes[i++] = size;
    }
    return d;
}

int16_t Write130FDS(runstate::comms_t& ct, int16_t file_Number, int16_t num_Records, int16_t num_Fields,
                    int16_t label_Size, const runstate::dataSize_t& data_Sizes) {
    FS_FUNC_ARGS("Write130FDS", QString::number(file_Number));
    // A file without records gets no row and still counts as a success, so it does not add to the
    // failures of Save130FdsData.
    if (num_Records == 0) return 0;
    return writeRow(ct, file_Number, num_Records, num_Fields, label_Size, data_Sizes);
}

int16_t Write107FDS(runstate::comms_t& ct, int16_t file_Number, int16_t num_Records, int16_t num_Fields,
                    int16_t label_Size, const runstate::dataSize_t& data_Sizes) {
    FS_FUNC_ARGS("Write107FDS", QString::number(file_Number));
    // Writes the row even for 0 records, unlike Write130FDS; Save107FdsData relies on this for
    // files such as 33, whose record count is given as 0.
    return writeRow(ct, file_Number, num_Records, num_Fields, label_Size, data_Sizes);
}

bool Save130FdsData(runstate::comms_t& ct) {
    FS_FUNC("Save130FdsData");
    const auto& limit = maxNumbers130;
    // The MC-B120 keeps its clerks and cashiers where the MC-B130 does.
    int16_t clerk = 0, cashier = 0;
    // Supplies the file numbers of clerks and cashiers; the files that go with them are stored at
    // the next number up. The call must come before the rows that use these numbers.
    setClerkFileDefinitions(130, clerk, cashier);
    int failures = 0;
    const auto row = [&](int16_t file, int16_t records, int16_t label, const runstate::dataSize_t& sizes) {
        failures += Write130FDS(ct, file, records, fieldsPerRow, label, sizes);
    };
    // Sizes go by position: here field 1 has size 6, field 3 has 3, field 4 has 16, fields 8 and 9
    // have 9, and the others 0.
    if (limit[0] != 0) row(1, limit[0], 1, SetDataSizes({6, 0, 3, 16, 0, 0, 0, 9, 9}));
    if (limit[1] != 0) row(17, limit[1], 3, SetDataSizes({7, 0, 6, 16, 0, 4, 0, 18, 18}));
    if (limit[2] != 0) row(145, limit[2], 2, SetDataSizes({95}));
    // A limit of 0 leaves out the whole group, not just its main file. Only the main file takes
    // the reported limit; the other three have a fixed 11 records.
    if (limit[3] != 0) {
        row(clerk, limit[3], 1, SetDataSizes({2, 0, 0, 12}));
        row(clerk + 1, 11, 2, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 8, 8}));
        row(67, 11, 2, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 8}));
        row(68, 11, 2, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 8}));
    }
    if (limit[4] != 0) {
        row(cashier, limit[4], 1, SetDataSizes({7, 1, 0, 12}));
        row(cashier + 1, 48, 2, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 8, 8}));
        row(83, 48, 2, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 8}));
        row(84, 48, 2, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 8}));
    }
    // From here on the rows do not depend on the reported limits.
    row(18, 15, 1, SetDataSizes({18}));
    row(19, 15, 1, SetDataSizes({18}));
    row(21, 10, 1, SetDataSizes({19, 0, 0, 12}));
    row(49, 83, 2, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 8, 8}));
    row(97, 48, 1, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 8}));
    row(113, 32, 3, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 8}));
    row(162, 160, 2, SetDataSizes({12}));
    // Called even after failures, since some rows may have been saved and the cached entry could
    // be out of date.
    fdsDirectoryChanged();
    return failures == 0;
}

bool Save107FdsData(runstate::comms_t& ct) {
    FS_FUNC("Save107FdsData");
    int16_t clerk = 0, noCashier = 0;
    setClerkFileDefinitions(107, clerk, noCashier);
    int failures = 0;
    const auto row = [&](int16_t file, int16_t records, int16_t label, const runstate::dataSize_t& sizes) {
        failures += Write107FDS(ct, file, records, fieldsPerRow, label, sizes);
    };
    // Both reported limits are used without a test for 0, so files 1 and 17 get a row whatever the
    // register reported.
    row(1, maxDepartments107, 1, SetDataSizes({5, 0, 3, 12, 0, 0, 0, 9, 9}));
    row(17, pluCapacity107, 2, SetDataSizes({2, 0, 3, 12, 0, 0, 0, 9}));
    row(33, 0, 2, SetDataSizes({2, 0, 0, 0, 0, 0, 0, 9, 9}));
    row(clerk, 0, 1, SetDataSizes({1, 2, 0, 12}));
    row(clerk + 1, 0, 2, SetDataSizes({2, 0, 0, 0, 0, 0, 0, 9, 9}));
    row(97, 24, 1, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 9}));
    row(113, 0, 3, SetDataSizes({0, 0, 0, 0, 0, 0, 0, 0, 9}));
    row(160, 0, 0, SetDataSizes({24}));
    row(164, 0, 2, SetDataSizes({12}));
    fdsDirectoryChanged();
    return failures == 0;
}

} // namespace linkutil
