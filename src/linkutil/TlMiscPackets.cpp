#include "linkutil/TlMiscPackets.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "runstate/ModelGroups.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace linkutil {

namespace {

enum Kind { functionText, allRam, fds, freeKey, directKey, logo, autoKeys, condimentTables, srvParameters };

struct ModelCounts {
    std::initializer_list<int> types;
    std::array<int16_t, 9> counts; // by Kind
};

const std::array<ModelCounts, 13>& countTable() {
    static const std::array<ModelCounts, 13> table{{
        {{107}, {3, 460, 2, 0, 0, 3, 2, 0, 2}},
        {{160}, {3, 460, 2, 0, 0, 3, 3, 0, 3}},
        {{120, 130}, {5, 1990, 15, 3, 3, 2, 3, 0, 3}},
        {{240}, {1168, 900, 10, 68, 3, 3, 3, 0, 3}},
        {{244, 254}, {1168, 900, 15, 68, 3, 3, 3, 0, 3}},
        {{260, 270}, {139, 797, 12, 120, 10, 3, 3, 0, 3}},
        {{350}, {306, 845, 12, 160, 480, 3, 500, 0, 3}},
        {{370, 371, 390, 391}, {306, 3800, 22, 160, 480, 3, 500, 0, 3}},
        {{360, 380}, {30, 3000, 52, 142, 142, 4, 10, 20, 33}},
        {{870, 871}, {30, 4820, 52, 142, 142, 4, 10, 20, 33}},
        {{872}, {8, 4820, 60, 156, 156, 2, 10, 20, 33}},
        {{890, 891}, {8, 3000, 60, 156, 156, 2, 25, 36, 33}},
        {{5800, 5801, 5899}, {8, 2400, 60, 0, 0, 4, 25, 36, 33}},
    }};
    return table;
}

int16_t modelCount(Kind kind, const comms::comms_t& ct) {
    const bool kvOnSocket =
        comms::modelHas(ct.regtype, comms::Ability::kv380Series) && ct.commsType == comms::commsMws;
    if (kvOnSocket && kind == functionText) return 3;
    if (kvOnSocket && kind == allRam) return 248;
    for (const ModelCounts& row : countTable())
        if (std::find(row.types.begin(), row.types.end(), ct.regtype) != row.types.end())
            return row.counts[kind];
    return 0;
}

// Length of a packet counted in hex digits, as positions count on every transport.
qsizetype hexLength(const comms::comms_t& ct, const QByteArray& buf) {
    return ct.commsType == comms::commsMws ? 2 * buf.size() : buf.size();
}

// The byte at hex-digit position `offset` (from 1); -1 when it is no byte or lies past the end.
int byteAt(const comms::comms_t& ct, const QByteArray& buf, qsizetype offset) {
    if (offset < 1 || offset + 1 > hexLength(ct, buf)) return -1;
    if (ct.commsType == comms::commsMws) return static_cast<unsigned char>(buf[1 + (offset - 1) / 2 - 1]);
    const QString pair = QString::fromLatin1(buf.mid(offset - 1, 2));
    return comms::scan_hexbyte(pair);
}

bool fail(QString* reason, const QString& text) {
    if (reason) *reason = text;
    return false;
}

} // namespace

int16_t GetPacketsToUpload(const QString& who, const comms::comms_t& ct) {
    FS_FUNC_ARGS("GetPacketsToUpload", who);
    static const std::array<std::pair<const char16_t*, Kind>, 9> kinds{{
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
    if (word == u"plumenupresets") return 18;
    if (word == u"romversion") return 3;
    return 0;
}

bool getNrecs(const comms::comms_t& ct, const QByteArray& buf, int32_t& nrecs, int16_t& rec_base,
              int32_t& Address, QString* reason) {
    FS_SUB("getNrecs");
    const int hi = byteAt(ct, buf, 1);
    const int lo = byteAt(ct, buf, 3);
    const int count = byteAt(ct, buf, 5);
    if (hi < 0 || lo < 0 || count < 0) return fail(reason, QStringLiteral("Bad packet header"));
    Address = hi * 256 + lo;
    nrecs = count;

    const bool socket = ct.commsType == comms::commsMws;
    const bool wideRamCount = ct.scanFile <= 0 && comms::packetLimitsFor(ct.regtype).countWidth == 4;
    const bool narrowRamCount =
        ct.scanFile <= 0 && comms::modelHas(ct.regtype, comms::Ability::narrowRamCount);
    if (socket || wideRamCount) {
        const int low = byteAt(ct, buf, 7);
        if (low < 0) return fail(reason, QStringLiteral("Bad packet header"));
        nrecs = nrecs * 256 + low;
        rec_base = socket ? 9 : 11;
    } else if (ct.scanFile > 0 || narrowRamCount) {
        rec_base = 9;
    }
    // A model outside both lists keeps the caller's base; a base before the records is no base at all.
    if (rec_base < 9) return fail(reason, QStringLiteral("No record position for this register type"));

    const qsizetype length = hexLength(ct, buf);
    if (rec_base - 1 > length) return fail(reason, QStringLiteral("Packet shorter than its header"));
    if (ct.recordWidth > 0 && qint64(nrecs) * ct.recordWidth > length - (rec_base - 1))
        return fail(reason, QStringLiteral("Packet shorter than its records"));
    return true;
}

} // namespace linkutil
