/*
 * Checks how a file header from the register becomes a row of table fds and a record layout, and
 * how that row later shapes jobs, field masks and sizes. scan_fds parses a header into the comms
 * record and the table; the field readers then cut packets by that layout, while the job and size
 * functions look files up in the directory. Lookups go through the session's working database, so
 * the fixture sets both that global and the record's own handle. Each test starts with an empty
 * table in its own directory.
 */
#include "database/Session.h"
#include "link/FdsHeader.h"
#include "link/LinkFaults.h"
#include "link/ReadJobs.h"
#include "link/RecordAccess.h"
#include "link/ScanFds.h"
#include "linkutil/TlMiscFds.h"
#include "platform/dao/Dao.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {
// The run's connection to a database holding table fds as the schema declares it.
class FdsTable : public ::testing::Test {
protected:
    void SetUp() override {
        db = ws.CreateDatabase(dir.file("Palquin.mdb"));
        createFdsTable(db);
        ct.db = db;
        database::dbWorking = db; // directory lookups go through the session's working database
        ct.regno = QStringLiteral("000042");
        ct.regtype = 370;
        runstate::lastLinkError = 0;
    }
    // The global handle is emptied here so that it does not go on referring to the fixture's
    // database after the test.
    void TearDown() override { database::dbWorking = platform::dao::Database(); }
    // Takes the database as an argument so that a test can give a second one the same table. The
    // key over register and file allows one row per file, so a header that comes again has to
    // replace the old row.
    static void createFdsTable(platform::dao::Database& d) {
        QString ddl = "CREATE TABLE fds (RegisterNumber TEXT(255), FileNumber SMALLINT, RegType SMALLINT, "
                      "NumFields SMALLINT, NumRecords LONG, LabelSize SMALLINT";
        for (int k = 1; k <= 79; ++k)
            ddl += QStringLiteral(", F%1Size SMALLINT").arg(k);
        ddl += ", MaxBlockNo SMALLINT, DateUpdated TEXT, CONSTRAINT PrimaryKey PRIMARY KEY (RegisterNumber, "
               "FileNumber))";
        d.Execute(ddl);
    }
    // The directory row of register 000042 for one file.
    static void addEntry(platform::dao::Database& d, int file, int labelSize, int records,
                         const QList<int>& sizes) {
        // Columns, marks and values grow in step, which keeps each bound size under its own
        // column: sizes {3} fills F1Size with 3 and NumFields with 1. Columns not named here, such
        // as RegType, stay null.
        QString columns = "RegisterNumber, FileNumber, NumFields, NumRecords, LabelSize";
        QString marks = "?, ?, ?, ?, ?";
        platform::dao::Params values{QStringLiteral("000042"), file, int(sizes.size()), records, labelSize};
        for (int k = 1; k <= sizes.size(); ++k) {
            columns += QStringLiteral(", F%1Size").arg(k);
            marks += ", ?";
            values.append(sizes[k - 1]);
        }
        d.Execute(QStringLiteral("INSERT INTO fds (%1) VALUES (%2)").arg(columns, marks), values);
    }
    int rows() { return db.scalar("SELECT Count(*) FROM fds").toInt(); }
    // Looks the row up under the register number now in the comms record. A missing row gives a
    // null QVariant, which toInt turns into 0, so an expected 0 alone does not prove that the row
    // exists.
    QVariant column(const QString& name, int file) {
        platform::dao::Recordset rs = db.OpenRecordset(
            "SELECT * FROM fds WHERE RegisterNumber = ? AND FileNumber = ?", {ct.regno, file});
        return rs.eof() ? QVariant() : rs.value(name);
    }

    testsupport::WorkDir dir;
    platform::dao::Workspace ws;
    platform::dao::Database db;
    runstate::comms_t ct;
};

// Builds the socket form of a header: the prefix stays text and each number follows as one raw
// byte.
QByteArray socketHeader(std::initializer_list<int> bytes) {
    QByteArray h = "/HDR1/";
    for (int b : bytes)
        h += char(b);
    return h;
}
} // namespace

TEST_F(FdsTable, HexHeaderReplacesTheRegistersRow) {
    // An older row with five fields is put in first, so that a size left over from it would show
    // up in F5Size.
    db.Execute("INSERT INTO fds (RegisterNumber, FileNumber, NumFields, F5Size) VALUES ('000042', 17, 5, 9)");
    // File 11h, 258 records, block 1 of 2, label 7, fields of 7, 0 and 2 bytes.
    ASSERT_TRUE(scan_fds(ct, "/HDR1/1100010200000001020707"
                             "0002"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(column("NumRecords", 17).toInt(), 258);
    EXPECT_EQ(column("NumFields", 17).toInt(), 3);
    EXPECT_EQ(column("LabelSize", 17).toInt(), 7);
    EXPECT_EQ(column("RegType", 17).toInt(), 370);
    EXPECT_EQ(column("F1Size", 17).toInt(), 7);
    EXPECT_EQ(column("F2Size", 17).toInt(), 0);
    EXPECT_EQ(column("F3Size", 17).toInt(), 2);
    EXPECT_EQ(column("F5Size", 17).toInt(), 0); // nothing left from the old row
    EXPECT_FALSE(column("DateUpdated", 17).isNull());
    EXPECT_EQ(ct.scanFile, 17);
    // The block and last block numbers, 01 and 02, which stand at characters 21 and 23 of the
    // header text, counted from 1.
    EXPECT_EQ(ct.fdsByte21, 1);
    EXPECT_EQ(ct.fdsByte23, 2);
    // Label 7 plus fields 7, 0 and 2 make 16 bytes, which are 32 hex digits.
    EXPECT_EQ(ct.recordWidth, 32);
    EXPECT_EQ(ct.packedCount, 3);
}

TEST_F(FdsTable, SocketHeaderGivesTheSameRow) {
    ct.commsType = runstate::commsMws;
    // The row is stored under this address, and column() finds it because it searches by the same
    // regno.
    ct.regno = QStringLiteral("10.0.0.7");
    ASSERT_TRUE(scan_fds(ct, socketHeader({0x11, 0, 1, 2, 0, 0, 0, 1, 2, 7, 7, 0, 2})));
    EXPECT_EQ(column("NumRecords", 17).toInt(), 258);
    EXPECT_EQ(column("NumFields", 17).toInt(), 3);
    EXPECT_EQ(column("F3Size", 17).toInt(), 2);
}

TEST_F(FdsTable, RamAreasAndKeyboardFilesStoreNothing) {
    // File 00 with area 03 is reported as file -3. The last byte is the label size 4 with no
    // fields after it, so the record is 8 hex digits wide.
    ASSERT_TRUE(scan_fds(ct, "/HDR1/00030000000000000004"));
    EXPECT_EQ(ct.scanFile, -3);
    EXPECT_EQ(ct.recordWidth, 8);
    // File C3h has a complete header with label 2 and fields 3 and 1, yet on this transport it is
    // only parsed and adds no row.
    ct.commsType = runstate::commsFile;
    ASSERT_TRUE(scan_fds(ct, "/HDR1/C3000102000000010102"
                             "0301"));
    EXPECT_EQ(ct.scanFile, 0xC3);
    EXPECT_EQ(rows(), 0);
}

TEST_F(FdsTable, BadHeaderIsRefusedAndLeavesTheTable) {
    // A good header with two fields goes in first; its row must outlast both refusals below.
    ASSERT_TRUE(scan_fds(ct, "/HDR1/110001020000000102070700"));
    // The 160 extra digits are 80 more sizes, 81 fields in all, while the table has columns for
    // 79.
    EXPECT_FALSE(scan_fds(ct, "/HDR1/1100010200000001020707" + QByteArray(2 * 80, '1')));
    EXPECT_EQ(runstate::lastLinkError, errBadFileHeader);
    EXPECT_EQ(ct.recordWidth, 0); // no layout of the earlier header survives
    // The digits zz stand where the first field size belongs and are not hex.
    EXPECT_FALSE(scan_fds(ct, "/HDR1/11000102000000010207zz"));
    EXPECT_EQ(column("NumFields", 17).toInt(), 2);
}

TEST_F(FdsTable, FieldsOfARecordAfterItsHeader) {
    // Label 2, then field 1 of zero bytes and field 2 of three. In the packet the label 0007
    // starts at character 9, after eight digits of packet header.
    ASSERT_TRUE(scan_fds(ct, "/HDR1/110000030000000101020003"));
    const QByteArray packet = "00010100"
                              "0007"
                              "ABCDEF";
    EXPECT_EQ(nfld(ct, packet, 9, 2, 0, 0), "ABCDEF");
    // Field 1 has no width, so it starts where field 2 does: six characters from its start give
    // ABCDEF, but its own width gives nothing. Field numbers outside the layout, such as 80 and
    // -1, give an empty result too.
    EXPECT_EQ(fld(ct, packet, 9, 1, 0, 6), "ABCDEF");
    EXPECT_EQ(nfld(ct, packet, 9, 1, 0, 0), "");
    EXPECT_EQ(nfld(ct, packet, 9, 80, 0, 0), "");
    EXPECT_EQ(fld(ct, packet, 9, -1, 0, 4), "");
    EXPECT_EQ(bufferByte(ct, packet, 5, 1), 1);
    // The raw socket packet is read with the same position 9 and gives hex text back, so callers
    // can use one set of offsets for both forms.
    ct.commsType = runstate::commsMws;
    EXPECT_EQ(nfld(ct,
                   QByteArray::fromHex("00010001"
                                       "0007"
                                       "ABCDEF"),
                   9, 2, 0, 0),
              "ABCDEF");
}

TEST_F(FdsTable, ReadJobAndMaskFromTheEntryOfTheFileRead) {
    addEntry(db, 17, 2, 130, {1, 1, 1, 1, 1});
    comms_params_init(ct, true, 0, 17, true, true, 1, -1);
    // The label size of 2 gives keys of four digits, and the upper bound -1 becomes the largest of
    // them, FFFF.
    EXPECT_EQ(ct.job, "/21-00/11//0001-FFFF/");
    EXPECT_EQ(ct.currentFile, 17);
    // Fields 1 and 3 set 8 and 2 in the first digit, which is A; field 5 sets 8 in the second. The
    // 0 ends the list.
    add_field_list(ct, {1, 3, 5, 0});
    EXPECT_EQ(ct.job, "/21-00/11//0001-FFFF/A8/");

    // The cache holds another file of nine fields: the mask is not sized from it.
    addEntry(db, 1, 2, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_TRUE(linkutil::GetFDSEntry(ct, 1));
    // File 17 has five fields, so its full mask is two digits. Sized from the cached nine-field
    // entry it would be FFF.
    comms_params_init(ct, false, 0, 17, false, false, 1, -1);
    add_field_list(ct, {-1});
    EXPECT_EQ(ct.job, "/20-00/11/FF/");
    comms_params_init(ct, false, 0, 18, false, false, 1, -1);
    add_field_list(ct, {-1}); // a file the directory does not hold
    EXPECT_EQ(ct.job, "/20-00/12/");
    // File 164 has no row of its own here, yet it answers with label 2 and 130 records, the values
    // of file 17. File 208 has none either and answers with label 1.
    EXPECT_EQ(fds_label_size(ct, 164), 2);
    EXPECT_EQ(fds_file_size(ct, 164), 130);
    EXPECT_EQ(fds_label_size(ct, 208), 1);
}

TEST_F(FdsTable, DataSizesOfListedFields) {
    addEntry(db, 17, 2, 50, {10, 20, 30, 40, 50, 60, 70});
    // Sizes sit at the field number less one, so field 3 is in sizes[2]. The 0 ends the list,
    // which leaves field 7 unread, and fields not listed stay 0.
    const runstate::dataSize_t some = fds_data_sizes(ct, 17, {3, 5, 0, 7});
    EXPECT_EQ(some.sizes[2], 30);
    EXPECT_EQ(some.sizes[4], 50);
    EXPECT_EQ(some.sizes[6], 0);
    EXPECT_EQ(some.sizes[0], 0);
    const runstate::dataSize_t all = fds_data_sizes(ct, 17, {-1});
    EXPECT_EQ(all.sizes[6], 70);
    EXPECT_EQ(all.sizes[7], 0);
    EXPECT_EQ(fds_data_sizes(ct, 18, {-1}).sizes[0], 0); // not in the directory
}

// Another database opened with the same register number: its directory answers, not the entry
// cached from the one before.
TEST_F(FdsTable, TheDirectoryOfTheDatabaseInUseAnswers) {
    addEntry(db, 17, 2, 50, {3});
    // This lookup comes first so that an entry for file 17 is already held when the database
    // changes.
    EXPECT_EQ(fds_file_size(ct, 17), 50);
    platform::dao::Database other = ws.CreateDatabase(dir.file("Other.mdb"));
    createFdsTable(other);
    addEntry(other, 17, 4, 70, {5});
    // Only the session's working database is switched; ct.db still refers to the first one, so the
    // answers below show which handle counts.
    database::dbWorking = other;
    EXPECT_EQ(fds_file_size(ct, 17), 70);
    EXPECT_EQ(fds_label_size(ct, 17), 4);
    EXPECT_EQ(fds_data_sizes(ct, 17, {1}).sizes[0], 5);
}

TEST(CommsRecordJobs, HeaderFromTheSendState) {
    runstate::comms_t ct;
    // The field count comes from the directory entry and the sizes from the send state, so the
    // header takes sizes 7, 2 and 0 and stops there.
    ct.fds.numFields = 3;
    ct.send.headerFile = 0x11;
    ct.send.maxrecno = 2000;
    ct.send.hdrBlock = ct.send.hdrMaxBlock = 1;
    ct.send.labelsize = 7;
    ct.send.dsizes.sizes[0] = 7;
    ct.send.dsizes.sizes[1] = 2;
    ct.send.dsizes.sizes[3] = 9; // beyond the entry's fields: not in the header
    EXPECT_EQ(buildFDSHeader(ct), "/HDR1/110007D0000000010107070200");
    ct.commsType = runstate::commsMws;
    // Six bytes of prefix, ten of fixed values and one for each of the three fields.
    EXPECT_EQ(buildFDSHeader(ct).size(), 19);
    // A label size of 300 does not fit into one byte, and the refusal shows as an empty header.
    ct.send.labelsize = 300;
    EXPECT_EQ(buildFDSHeader(ct), "");
}
