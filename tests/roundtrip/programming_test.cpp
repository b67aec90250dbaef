// The register's other programming retrieved from the simulated register into the working database and
// sent straight back: linked EANs, free, direct and auto keys, SRV parameters, condiment tables, PLU
// menus, function texts, the receipt logo and the TCP/IP settings. The register holds the same bytes
// afterwards, texts with the padding its sender gives them.
#include "linkutil/RegisterNumbers.h"
#include "retrieve/KeyRetrieval.h"
#include "retrieve/LinkedEanRetrieval.h"
#include "retrieve/MenuRetrieval.h"
#include "retrieve/TcpConfigRetrieval.h"
#include "retrieve/TextRetrieval.h"
#include "roundtrip_helpers.h"
#include "send/TlSend.h"
#include "sim/SimKeysAndTexts.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Procedure = std::function<bool(runstate::comms_t&)>;

// The label a case gives this file sets the width of its codes in bytes: label 7 goes with
// 14-digit codes, label 6 with 12-digit ones.
constexpr int pluFile = 0x11;

// A six-digit hex code of its own for each key and level (an FE department code on level 2).
QByteArray codeOf(int key, int level, int digits) {
    // Key times ten plus level gives each pair a number of its own, even at level 10: key 1 gives
    // 20 there, while key 2 starts at 21. With six digits, key 12 on level 2 becomes FE0122 and on
    // level 1 000121.
    const QByteArray number = QByteArray::number(key * 10 + level).rightJustified(digits - 2, '0');
    return (level == 2 ? "FE" : "00") + number;
}

// The outer list runs over the keys and the inner one over the levels of a key, both counted from
// 1. An encoder that stores level by level has to turn this order round.
QList<QList<QByteArray>> directKeys(int keys, int levels, int digits) {
    QList<QList<QByteArray>> out;
    for (int k = 1; k <= keys; ++k) {
        QList<QByteArray> codes;
        for (int l = 1; l <= levels; ++l)
            codes << codeOf(k, l, digits);
        out << codes;
    }
    return out;
}

// The step 0203h moves both bytes of a word, so neighbours differ in each: from 0105h come 0105h,
// 0308h, 050Bh. Exchanged bytes or a word taken from the next place therefore change the result.
// The mask keeps a value within two bytes.
QList<int> words(int count, int first) {
    QList<int> out;
    for (int n = 0; n < count; ++n)
        out << ((first + 0x0203 * n) & 0xFFFF);
    return out;
}

// A logo line as the sender centres it in `width` characters, blanks around.
QByteArray centred(const QByteArray& text, int width) {
    // The division rounds down, so an odd blank goes to the right: CORNER in 21 characters gets 7
    // blanks before it and 8 after. The blanks belong to the expected bytes, and a line set flush
    // left would not compare equal.
    const int before = (width - int(text.size())) / 2;
    return (QByteArray(before, ' ') + text).leftJustified(width, ' ');
}

// One row of the table test: how to fill the simulated register, and the retrieval and sender that
// belong together for that kind of programming.
struct ProgrammingCase {
    const char* name;
    int regtype;
    std::function<void(RoundTripRig&)> holds; // what the register holds
    // Both return false on failure. A sender that takes more than the register state is wrapped in
    // a lambda to fit this type.
    Procedure retrieve, send;
};

} // namespace

// The helpers below each return a function that fills a rig, so one layout serves several models
// with other file numbers, widths or byte orders. They capture their arguments by value because
// the returned function runs later, in the loop at the end, when the helper's own parameters are
// gone.
TEST(ProgrammingRoundTrip, EveryKindGetsItsBytesBack) {
    // The same two links serve both file numbers. The PLU numbers differ in length, 123456 and
    // 234, so the shorter one also exercises the leading zeros of its field.
    const auto links = [](int file) {
        return [file](RoundTripRig& rig) {
            sim::SimFile& f = rig.file(file, 7, {7});
            f.records << sim::encodeLink("04006381333931", 123456, f)
                      << sim::encodeLink("05012345678900", 234, f);
        };
    };
    // The words are the same for both byte orders and only their storage differs, so a model read
    // in the wrong order gets other key values.
    const auto freeKeys = [](bool lowByteFirst) {
        return [lowByteFirst](RoundTripRig& rig) {
            rig.table(0xC3, sim::wordBytes(words(40, 0x0105), lowByteFirst));
        };
    };
    // Direct keys need the PLU file's code width.
    const auto withPluFile = [](RoundTripRig& rig, int label) { rig.file(pluFile, label, {10, 0, 9, 16}); };
    // Three lists of 25 words, one after another. Their starting values are chosen so that no word
    // occurs in two lists, and a list that came back in another's place would show.
    const auto autoKeyTable = [](bool lowByteFirst) {
        return [lowByteFirst](RoundTripRig& rig) {
            rig.table(0xD4, sim::autoKeyTableBytes({words(25, 0x0101), words(25, 0x3132), words(25, 0xA0B0)},
                                                   lowByteFirst));
        };
    };
    // Field 1 holds 25 words, 50 bytes, and on some models 25 layout bytes more, which makes 75.
    // Its size alone decides here whether layout bytes are written.
    const auto autoKeyFile = [](int fieldOne) {
        return [fieldOne](RoundTripRig& rig) {
            sim::SimFile& f = rig.file(0xB5, 2, {fieldOne});
            // At 50 bytes the list stays empty and the encoder gets no layout bytes.
            const QList<int> layouts = fieldOne > 50 ? words(25, 0x0107).mid(0, 25) : QList<int>();
            QList<int> bytes;
            // Only the low byte of each word is used, which gives 07h, 0Ah, 0Dh and so on up to
            // 4Fh, all different.
            for (int l : layouts)
                bytes << (l & 0xFF);
            f.records << sim::encodeAutoKey(12, words(25, 0x1234), bytes, f)
                      << sim::encodeAutoKey(34, words(25, 0x4321), bytes, f);
        };
    };
    // The PLU file goes in first with the label under test, because the width of the codes in a
    // table follows from it.
    const auto condiments = [](int pluLabel, int slotCount) {
        return [pluLabel, slotCount](RoundTripRig& rig) {
            rig.file(pluFile, pluLabel, {10, 0, 9, 16});
            // Field 1 holds the codes of all slots and one byte more: ten codes of 7 bytes make
            // 71, ten of 6 bytes make 61. Field 4 takes the 16 characters of the name.
            sim::SimFile& f = rig.file(0x14, 1, {pluLabel * slotCount + 1, 0, 0, 16});
            QList<QByteArray> codes;
            // The codes run 107, 207 up to 1007, far shorter than the field, so each needs leading
            // zeros.
            for (int s = 1; s <= slotCount; ++s)
                codes << QByteArray::number(100 * s + 7);
            // The second table holds the same codes moved on by three places, 407 first and 307
            // last. Slots are thus told apart by position, and a table stored under the other's
            // number changes both records.
            f.records << sim::encodeCondimentTable(5, codes, 7, "SAUCES", f, 2 * pluLabel)
                      << sim::encodeCondimentTable(6, codes.mid(3) + codes.mid(0, 3), 0 + 9, "DRESSINGS", f,
                                                   2 * pluLabel);
        };
    };
    // Built like the condiment tables, but field 1 holds the codes alone, without an extra byte:
    // 70 bytes for ten 14-digit codes.
    const auto menus = [](int pluLabel, int slotCount) {
        return [pluLabel, slotCount](RoundTripRig& rig) {
            rig.file(pluFile, pluLabel, {10, 0, 9, 16});
            sim::SimFile& f = rig.file(0xAB, 2, {pluLabel * slotCount, 0, 0, 16});
            const int W = 2 * pluLabel;
            // The first slot is a link to another menu, marked by FC in front; at 14 digits it
            // reads FC000000000003. The other slots hold plain codes, 2011 up to 10011.
            QList<QByteArray> codes{"FC" + QByteArray("0003").rightJustified(W - 2, '0')};
            for (int s = 2; s <= slotCount; ++s)
                codes << QByteArray::number(1000 * s + 11);
            // Moving the codes on by one puts the link in the last slot of the second menu, so
            // both ends of the record are tried with a link.
            f.records << sim::encodePluMenu(2, codes, "STARTERS", f, W)
                      << sim::encodePluMenu(3, codes.mid(1) + codes.mid(0, 1), "MAINS", f, W);
        };
    };
    // The texts are shorter than field 1, so the padding after them is compared too. Number 12h is
    // 18 in decimal, which tells a hexadecimal record number from a decimal one.
    const auto keyedTexts = [](int file, int fieldOne) {
        return [file, fieldOne](RoundTripRig& rig) {
            sim::SimFile& f = rig.file(file, 2, {fieldOne});
            f.records << sim::encodeFuncText(1, "CASH", f) << sim::encodeFuncText(2, "CHEQUE", f)
                      << sim::encodeFuncText(0x12, "VISA", f);
        };
    };
    // Rows pair a model with the file or RAM table that it uses for a kind of data; the same
    // retrieval and sender must pick the right one by model.
    const ProgrammingCase cases[] = {
        {"linked EANs of an MC-B370 (file B2h)", 370, links(0xB2), retrieve::GetEanPluLinks,
         [](runstate::comms_t& ct) { return sending::sendLinkedEanFile(ct, false, false); }},
        {"linked EANs of an MC-B890 (file 0Dh)", 890, links(0x0D), retrieve::GetEanPluLinks,
         [](runstate::comms_t& ct) { return sending::sendLinkedEanFile(ct, false, false); }},
        {"free keys of an MC-B370", 370, freeKeys(false), retrieve::GetFreeKeyTable,
         sending::SendFreeKeyTable},
        {"free keys of an MC-B130, low byte first", 130, freeKeys(true), retrieve::GetFreeKeyTable,
         sending::SendFreeKeyTable},
        {"direct keys of an MC-B370: three levels of 160 keys", 370,
         [&](RoundTripRig& rig) {
             // Label 3 goes with the six-digit codes of the next line, three bytes each.
             withPluFile(rig, 3);
             // 160 keys on three levels at three bytes a code make 1440 bytes. The highest number,
             // 1603, still fits the four digits behind the prefix.
             rig.table(0xD5, sim::levelMajorDirectKeys(directKeys(160, 3, 6), 160, 3));
         },
         retrieve::GetDirectKeyTable, sending::SendDirectKeyTable},
        {"direct keys of an MC-B240: level 1", 240,
         [&](RoundTripRig& rig) {
             // With level 1 alone no department code occurs, as those are made for level 2 only.
             withPluFile(rig, 3);
             rig.table(0xD5, sim::levelMajorDirectKeys(directKeys(12, 1, 6), 12, 3));
         },
         retrieve::GetDirectKeyTable, sending::SendDirectKeyTable},
        {"direct keys of an MC-B350: two-byte codes", 350,
         [&](RoundTripRig& rig) {
             // The label stays 3 although the table is built with two bytes a code, so here the
             // PLU file's width is not the width of a key's code.
             withPluFile(rig, 3);
             rig.table(0xD5, sim::levelMajorDirectKeys(directKeys(12, 1, 4), 12, 2));
         },
         retrieve::GetDirectKeyTable, sending::SendDirectKeyTable},
        {"direct keys of an MC-B120: nine bytes a key", 120,
         [&](RoundTripRig& rig) {
             withPluFile(rig, 3);
             // The nine bytes are one key's codes for three levels, three bytes each, kept
             // together instead of level by level.
             rig.table(0xD5, sim::nineByteDirectKeys(directKeys(12, 3, 6)));
         },
         retrieve::GetDirectKeyTable, sending::SendDirectKeyTable},
        {"direct keys of an MC-B890: ten levels of file B3h", 890,
         [&](RoundTripRig& rig) {
             withPluFile(rig, 7);
             // Field 1 is 70 bytes: ten levels of 14-digit codes, 7 bytes each.
             sim::SimFile& f = rig.file(0xB3, 1, {70});
             // The list for k keys is built only to take its last entry, the ten codes of key k.
             // Key 3 gets the numbers 31 to 40.
             for (int k = 1; k <= 3; ++k)
                 f.records << sim::encodeDirectKey(k, directKeys(k, 10, 14).last(), f);
         },
         retrieve::GetDirectKeyTable, sending::SendDirectKeyTable},
        {"auto keys of an MC-B370 (RAM table D4h)", 370, autoKeyTable(false), retrieve::GetAutoKeys,
         sending::SendAutoKeys},
        {"auto keys of an MC-B120, low byte first", 120, autoKeyTable(true), retrieve::GetAutoKeys,
         sending::SendAutoKeys},
        {"auto keys of a KV-360 without layout bytes", 360, autoKeyFile(50), retrieve::GetAutoKeys,
         sending::SendAutoKeys},
        {"auto keys of a KV-380 with layout bytes", 380, autoKeyFile(75), retrieve::GetAutoKeys,
         sending::SendAutoKeys},
        {"auto keys of an MC-B890 with layout bytes", 890, autoKeyFile(75), retrieve::GetAutoKeys,
         sending::SendAutoKeys},
        {"SRV parameters of an MC-B370", 370,
         [](RoundTripRig& rig) { rig.table(0xC1, sim::wordBytes(words(30, 0x012C))); },
         retrieve::GetSRVparameters, sending::SendSRVparmTable},
        {"condiment tables of an MC-B890, 14-digit codes", 890, condiments(7, 10), retrieve::GetCondimentFile,
         sending::TLSendCondimentFile},
        {"condiment tables of an MC-B870, 12-digit codes", 870, condiments(6, 10), retrieve::GetCondimentFile,
         sending::TLSendCondimentFile},
        {"PLU menus of an MC-B890, a link to menu 3", 890, menus(7, 10), retrieve::GetPluMenuFile,
         sending::TLSendPluMenuFile},
        {"PLU menus of a KV-360, 12-digit codes", 360, menus(6, 10), retrieve::GetPluMenuFile,
         sending::TLSendPluMenuFile},
        {"function texts of an MC-B370 (file A4h)", 370, keyedTexts(0xA4, 12), retrieve::GetFuncText,
         sending::SendFuncTextTable},
        {"function texts of an MC-B130 (file A2h, field 1 asked for)", 130, keyedTexts(0xA2, 12),
         retrieve::GetFuncText, sending::SendFuncTextTable},
        {"function texts of an MC-B890 (file A2h)", 890, keyedTexts(0xA2, 20), retrieve::GetFuncText,
         sending::SendFuncTextTable},
        {"function texts of an MC-B240S of type 244 (RAM table D6h)", 244,
         [](RoundTripRig& rig) {
             // The last text is eight characters long and fills the width given here completely,
             // while the others are shorter.
             rig.table(0xD6, sim::textStream({"TOTAL", "CASH", "CHEQUE", "CARD 123"}, 8));
         },
         retrieve::GetFuncText, sending::SendFuncTextTable},
        {"the logo of an MC-B370 (RAM table D2h)", 370,
         [](RoundTripRig& rig) {
             // The lines follow each other without separators, six times 21 characters or 126
             // bytes, so one line of the wrong length would shift all that come after it.
             QByteArray lines;
             for (const char* line : {"THE", "CORNER", "SHOP", "HIGH STREET 12", "TEL 0123 456", "THANK YOU"})
                 lines += centred(line, 21);
             rig.table(0xD2, lines);
         },
         retrieve::GetLogo, [](runstate::comms_t& ct) { return sending::SendLogoFile(ct, 0, false); }},
        {"the logo of an MC-B890 (file A1h)", 890,
         [](RoundTripRig& rig) {
             // Here each line is a record of its own, numbered from 1 and 32 characters wide.
             sim::SimFile& f = rig.file(0xA1, 1, {32});
             f.records << sim::encodeLogoLine(1, centred("THE CORNER SHOP", 32), f)
                       << sim::encodeLogoLine(2, centred("HIGH STREET 12", 32), f);
         },
         retrieve::GetLogo, [](runstate::comms_t& ct) { return sending::SendLogoFile(ct, 0, false); }},
    };
    for (const ProgrammingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps files, tables and stored rows of one model out of the
        // next.
        RoundTripRig rig(c.regtype);
        c.holds(rig);
        // A failed retrieval or send has already been reported with its reason; comparing then
        // would only add failures that follow from it. The loop goes on with the next case either
        // way.
        if (rig.retrieveAndSendBack(c.retrieve, c.send)) expectSameBytes(rig);
    }
}

// The register's TCP/IP settings as its sender writes them from a row whose every setting is its own
// non-zero value, retrieved and sent back.
TEST(ProgrammingRoundTrip, TcpConfigGetsItsBytesBack) {
    RoundTripRig rig(890);
    rig.file(0x0F, 1, {30}, 20);
    // The name is set before the first send and not changed afterwards, so both sends work with
    // the same one.
    rig.ct().regname = "SHOP TILL 1";
    // Several numbers are chosen for their bytes: 258 is 0102h and would become 513 with its bytes
    // exchanged, and 1000000 does not fit in two bytes. Flags are stored as -1 or 0.
    const QVariantMap settings{{"GamingInterface", 1},
                               {"GamingMcrTrack", 2},
                               {"GamingSystemID", 258},
                               {"GamingAccrueAcc", 3},
                               {"GamingRedeemAcc", 4},
                               {"GamingMemberPriceLevel", 2},
                               {"GamingVoidsRedeem", -1},
                               {"GamingPointsCalc", -1},
                               {"GamingSuppressErrorOnServerTimeout", 0},
                               {"GamingServerPort", 8080},
                               {"GamingAccrueConv", 1000000},
                               {"GamingRedeemConv", 250},
                               {"GamingServerTimeout", 10},
                               {"GamingCountdownTimer", 5},
                               {"GamingPointsTab", 1},
                               {"GamingAccrueRounding", 2},
                               {"GamingRedeemRounding", 3},
                               {"GamingCardDigitsToDisplay", 4},
                               {"GamingServerRedeemTimeout", 20},
                               {"GamingManualCardEntryREG", -1},
                               {"TLogSendingEnabled", -1},
                               {"GamingPosnEqualSign", 1},
                               {"GamingRestrictPPtsToOncePerTransaction", -1},
                               // Flags beside each other in their words differ.
                               {"GamingRefundsRedeem", 0},
                               {"GamingPreCheckPoints", 0},
                               {"GamingAllowPPtsOnServerTimeout", -1},
                               {"GamingManualCardEntryMGR", 0},
                               {"GamingManualCardEntryVOID", -1},
                               {"GamingPPtsOnManualCardEntryREG", 0},
                               {"GamingDisallowPartVisaTend", -1},
                               {"GamingDisallowPartPPts", -1},
                               {"GamingRestrictPPtsToAccruePoints", 0},
                               {"GatewayAddress", "192.168.1.1"},
                               {"DNSServerAddress", "192.168.1.2"},
                               {"Modemretries", 3},
                               {"ModemTimeout", 30},
                               {"ModemHoldoff", 2},
                               {"UseModem", 1},
                               {"GamingComputaGameReConvertRate", 1500000},
                               {"GamingModemBaudRate", 4},
                               {"ISPPhoneNumber", "0123456789"},
                               {"ISPUserName", "dealer"},
                               {"ISPPassword", "isp-secret"},
                               {"SMTPServer", "mail.example.test"},
                               {"EmailRecipient", "shop@example.test"},
                               {"GamingServerAddress", "10.0.0.9"},
                               {"GamingTransIdLow", 1},
                               {"GamingTransIdHigh", 999999},
                               {"GamingTransIdCurrent", 5},
                               {"GamingAccrueMinLevel", 100},
                               {"GamingAccrueMaxLevel", 5000},
                               {"GamingAccrueMultiple", 10},
                               {"GamingRedeemMinLevel", 200},
                               {"GamingRedeemMaxLevel", 6000},
                               {"GamingRedeemMultiple", 20},
                               {"TLogServerAddress", "10.0.0.2"}};
    // The register number leads the values because the statement below names its column first.
    QStringList columns, marks;
    QVariantList values{rig.regno()};
    // One pass fills all three lists, so a column, its mark and its value keep the same position
    // whatever order the map gives.
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        columns << "[" + it.key() + "]";
        marks << "?";
        values << it.value();
    }
    rig.db().Execute("INSERT INTO tblTcpConfig (RegisterNumber, " + columns.join(", ") + ") VALUES (?, " +
                         marks.join(", ") + ")",
                     values);
    // No encoder of the simulation is used here: this first send writes the bytes that the round
    // trip is measured against. If it fails there is nothing to retrieve, so the test ends.
    ASSERT_TRUE(sending::SendTcpConfig(rig.ct(), false));
    // Without this the second send could read the original row, and a retrieval that stored
    // nothing would go unnoticed.
    rig.db().Execute("DELETE FROM tblTcpConfig");
    if (rig.retrieveAndSendBack(retrieve::GetTcpConfig,
                                [](runstate::comms_t& ct) { return sending::SendTcpConfig(ct, false); }))
        expectSameBytes(rig);
}
