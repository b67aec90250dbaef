// The keyboard, SRV, condiment, menu, text, logo and TCP/IP sections end to end: the program's comms
// record over serial, HTTP and socket (the keys also over keyboard files) to the simulated register,
// the rows landing in a copy of the shipped working database.
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "link/LinkLog.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscLog.h"
#include "retrieve/FdsRetrieval.h"
#include "retrieve/KeyRetrieval.h"
#include "retrieve/MenuRetrieval.h"
#include "retrieve/TcpConfigRetrieval.h"
#include "retrieve/TextRetrieval.h"
#include "retrieve/TransferRows.h"
#include "retrieve_helpers.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "sim/SimKeysAndTexts.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace retrieve;

namespace {

// Indexed by the transport number itself when the test names are made, so the order has to follow
// the values of the runstate::comms constants. The last entry belongs to the keyboard files, which
// the parameterised suite leaves out.
const char* const transportNames[] = {"Serial", "Http", "Socket", "KeyboardFile"};

// Packets of 37 one-byte records: two-byte values and three-byte codes are cut across packets.
constexpr int oddPacketChars = 8 + 2 * 37;

QString me(RetrievalRig& rig) {
    return base::RNFormat(rig.ct().regno);
}

// Reads one value and limits it to this rig's register. The condition is added with AND, so the
// statement passed in must already have a WHERE clause and must not end in ORDER BY.
QVariant cell(RetrievalRig& rig, const QString& sql) {
    return rig.value(sql + " AND RegisterNumber = ?", {me(rig)});
}

// Two levels of every one of `keys` direct keys; key n's codes are given, the others inhibited (FF).
QList<QList<QByteArray>> someDirectKeys(int keys) {
    // Index n holds key n + 1, so out[0] is key 1 and out[4] is key 5. At least five keys must be
    // asked for, or the second assignment runs past the list.
    QList<QList<QByteArray>> out(keys, QList<QByteArray>{{}, {}});
    out[0] = {"000001", "000002"};
    out[4] = {"000012", "FE0003"};
    return out;
}

// A 14-digit PLU code width (file 11h of 7 key bytes), as the presets of the newer models have.
sim::SimFile& terminalFile(RetrievalRig& rig, int number, int label, const QList<int>& sizes) {
    // Returns a reference to the file inside the simulated register: the tests append records to
    // it afterwards and hand the same file to the encoders. `label` is the number of key bytes and
    // `sizes` the bytes of each field.
    return sim::addKeyedFile(rig.reg(), number, label, sizes);
}

const QByteArray gamingRecord = "0302123405061135"
                                "1F90"
                                "0000012500"
                                "0000000010"
                                "1E0A4312"
                                "00"
                                "14"
                                "7405";

// Drops whatever the file held and writes exactly these records in this order. The order matters
// to the callers: type 1 opens the configuration row, type 20 closes it, and the types between
// fill its columns.
void addTcpConfig(RetrievalRig& rig, const QList<std::pair<int, QByteArray>>& records) {
    sim::SimFile& f = rig.file(sim::tcpFile);
    f.records.clear();
    for (const auto& [type, data] : records)
        f.records << sim::encodeTcpRecord(type, data, f);
}

class ProgrammingOverEveryTransport : public ::testing::TestWithParam<int> {};

} // namespace

// The four tables here are runs of bytes without record keys, so key and job numbers come only
// from a value's place in the stream. The free keys are fetched before the direct keys because the
// IsPreset column is expected to reflect the positions.
TEST_P(ProgrammingOverEveryTransport, KeysAutoKeysAndSrvOfAnMcB370) {
    RetrievalRig rig(GetParam(), 370);
    // With 37 bytes to a packet the first one holds 18 whole positions and the first byte of the
    // nineteenth. A handler that did not carry the odd byte over would shift every value after it.
    rig.reg().packetChars = oddPacketChars;
    QList<int> positions(300, 0);
    positions[11] = 5;      // position 12 holds direct key 5: it is on the keyboard
    positions[299] = 1;     // position 300 is not a keyboard position
    positions[20] = 0x0105; // addresses 40 and 41
    sim::addByteFile(rig.reg(), 0xC3, sim::wordBytes(positions));
    // Two levels of 160 three-byte codes make 960 bytes. The first packet ends one byte into the
    // thirteenth code, so codes too have to be joined across packets.
    sim::addByteFile(rig.reg(), 0xD5, sim::levelMajorDirectKeys(someDirectKeys(160), 160, 3));
    sim::addByteFile(rig.reg(), 0xC1, sim::wordBytes({0x012C, 0, 0xFFFF, 7, 8, 0x0A0B}));
    // The auto keys come from a RAM area instead of a file. Lists shorter than 25 steps are
    // expected back with FFFF in the unused places, which the row holds as 65535.
    rig.reg().ramAreas[0xD4] = sim::autoKeyTableBytes({{0x020A}, {1, 2}, QList<int>(25, 0x1234)}, false);
    rig.readDirectory();

    ASSERT_TRUE(rig.section("Free Key Table", GetFreeKeyTable)) << rig.lastResultRow().toStdString();
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/C3/");
    EXPECT_EQ(rig.count("FreeKey", "RegisterNumber = ?", {me(rig)}), 300);
    EXPECT_EQ(cell(rig, "SELECT KeyValue FROM FreeKey WHERE KeyNumber = 21").toInt(), 261);
    EXPECT_EQ(cell(rig, "SELECT KeyValue FROM FreeKey WHERE KeyNumber = 12").toInt(), 5);

    ASSERT_TRUE(rig.section("Direct Key Table", GetDirectKeyTable)) << rig.lastResultRow().toStdString();
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/D5/");
    EXPECT_EQ(rig.count("DirectKey", "RegisterNumber = ?", {me(rig)}), 160);
    // Keys without codes are kept and read FFFFFF. CodeLevel3 stays NULL because the table has two
    // levels, which tells a level that does not exist from one that is inhibited.
    EXPECT_EQ(
        snapshot(rig,
                 "SELECT KeyNumber, CodeLevel1, CodeLevel2, CodeLevel3 FROM DirectKey WHERE KeyNumber IN "
                 "(1, 5, 160) ORDER BY KeyNumber"),
        (QList<QVariantList>{{1, "000001", "000002", QVariant()},
                             {5, "000012", "FE0003", QVariant()},
                             {160, "FFFFFF", "FFFFFF", QVariant()}}));
    // Position 12 marks key 5; position 300 holding 1 marks nothing.
    EXPECT_EQ(snapshot(rig, "SELECT KeyNumber FROM DirectKey WHERE IsPreset <> 0"),
              (QList<QVariantList>{{5}}));

    ASSERT_TRUE(rig.section("Auto Key Table", GetAutoKeys));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/D4/");
    EXPECT_EQ(
        snapshot(rig,
                 "SELECT KeyNumber, SKSN1, SKSN2, SKSN3, SKSN25, Layout1 FROM tblAutoKey ORDER BY KeyNumber"),
        (QList<QVariantList>{{1, 522, 65535, 65535, 65535, 0},
                             {2, 1, 2, 65535, 65535, 0},
                             {3, 0x1234, 0x1234, 0x1234, 0x1234, 0}}));

    ASSERT_TRUE(rig.section("Service Parameters", GetSRVparameters));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/C1/");
    // The first value is job 901 and the sixth 906. SRVvalue is text of four hexadecimal digits
    // with its leading zeros: 7 is stored as "0007".
    EXPECT_EQ(snapshot(rig, "SELECT SRVjob, SRVvalue, RegType FROM SRVparameter ORDER BY SRVjob"),
              (QList<QVariantList>{{901, "012C", 370},
                                   {902, "0000", 370},
                                   {903, "FFFF", 370},
                                   {904, "0007", 370},
                                   {905, "0008", 370},
                                   {906, "0A0B", 370}}));
    EXPECT_EQ(rig.count("SRVparameter", "DateUpdated IS NULL"), 0);
}

// The small model lays the same tables out differently: its positions have the low byte first, and
// each direct key keeps its three levels together in nine bytes.
TEST_P(ProgrammingOverEveryTransport, KeysOfAnMcB130) {
    RetrievalRig rig(GetParam(), 130);
    rig.reg().packetChars = oddPacketChars;
    sim::addByteFile(rig.reg(), 0xC3, sim::wordBytes({0x0105, 2}, true));
    sim::addByteFile(rig.reg(), 0xD5, sim::nineByteDirectKeys({{"000001", "000002", "000003"}, {"FE0001"}}));
    sim::addByteFile(rig.reg(), 0xC1, sim::wordBytes({0x012C}));
    rig.reg().ramAreas[0xD4] = sim::autoKeyTableBytes({{0x020A}}, true);
    rig.readDirectory();
    // Over the socket the small models' directory read stops before their capacity files.
    if (rig.count("fds", "FileNumber = 17") == 0)
        rig.db().Execute(
            "INSERT INTO fds (RegisterNumber, FileNumber, NumFields, LabelSize) VALUES (?, 17, 9, 3)",
            {me(rig)});

    ASSERT_TRUE(rig.section("Free Key Table", GetFreeKeyTable));
    EXPECT_EQ(snapshot(rig, "SELECT KeyNumber, KeyValue FROM FreeKey ORDER BY KeyNumber"),
              (QList<QVariantList>{{1, 261}, {2, 2}}));
    // The fds row for file 17, which is 11h, has to be there before the direct keys are read: its
    // LabelSize of 3 bytes matches the six-digit codes of this model.
    ASSERT_TRUE(rig.section("Direct Key Table", GetDirectKeyTable))
        << rig.lastResultRow().toStdString() << " " << runstate::lastLinkError;
    // Key 2 was given one code, so its second and third levels read FFFFFF. Levels 4 and 10 lie
    // outside the nine bytes and are filled with FF0000, where the MC-B370 leaves level 3 NULL.
    EXPECT_EQ(snapshot(rig,
                       "SELECT KeyNumber, CodeLevel1, CodeLevel2, CodeLevel3, CodeLevel4, CodeLevel10 FROM "
                       "DirectKey ORDER BY KeyNumber"),
              (QList<QVariantList>{{1, "000001", "000002", "000003", "FF0000", "FF0000"},
                                   {2, "FE0001", "FFFFFF", "FFFFFF", "FF0000", "FF0000"}}));
    ASSERT_TRUE(rig.section("Auto Key Table", GetAutoKeys));
    EXPECT_EQ(cell(rig, "SELECT SKSN1 FROM tblAutoKey WHERE KeyNumber = 1").toInt(), 522);
    ASSERT_TRUE(rig.section("Service Parameters", GetSRVparameters)); // high byte first on every model
    EXPECT_EQ(cell(rig, "SELECT SRVvalue FROM SRVparameter WHERE SRVjob = 901").toString(), "012C");
}

// Here the tables are keyed files: each record brings its own number, so a row exists only for a
// record the register sends. Codes are seven bytes, 14 digits, and shorter ones are filled with
// zeros on the left.
TEST_P(ProgrammingOverEveryTransport, ProgrammingOfAnMcB890) {
    RetrievalRig rig(GetParam(), 890);
    // Seventy bytes are ten codes of seven bytes, which is why the row runs to CodeLevel10.
    sim::SimFile& direct = terminalFile(rig, 0xB3, 1, {70});
    direct.records << sim::encodeDirectKey(3, {"00000000000012", "FE000000000004"}, direct);
    // Seventy-five bytes serve 25 steps: two bytes for each step number and one for each layout.
    sim::SimFile& autoKeys = terminalFile(rig, 0xB5, 2, {75});
    QList<int> layouts(25, 0);
    layouts[24] = 9;
    autoKeys.records << sim::encodeAutoKey(12, {0x0101, 0xFFFF}, layouts, autoKeys);
    sim::SimFile& condiments = terminalFile(rig, 0x14, 1, {71, 1, 1, 16});
    condiments.records << sim::encodeCondimentTable(5, {"12345"}, 7, "SAUCES", condiments, 14);
    sim::SimFile& menus = terminalFile(rig, 0xAB, 2, {70, 1, 1, 16});
    menus.records << sim::encodePluMenu(2, {"FC123456780003", "501234567890"}, "STARTERS", menus, 14);
    // Record 0 is there to be left out: the job asks for 0001-FFFF, and no row with number 0 may
    // appear.
    sim::SimFile& texts = terminalFile(rig, 0xA2, 2, {20});
    texts.records << sim::encodeFuncText(0, "NOT ASKED", texts) << sim::encodeFuncText(1, "CASH", texts)
                  << sim::encodeFuncText(0x12, "VISA^", texts);
    // A record is hexadecimal text: the two-byte number takes four digits and "VISA" eight, so
    // digit 12, counted from 0, begins the fifth character. The row is expected to show the FF put
    // there as "^".
    texts.records[2].replace(2 * 2 + 8, 2, "FF"); // the double-width marker in place of "^"
    sim::SimFile& logo = terminalFile(rig, 0xA1, 1, {32});
    logo.records << sim::encodeLogoLine(3, "  THE CORNER SHOP", logo);
    // Type 3 carries the gateway as the four bytes C0 A8 00 01, which the row shows in dotted
    // decimal. Type 4 is the telephone number. No record of type 5 is sent, so ISPUserName has to
    // be NULL.
    addTcpConfig(rig, {{1, {}},
                       {2, gamingRecord},
                       {3, QByteArray(16, '0') + "C0A800010A000002031E0501000000960004"},
                       {4, sim::tcpText("0123456789")},
                       {20, {}}});
    rig.readDirectory();

    ASSERT_TRUE(rig.section("Direct Key Table", GetDirectKeyTable));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/B3/");
    EXPECT_EQ(
        snapshot(rig, "SELECT KeyNumber, CodeLevel1, CodeLevel2, CodeLevel3, CodeLevel10 FROM DirectKey"),
        (QList<QVariantList>{{3, "00000000000012", "FE000000000004", "00000000000000", "00000000000000"}}));

    ASSERT_TRUE(rig.section("Auto Key Table", GetAutoKeys));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/B5/");
    EXPECT_EQ(snapshot(rig, "SELECT KeyNumber, SKSN1, SKSN2, SKSN25, Layout1, Layout25 FROM tblAutoKey"),
              (QList<QVariantList>{{12, 0x0101, 65535, 65535, 0, 9}}));

    ASSERT_TRUE(rig.section("Condiment Tables", GetCondimentFile));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/14///9/");
    // One record becomes ten rows, one for each code in it. The link and the description belong to
    // the whole table and are stored with sequence 1; rows 2 and 10 hold NULL there, and their
    // unused codes are stored as zeros.
    EXPECT_EQ(
        snapshot(rig,
                 "SELECT CondoTable, CondoPluSeq, CondoLink, CondoDesc, CondoPluNum FROM CondimentTables "
                 "WHERE CondoPluSeq IN (1, 2, 10) ORDER BY CondoPluSeq"),
        (QList<QVariantList>{{5, 1, 7, "SAUCES", "00000000012345"},
                             {5, 2, QVariant(), QVariant(), "00000000000000"},
                             {5, 10, QVariant(), QVariant(), "00000000000000"}}));
    EXPECT_EQ(rig.count("CondimentTables"), 10);

    ASSERT_TRUE(rig.section("PLU Menu Presets", GetPluMenuFile));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/AB///9/");
    // FC123456780003 is stored as FC000000000003: of this code only the FC prefix and the last
    // digits are kept. The 12-digit product code gets two leading zeros.
    EXPECT_EQ(
        snapshot(rig,
                 "SELECT MenuNumber, MenuPluSeq, MenuDesc, MenuPluNum FROM PluMenuPreset WHERE MenuPluSeq "
                 "<= 3 ORDER BY MenuPluSeq"),
        (QList<QVariantList>{{2, 1, "STARTERS", "FC000000000003"},
                             {2, 2, QVariant(), "00501234567890"},
                             {2, 3, QVariant(), "00000000000000"}}));
    EXPECT_EQ(rig.count("PluMenuPreset"), 10);

    ASSERT_TRUE(rig.section("Function Text", GetFuncText));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/A2//0001-FFFF/");
    // Number 12h is stored as 18, and the text goes into both columns alike. The unused part of
    // the 20-byte field is not stored.
    EXPECT_EQ(snapshot(rig, "SELECT FuncNo, FuncText, FuncTextOrg FROM FuncText ORDER BY FuncNo"),
              (QList<QVariantList>{{1, "CASH", "CASH"}, {18, "VISA^", "VISA^"}}));

    ASSERT_TRUE(rig.section("Receipt Logo", GetLogo));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/A1//01-FF/");
    EXPECT_EQ(snapshot(rig, "SELECT LogoLine, LogoText FROM tblLogoText"),
              (QList<QVariantList>{{3, "  THE CORNER SHOP"}}));

    ASSERT_TRUE(rig.section("TCP/IP Configuration Data", GetTcpConfig));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/0F/");
    EXPECT_EQ(
        snapshot(rig,
                 "SELECT GamingSystemID, GamingMemberPriceLevel, GamingVoidsRedeem, GamingPreCheckPoints, "
                 "GamingCardDigitsToDisplay, GatewayAddress, modemtimeout, ISPPhoneNumber, "
                 "ISPUserName FROM tblTcpConfig WHERE RegisterNumber = ?",
                 {me(rig)}),
        (QList<QVariantList>{{0x1234, 5, -1, 0, 4, "192.168.0.1", 30, "0123456789", QVariant()}}));
    EXPECT_EQ(rig.count("tblTcpConfig", "DateUpdated IS NOT NULL"), 1);
}

// These texts have no numbers and no lengths: the stream is cut every 8 characters for function
// texts and every 24 for logo lines, and the count of cuts gives the number. Blanks at the end of
// a text are kept, unlike in the keyed records of the MC-B890.
TEST_P(ProgrammingOverEveryTransport, CharacterStreamsOfAnMcB244) {
    RetrievalRig rig(GetParam(), 244);
    rig.reg().packetChars = oddPacketChars;
    QByteArray texts = sim::textStream({"TOTAL", "CASH", "CHEQUE"}, 8);
    // Index 9 is the second character of the second text, the A of "CASH". A decoder that took 00
    // for an end would store "C" alone.
    texts[9] = '\0'; // every byte is a character, 00 included
    texts += "CUT";  // a text that ends early stores nothing
    sim::addByteFile(rig.reg(), 0xD6, texts);
    sim::addByteFile(rig.reg(), 0xD2, sim::textStream({"THE CORNER SHOP", "", "THANK YOU"}, 24));
    rig.readDirectory();

    ASSERT_TRUE(rig.section("Function Text", GetFuncText));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/D6/");
    EXPECT_EQ(
        snapshot(rig, "SELECT FuncNo, FuncText, FuncTextOrg FROM FuncText ORDER BY FuncNo"),
        (QList<QVariantList>{{1, "TOTAL   ", "TOTAL   "},
                             {2, QString("C") + QChar(0) + "SH    ", QString("C") + QChar(0) + "SH    "},
                             {3, "CHEQUE  ", "CHEQUE  "}}));
    ASSERT_TRUE(rig.section("Receipt Logo", GetLogo));
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/D2/");
    EXPECT_EQ(snapshot(rig, "SELECT LogoLine, LogoText FROM tblLogoText ORDER BY LogoLine"),
              (QList<QVariantList>{{1, QString("THE CORNER SHOP").leftJustified(24)},
                                   {2, QString(24, u' ')},
                                   {3, QString("THANK YOU").leftJustified(24)}}));
}

INSTANTIATE_TEST_SUITE_P(Transports, ProgrammingOverEveryTransport,
                         ::testing::Values(runstate::commsSerial, runstate::commsWeb, runstate::commsMws),
                         [](const auto& info) { return std::string(transportNames[info.param]); });

// Reads the tables from files written beforehand instead of asking the register. No directory is
// read, so the fds row for file 17 is inserted by hand; its LabelSize of 7 gives 14-digit codes.
TEST(KeyRetrieval, KeysFromTheKeyboardFiles) {
    RetrievalRig rig(runstate::commsFile, 890);
    rig.db().Execute(
        "INSERT INTO fds (RegisterNumber, FileNumber, NumFields, LabelSize) VALUES (?, 17, 12, 7)",
        {me(rig)});
    QList<int> positions(20, 0);
    positions[3] = 3;
    sim::addByteFile(rig.reg(), 0xC3, sim::wordBytes(positions));
    sim::SimFile& direct = terminalFile(rig, 0xB3, 1, {70});
    direct.records << sim::encodeDirectKey(3, {"00000000000012"}, direct);
    // The files are written from what the register holds at this moment, so its tables and records
    // have to be complete by now.
    ASSERT_TRUE(rig.link.keyboard->writeFileFor(0xC3));
    ASSERT_TRUE(rig.link.keyboard->writeFileFor(0xB3));

    ASSERT_TRUE(rig.section("Free Key Table", GetFreeKeyTable));
    EXPECT_EQ(rig.count("FreeKey"), 20);
    ASSERT_TRUE(rig.section("Direct Key Table", GetDirectKeyTable));
    EXPECT_EQ(snapshot(rig, "SELECT KeyNumber, CodeLevel1, IsPreset FROM DirectKey"),
              (QList<QVariantList>{{3, "00000000000012", -1}}));
    // Auto keys and SRV parameters have no keyboard file: the section fails and keeps the rows.
    rig.db().Execute("INSERT INTO SRVparameter (RegisterNumber, SRVjob, SRVvalue) VALUES (?, 901, '0001')",
                     {me(rig)});
    EXPECT_FALSE(rig.section("Auto Key Table", GetAutoKeys));
    EXPECT_FALSE(rig.section("Service Parameters", GetSRVparameters));
    EXPECT_EQ(rig.count("SRVparameter"), 1);
}

// Each case has to end before anything reaches the register or the table. Error 30 answers a model
// that lacks the section, 26 a directory without a file or code width the section needs; the
// TCP/IP file is the exception, as its absence gives 30.
TEST(ProgrammingRetrieval, RefusedModelsAndMissingEntriesSendAndDeleteNothing) {
    struct Case {
        int regtype;
        bool (*procedure)(runstate::comms_t&);
        const char* table;
        int32_t error;
        QList<int> withoutFiles; // left out of the register's directory
        int pluKeySize = 7;
    };
    const QList<Case> cases = {
        {5899, GetDirectKeyTable, "DirectKey", 30, {}},
        {5801, GetDirectKeyTable, "DirectKey", 30, {}},
        {890, GetDirectKeyTable, "DirectKey", 26, {0x11}},
        {890, GetDirectKeyTable, "DirectKey", 26, {}, 0}, // no PLU code width for field records
        {370, GetCondimentFile, "CondimentTables", 30, {}},
        {5899, GetCondimentFile, "CondimentTables", 30, {}},
        {890, GetCondimentFile, "CondimentTables", 26, {0x14}},
        {890, GetCondimentFile, "CondimentTables", 26, {0x11}},
        {890, GetCondimentFile, "CondimentTables", 26, {}, 0},
        {870, GetPluMenuFile, "PluMenuPreset", 30, {}},
        {892, GetPluMenuFile, "PluMenuPreset", 30, {}}, // menus without a record layout
        {890, GetPluMenuFile, "PluMenuPreset", 26, {0xAB}},
        {361, GetFuncText, "FuncText", 30, {}},
        {890, GetFuncText, "FuncText", 26, {0xA2}},
        {370, GetFuncText, "FuncText", 26, {0xA4}},
        {361, GetLogo, "tblLogoText", 30, {}},
        {892, GetLogo, "tblLogoText", 30, {}},
        {890, GetTcpConfig, "tblTcpConfig", 30, {0x0F}},
    };
    const QMap<QString, QString> keyColumns{
        {"DirectKey", "KeyNumber"}, {"FuncText", "FuncNo"}, {"tblLogoText", "LogoLine"}};
    for (const Case& c : cases) {
        RetrievalRig rig(runstate::commsWeb, c.regtype);
        // Gives every model these files, so a refusal comes from the model or from what the case
        // takes away, not from a simulated register that happens to be bare.
        for (int file : {0x14, 0xAB, 0xA2, 0xA4, 0x0F})
            sim::addKeyedFile(rig.reg(), file, 2, {20});
        if (rig.reg().files.contains(0x11))
            rig.file(0x11).labelSize = c.pluKeySize;
        else
            sim::addKeyedFile(rig.reg(), 0x11, c.pluKeySize, {10});
        for (int file : c.withoutFiles)
            rig.reg().files.remove(file);
        rig.readDirectory();
        const QString key = keyColumns.value(c.table);
        rig.db().Execute(
            QStringLiteral("INSERT INTO %1 (RegisterNumber%2) VALUES (?%3)")
                .arg(c.table, key.isEmpty() ? QString() : ", " + key, key.isEmpty() ? "" : ", 1"),
            {me(rig)});
        // Taken after the directory read, so that only a job sent by the section itself would
        // change the number.
        const qsizetype jobs = rig.reg().jobs.size();
        EXPECT_FALSE(rig.section("Section", c.procedure)) << c.regtype << " " << c.table;
        EXPECT_EQ(runstate::lastLinkError, c.error) << c.regtype << " " << c.table;
        EXPECT_TRUE(rig.lastResultRow().endsWith("Not Supported (No FDS)"))
            << rig.lastResultRow().toStdString();
        EXPECT_EQ(rig.reg().jobs.size(), jobs) << c.regtype << " " << c.table;
        EXPECT_EQ(rig.count(c.table), 1) << c.regtype << " " << c.table;
    }
}

// Fixes the exact request for each model. The same procedure asks for different files: function
// texts come from A2, A4 or D6, auto keys from B5 or the RAM area D4, and the range in the job
// differs even between models that share a file.
TEST(ProgrammingRetrieval, GoldenJobTexts) {
    struct Case {
        int regtype;
        bool (*procedure)(runstate::comms_t&);
        QByteArray job;
    };
    const QList<Case> cases = {
        {130, GetFuncText, "/20-00/A2///8000/"},
        {370, GetFuncText, "/20-00/A4//0001-FFFF/"},
        {107, GetFuncText, "/20-00/A4/"},
        {260, GetFuncText, "/20-00/D6/"},
        {5800, GetFuncText, "/20-00/A2//0001-FFFF/"},
        {370, GetAutoKeys, "/20-00/D4/"},
        {5800, GetAutoKeys, "/20-00/B5/"},
        {107, GetAutoKeys, "/20-00/D4/"},
        {872, GetAutoKeys, "/20-00/B5/"},
        {5800, GetFreeKeyTable, "/20-00/C3/"},
        {380, GetDirectKeyTable, "/20-00/B3/"},
        {350, GetDirectKeyTable, "/20-00/D5/"},
        {160, GetLogo, "/20-00/D2/"},
        {5899, GetLogo, "/20-00/A1//01-FF/"},
        {5800, GetSRVparameters, "/20-00/C1/"},
        {870, GetCondimentFile, "/20-00/14///9/"},
    };
    for (const Case& c : cases) {
        RetrievalRig rig(runstate::commsWeb, c.regtype);
        for (const auto& [file, label] :
             QList<std::pair<int, int>>{{0xA2, 2}, {0xA4, 2}, {0xA1, 1}, {0x14, 1}})
            sim::addKeyedFile(rig.reg(), file, label, {20, 0, 0, 16});
        if (!rig.reg().files.contains(0x11)) sim::addKeyedFile(rig.reg(), 0x11, 7, {10});
        rig.readDirectory();
        EXPECT_TRUE(rig.section("Section", c.procedure)) << c.regtype << " " << c.job.constData();
        EXPECT_EQ(rig.reg().jobs.last(), c.job) << c.regtype;
    }
}

// Runs each section twice: once in full, then with the line cut partway. The second run must leave
// the table exactly as the first made it, so the old rows may only go once the whole transfer has
// arrived.
TEST(ProgrammingRetrieval, FailedSectionsLeaveThePreviousRows) {
    RetrievalRig rig(runstate::commsMws, 890);
    rig.reg().packetChars = oddPacketChars;
    QList<int> positions(200, 0);
    sim::addByteFile(rig.reg(), 0xC3, sim::wordBytes(positions));
    sim::SimFile& direct = terminalFile(rig, 0xB3, 1, {70});
    sim::SimFile& autoKeys = terminalFile(rig, 0xB5, 2, {75});
    sim::SimFile& condiments = terminalFile(rig, 0x14, 1, {71, 1, 1, 16});
    sim::SimFile& menus = terminalFile(rig, 0xAB, 2, {70, 1, 1, 16});
    sim::SimFile& texts = terminalFile(rig, 0xA2, 2, {20});
    sim::SimFile& logo = terminalFile(rig, 0xA1, 1, {32});
    // Each file needs more data than the two packets let through below; otherwise the section
    // would finish before the line is cut.
    for (int n = 1; n <= 6; ++n) {
        direct.records << sim::encodeDirectKey(n, {"00000000000012"}, direct);
        autoKeys.records << sim::encodeAutoKey(n, {n}, {}, autoKeys);
        condiments.records << sim::encodeCondimentTable(n, {"1"}, 0, "C", condiments, 14);
        menus.records << sim::encodePluMenu(n, {"1"}, "M", menus, 14);
        texts.records << sim::encodeFuncText(n, "T", texts);
        logo.records << sim::encodeLogoLine(n, "L", logo);
    }
    sim::addByteFile(rig.reg(), 0xC1, sim::wordBytes(QList<int>(60, 1)));
    addTcpConfig(rig, {{1, {}},
                       {2, gamingRecord},
                       {4, sim::tcpText("1")},
                       {5, sim::tcpText("2")},
                       {6, sim::tcpText("3")},
                       {7, sim::tcpText("4")},
                       {20, {}}});
    rig.readDirectory();

    const QList<std::pair<bool (*)(runstate::comms_t&), QString>> sections = {
        {GetFreeKeyTable, "FreeKey"},
        {GetDirectKeyTable, "DirectKey"},
        {GetAutoKeys, "tblAutoKey"},
        {GetSRVparameters, "SRVparameter"},
        {GetCondimentFile, "CondimentTables"},
        {GetPluMenuFile, "PluMenuPreset"},
        {GetFuncText, "FuncText"},
        {GetLogo, "tblLogoText"},
        {GetTcpConfig, "tblTcpConfig"},
    };
    for (const auto& [procedure, table] : sections) {
        ASSERT_TRUE(rig.section("Section", procedure)) << table.toStdString();
        const QString sql = "SELECT * FROM " + table + " ORDER BY 1, 2, 3, 4";
        const QList<QVariantList> before = snapshot(rig, sql);
        ASSERT_FALSE(before.isEmpty()) << table.toStdString();
        dropLineAfter(rig, 3); // the header and two data packets
        EXPECT_FALSE(rig.section("Section", procedure)) << table.toStdString();
        dropLineAfter(rig, -1);
        EXPECT_EQ(snapshot(rig, sql), before) << table.toStdString();
    }

    // A text or line number sent twice: the row is refused and the transfer stops.
    for (int file : {0xA2, 0xA1})
        rig.file(file).records << rig.file(file).records.first();
    // Unlike with a broken line, here the database refuses the second row with the same number.
    // The rows already taken in during this transfer must go as well, leaving those of the last
    // complete one.
    for (const auto& [procedure, table] : QList<std::pair<bool (*)(runstate::comms_t&), QString>>{
             {GetFuncText, "FuncText"}, {GetLogo, "tblLogoText"}}) {
        const QList<QVariantList> before = snapshot(rig, "SELECT * FROM " + table);
        EXPECT_FALSE(rig.section("Section", procedure));
        EXPECT_TRUE(rig.lastResultRow().endsWith("Database Update Failed"))
            << rig.lastResultRow().toStdString();
        EXPECT_EQ(snapshot(rig, "SELECT * FROM " + table), before);
    }
}

// The records are gathered into one row, which replaces the stored one only if a start (type 1)
// and after it an end (type 20) arrive.
TEST(TcpConfigRetrieval, TheRowNeedsItsStartAndItsEnd) {
    struct Case {
        const char* name;
        QList<std::pair<int, QByteArray>> records;
        bool ok;
        QVariant userName, phone, systemId;
    };
    const QByteArray user = sim::tcpText("USER"), other = sim::tcpText("OTHER"),
                     phone = sim::tcpText("5551234");
    // What lies outside start and end is ignored, and a second start throws away what was
    // gathered: with 1, 5, 1, 4, 20 the user name is lost and the telephone number kept. Types 10,
    // 15 and 19 are passed over without failing. Without a start or an end the old row stays.
    const QList<Case> cases = {
        {"start, telephone number, end",
         {{1, {}}, {4, phone}, {20, {}}},
         true,
         QVariant(),
         "5551234",
         QVariant()},
        {"records before the start",
         {{5, user}, {1, {}}, {20, {}}},
         true,
         QVariant(),
         QVariant(),
         QVariant()},
        {"a second start",
         {{1, {}}, {5, user}, {1, {}}, {4, phone}, {20, {}}},
         true,
         QVariant(),
         "5551234",
         QVariant()},
        {"records after the end", {{1, {}}, {20, {}}, {5, other}}, true, QVariant(), QVariant(), QVariant()},
        {"unknown types",
         {{1, {}}, {10, user}, {15, user}, {19, user}, {20, {}}},
         true,
         QVariant(),
         QVariant(),
         QVariant()},
        {"no end", {{1, {}}, {5, user}}, false, "OLD", QVariant(), QVariant()},
        {"no start", {{5, user}, {20, {}}}, false, "OLD", QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        RetrievalRig rig(runstate::commsSerial, 890);
        // A record is 41 bytes, 82 digits, so eight fit into a packet and the longest case has
        // five. Records after the end are thus in the packet that holds the end.
        rig.reg().packetChars = 8 + 82 * 8; // every record in one packet
        addTcpConfig(rig, c.records);
        rig.readDirectory();
        // A user name no case sends. When the section succeeds it must be gone, even where the new
        // value is NULL, because the row is replaced and not merged.
        rig.db().Execute("INSERT INTO tblTcpConfig (RegisterNumber, ISPUserName) VALUES (?, 'OLD')",
                         {me(rig)});
        EXPECT_EQ(rig.section("TCP/IP Configuration Data", GetTcpConfig), c.ok) << c.name;
        EXPECT_EQ(snapshot(rig, "SELECT ISPUserName, ISPPhoneNumber, GamingSystemID FROM tblTcpConfig"),
                  (QList<QVariantList>{{c.userName, c.phone, c.systemId}}))
            << c.name;
    }
    // One record a packet: a data packet after the one that held the end record fails the read.
    RetrievalRig rig(runstate::commsSerial, 890);
    rig.reg().packetChars = 8 + 2 * 41;
    addTcpConfig(rig, {{1, {}}, {20, {}}, {5, user}});
    rig.readDirectory();
    EXPECT_FALSE(rig.section("TCP/IP Configuration Data", GetTcpConfig));
    EXPECT_EQ(rig.count("tblTcpConfig"), 0);
}

// Switches on the debug trace, sends a password and looks for it in every log line. The password
// must reach the database all the same, so it is withheld from the log only.
TEST(TcpConfigRetrieval, TheTraceKeepsNoPassword) {
    QStringList lines;
    base::bDebugMode = true;
    database::logComms = true;
    setOptionLines("debuggingmode = yes\r\n");
    {
        RetrievalRig rig(runstate::commsSerial, 890);
        addTcpConfig(rig, {{1, {}}, {6, sim::tcpText("S3CRET")}, {20, {}}});
        rig.readDirectory();
        database::OpenTheLogFile();
        ASSERT_TRUE(rig.section("TCP/IP Configuration Data", GetTcpConfig));
        database::CloseTheLogFile();
        EXPECT_EQ(rig.value("SELECT ISPPassword FROM tblTcpConfig").toString(), "S3CRET");
        lines = rig.log.lines();
    }
    // These switches are global and outlast the rig; left on, they would change the tests that
    // follow.
    base::bDebugMode = false;
    database::logComms = false;
    setOptionLines("");
    QStringList traces = lines.filter(QRegularExpression("^(Send|Recv): "));
    ASSERT_FALSE(traces.isEmpty()) << lines.join('|').toStdString();
    // The serial line carries text as hexadecimal digits, so the password is looked for in that
    // form as well as in plain letters.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QString::fromLatin1(QByteArray("S3CRET").toHex().toUpper())) ||
                     line.contains("S3CRET"))
            << line.toStdString();
    EXPECT_TRUE(traces.last().endsWith(linkutil::withheldTraceText)) << traces.last().toStdString();
}

TEST(LogoRetrieval, TheGraphicLogoHandlerFillsItsColumnsByName) {
    RetrievalRig rig(runstate::commsSerial, 890);
    // The RAM image's table, its columns listed in another order than the handler's.
    TransferRows rows(rig.db(), "allram",
                      {"RegType", "DateUpdated", "data", "RecordNumber", "RegisterNumber"});
    // `rows` is not passed to the handler, so it has to stay in scope for both calls. The second
    // argument becomes RecordNumber, and the text is stored as it came.
    EXPECT_EQ(graphic_logo_handler(rig.ct(), 0, "/HDR1/A10000"), comms::HandlerVerdict::goOn);
    EXPECT_EQ(graphic_logo_handler(rig.ct(), 1, "00000201FF"), comms::HandlerVerdict::goOn);
    EXPECT_EQ(snapshot(rig, "SELECT RegisterNumber, RecordNumber, RegType, data FROM allram ORDER BY 2"),
              (QList<QVariantList>{{me(rig), 0, 890, "/HDR1/A10000"}, {me(rig), 1, 890, "00000201FF"}}));
    EXPECT_EQ(rig.count("allram", "DateUpdated IS NULL"), 0);
}

namespace {
// What the progress form shows once a section ends: the caption, the handler's command, the records
// handled and both the Stop button and the status light.
void expectProgressOf(RetrievalRig& rig, bool (*procedure)(runstate::comms_t&), const QString& command) {
    ASSERT_TRUE(rig.section("Section", procedure)) << command.toStdString();
    const runstate::ProgressForm& form = runstate::ProgressForm::instance();
    EXPECT_EQ(form.caption().toStdString(), "Retrieve from ECR " + me(rig).toStdString());
    EXPECT_EQ(form.currentCmd().toStdString(), command.toStdString());
    EXPECT_EQ(form.info().toStdString(),
              QString::number(rig.ct().recordCount).toStdString() + " records up-loaded");
    EXPECT_TRUE(form.stopVisible() && form.ledVisible()) << command.toStdString();
}
} // namespace

// Every record handler's progress line; the logo's bar restarts with each packet.
TEST(ProgrammingRetrieval, EachHandlerTellsItsRecordsOnTheProgressForm) {
    RetrievalRig rig(runstate::commsSerial, 370);
    rig.reg().packetChars = oddPacketChars;
    sim::addByteFile(rig.reg(), 0xC3, sim::wordBytes(QList<int>(30, 1)));
    sim::addByteFile(rig.reg(), 0xD5, sim::levelMajorDirectKeys(someDirectKeys(160), 160, 3));
    sim::addByteFile(rig.reg(), 0xC1, sim::wordBytes({1, 2, 3}));
    rig.reg().ramAreas[0xD4] = sim::autoKeyTableBytes({{1}, {2}}, false);
    // The left side of << is evaluated first, so file A4 exists by the time rig.file looks it up
    // for the encoder.
    sim::addKeyedFile(rig.reg(), 0xA4, 2, {12}).records << sim::encodeFuncText(1, "CASH", rig.file(0xA4));
    sim::addByteFile(rig.reg(), 0xD2, sim::textStream({"A", "B", "C", "D", "E", "F"}, 21)); // 37+37+37+15
    rig.readDirectory();
    const QList<std::pair<bool (*)(runstate::comms_t&), QString>> sections = {
        {GetFreeKeyTable, "Retrieving Free Keys"},        {GetDirectKeyTable, "Retrieving Direct Keys"},
        {GetAutoKeys, "Retrieving Auto Sequencing Keys"}, {GetSRVparameters, "Retrieving SRV Parameters"},
        {GetFuncText, "Retrieving Function Text"},        {GetLogo, "Retrieving Receipt Logo"},
    };
    for (const auto& [procedure, command] : sections)
        expectProgressOf(rig, procedure, command);
    // The logo has to come last in the list: the bar's maximum is still that of its last packet,
    // 15 bytes, and a later section could change it.
    EXPECT_EQ(runstate::activeProgressBar().maximum(), 15);

    RetrievalRig terminal(runstate::commsSerial, 890);
    sim::SimFile& condiments = terminalFile(terminal, 0x14, 1, {71, 1, 1, 16});
    condiments.records << sim::encodeCondimentTable(5, {"12345"}, 7, "SAUCES", condiments, 14);
    sim::SimFile& menus = terminalFile(terminal, 0xAB, 2, {70, 1, 1, 16});
    menus.records << sim::encodePluMenu(2, {"501234567890"}, "STARTERS", menus, 14);
    terminal.readDirectory();
    expectProgressOf(terminal, GetCondimentFile, "Retrieving Condiment Tables");
    expectProgressOf(terminal, GetPluMenuFile, "Retrieving PLU Menus");
}
