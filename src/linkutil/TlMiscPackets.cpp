/*
 * Says how many packets a kind of data takes on a model, and reads the head of a received packet.
 * Positions count in hex digits from 1 on every transport, although the socket transport delivers
 * raw bytes and the others hex text; hexLength and byteAt hide that difference from getNrecs. The
 * model, transport, scanFile and recordWidth in ct decide how a head is read.
 */
#include "linkutil/TlMiscPackets.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "base/NumberTexts.h"

#include <QStringView>

#include <algorithm>
#include <array>

namespace linkutil {

namespace {

using enum base::PacketSection;

int16_t modelCount(base::PacketSection kind, const runstate::comms_t& ct) {
    // On the socket transport the KV-380 series has its own counts for two kinds; its other kinds,
    // and other models, use the common table.
    const bool kvOnSocket =
        base::modelHas(ct.regtype, base::Ability::kv380Series) && ct.commsType == runstate::commsMws;
    if (kvOnSocket && kind == functionText) return 3;
    if (kvOnSocket && kind == allRam) return 248;
    return base::sectionPacketsOf(ct.regtype, kind);
}

// Length of a packet counted in hex digits, as positions count on every transport.
qsizetype hexLength(const runstate::comms_t& ct, const QByteArray& buf) {
    return ct.commsType == runstate::commsMws ? 2 * buf.size() : buf.size();
}

// The byte at hex-digit position `offset` (from 1); -1 when it is no byte or lies past the end.
int byteAt(const runstate::comms_t& ct, const QByteArray& buf, qsizetype offset) {
    // A byte takes two digits, so the position after offset must also lie within the packet.
    if (offset < 1 || offset + 1 > hexLength(ct, buf)) return -1;
    // Two hex positions share one raw byte: positions 1, 3 and 9 map to indexes 0, 1 and 4.
    if (ct.commsType == runstate::commsMws) return static_cast<unsigned char>(buf[1 + (offset - 1) / 2 - 1]);
    const QString pair = QString::fromLatin1(buf.mid(offset - 1, 2));
    return base::scan_hexbyte(pair);
}

// Returns false so that a caller can set the reason and leave in one statement; a null reason is
// allowed.
bool fail(QString* reason, const QString& text) {
    if (reason) *reason = text;
    return false;
}

} // namespace

int16_t GetPacketsToUpload(const QString& who, const runstate::comms_t& ct) {
    FS_FUNC_ARGS("GetPacketsToUpload", who);
    static const std::array<std::pair<const char16_t*, base::PacketSection>, 9> kinds{{
        {u"functiontext", functionText},
        {u"allram", allRam},
        {u"fds", fds},
        {u"freekey", freeKey},
        {u"directkey", directKey},
        {u"logo", logo},
        {u"autokeys", autoKeys},
        {u"condimenttables", condimentTables},
        {u"srvparameters", srvParameters},
    }};
    const QString word = who.toLower();
    for (const auto& [name, kind] : kinds)
        if (word == QStringView(name)) return modelCount(kind, ct);
    // These two counts are the same for every model.
    if (word == u"plumenupresets") return 18;
    if (word == u"romversion") return 3;
    return 0;
}

bool getNrecs(const runstate::comms_t& ct, const QByteArray& buf, int32_t& nrecs, int16_t& rec_base,
              int32_t& Address, QString* reason) {
    FS_SUB("getNrecs");
    const int hi = byteAt(ct, buf, 1);
    const int lo = byteAt(ct, buf, 3);
    const int count = byteAt(ct, buf, 5);
    // Leaving here has not yet touched the outputs; later failures come after Address and nrecs
    // are set.
    if (hi < 0 || lo < 0 || count < 0) return fail(reason, QStringLiteral("Bad packet header"));
    // The high byte comes first: digits 1234 give 18 * 256 + 52 = 4660.
    Address = hi * 256 + lo;
    nrecs = count;

    const bool socket = ct.commsType == runstate::commsMws;
    const bool wideRamCount = ct.scanFile <= 0 && base::packetLimitsFor(ct.regtype).countWidth == 4;
    const bool narrowRamCount = ct.scanFile <= 0 && base::modelHas(ct.regtype, base::Ability::narrowRamCount);
    // Here the count has a second, lower byte at position 7, so bytes 1 and 2 mean 258 records.
    // Records start right after it at 9 on a socket, but at 11 in the wide RAM form.
    if (socket || wideRamCount) {
        const int low = byteAt(ct, buf, 7);
        if (low < 0) return fail(reason, QStringLiteral("Bad packet header"));
        nrecs = nrecs * 256 + low;
        rec_base = socket ? 9 : 11;
    } else if (ct.scanFile > 0 || narrowRamCount) {
        // The count is the single byte at position 5; positions 7 and 8 are passed over unread.
        rec_base = 9;
    }
    // A model outside both lists keeps the caller's base; a base before the records is no base at all.
    if (rec_base < 9) return fail(reason, QStringLiteral("No record position for this register type"));

    const qsizetype length = hexLength(ct, buf);
    // A packet that ends exactly where its records would start passes this test, as a head with no
    // records does.
    if (rec_base - 1 > length) return fail(reason, QStringLiteral("Packet shorter than its header"));
    // The product is taken in 64 bits so that a large count cannot overflow and slip past the
    // test. recordWidth is in hex digits: 2 records of width 20 from position 9 need 48 digits in
    // all. A width of 0 or less turns the test off.
    if (ct.recordWidth > 0 && qint64(nrecs) * ct.recordWidth > length - (rec_base - 1))
        return fail(reason, QStringLiteral("Packet shorter than its records"));
    return true;
}

} // namespace linkutil
