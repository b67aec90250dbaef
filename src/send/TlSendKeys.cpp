#include "base/FailSafe.h"
#include "link/LinkFaults.h"
#include "runstate/LinkFlags.h"
#include "runstate/ModelGroups.h"
#include "send/TlSend.h"
#include "send/TlSendFrame.h"
#include "send/TlSendLayouts.h"

// The free keys, direct keys and auto sequencing keys of a register.
namespace sending {

namespace {

constexpr int areaFreeKeys = 0xC3;
constexpr int areaAutoKeys = 0xD4;
constexpr int areaDirectKeys = 0xD5;
constexpr int16_t fileDirectKeys = 0xB3;
constexpr int16_t fileAutoKeys = 0xB5;
constexpr int autoKeySteps = 25;

// How a model keeps its direct keys: three passes of 3-byte codes (level 1 of every key, then level 2,
// then level 3), levels 1 to 3 in one 9-byte record, level 1 alone (3 bytes, 2 on the 350), or keyed
// records of file B3h.
enum class DirectKeyLayout { none, levelMajor, joinedNine, levelOne, fileB3 };

DirectKeyLayout directKeyLayout(int regtype) {
    if (comms::modelHas(regtype, comms::Ability::directKeysB3h)) return DirectKeyLayout::fileB3;
    if (comms::modelHas(regtype, comms::Ability::oneKeyboardLevel)) return DirectKeyLayout::levelOne;
    switch (comms::layoutGroupOf(regtype)) {
    case comms::LayoutGroup::B:
        return DirectKeyLayout::joinedNine;
    case comms::LayoutGroup::C:
    case comms::LayoutGroup::E:
        return DirectKeyLayout::levelMajor;
    default:
        return DirectKeyLayout::none;
    }
}

// Groups A to E keep their auto keys in RAM, the terminal group in file B5h.
bool autoKeysInRam(int regtype) {
    const comms::LayoutGroup g = comms::layoutGroupOf(regtype);
    return g != comms::LayoutGroup::none && !comms::isTerminalGroup(regtype);
}

bool autoKeysInFile(int regtype) {
    return comms::isTerminalGroup(regtype);
}

// A stored code level: the hex text of one code, exactly as wide as the register's codes.
std::optional<QByteArray> codeLevel(const comms_t& ct, int level, int digits) {
    const QVariant v = ct.rs.value(QStringLiteral("CodeLevel") + QString::number(level));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    const QByteArray text = v.toString().toLatin1();
    if (!isHexText(text, digits)) return std::nullopt;
    return text;
}

// Levels `from` to `to` of the current row joined; nothing when one of them is not a code.
std::optional<QByteArray> codeLevels(const comms_t& ct, int from, int to, int digits) {
    QByteArray joined;
    for (int p = from; p <= to; ++p) {
        const std::optional<QByteArray> code = codeLevel(ct, p, digits);
        if (!code) return std::nullopt;
        joined += *code;
    }
    return joined;
}

// The 25 step codes of the current auto-key row, two bytes each.
std::optional<QByteArray> autoKeyCodes(const comms_t& ct, bool lowByteFirst) {
    QByteArray codes;
    for (int step = 1; step <= autoKeySteps; ++step) {
        const std::optional<int32_t> code = keyCodeOf(ct.rs.value(QStringLiteral("SKSN%1").arg(step)), false);
        if (!code) return std::nullopt;
        codes += keyCodeHex(*code, lowByteFirst);
    }
    return codes;
}

std::optional<QByteArray> autoKeyLayouts(const comms_t& ct) {
    QByteArray layouts;
    for (int step = 1; step <= autoKeySteps; ++step) {
        const std::optional<QByteArray> b =
            binaryDigits(ct.rs.value(QStringLiteral("Layout%1").arg(step)), 2);
        if (!b) return std::nullopt;
        layouts += *b;
    }
    return layouts;
}

} // namespace

bool SendFreeKeyTable(comms_t& ct) {
    FS_FUNC("SendFreeKeyTable");
    SenderExit exit(ct);
    const std::optional<SenderRows> rows =
        openSenderTable(ct, QStringLiteral("FreeKey"), QStringLiteral("KeyNumber"));
    if (!rows) return false;
    const bool lowByteFirst = keysLowByteFirst(ct.regtype);
    QList<Record> records;
    for (; !ct.rs.eof(); ct.rs.MoveNext()) {
        // On the 120 and 130 a key without a value cannot be swapped into a code.
        const std::optional<int32_t> code = keyCodeOf(ct.rs.value(QStringLiteral("KeyValue")), lowByteFirst);
        if (!code) {
            comms::lastLinkError = comms::errFreeKeyConversion;
            return false;
        }
        records.append({keyCodeHex(*code, lowByteFirst), 2});
    }
    return sendRecords(ct, rawTarget(areaFreeKeys), records,
                       {QStringLiteral("Sending Free Keys"), rows->count});
}

bool SendDirectKeyTable(comms_t& ct) {
    FS_FUNC("SendDirectKeyTable");
    SenderExit exit(ct);
    const std::optional<SenderRows> rows =
        openSenderTable(ct, QStringLiteral("DirectKey"), QStringLiteral("KeyNumber"));
    if (!rows) return false;
    const std::optional<int16_t> L17 = rows->pluLabel;
    const DirectKeyLayout layout = directKeyLayout(ct.regtype);
    if (layout == DirectKeyLayout::none) return false;

    Transfer target = rawTarget(areaDirectKeys);
    int levelsPerKey = 0; // file B3h: the codes that its field 1 holds
    if (layout == DirectKeyLayout::fileB3) {
        const std::optional<Transfer> file = fileTarget(ct, fileDirectKeys, 1, {1});
        if (!file) return false;
        // Without the PLU file the width of a code is unknown.
        if (!L17 || *L17 <= 0) {
            comms::lastLinkError = comms::errNoFdsEntry;
            return false;
        }
        target = *file;
        levelsPerKey = target.dsizes.sizes[0] / *L17;
        if (levelsPerKey < 1 || levelsPerKey > 10) {
            comms::lastLinkError = comms::errRecordRefused;
            return false;
        }
    }

    const int passes = layout == DirectKeyLayout::levelMajor ? 3 : 1;
    QList<Record> records;
    for (int pass = 1; pass <= passes; ++pass) {
        for (ct.rs.MoveFirst(); !ct.rs.eof(); ct.rs.MoveNext()) {
            std::optional<QByteArray> text;
            int32_t count = 1;
            switch (layout) {
            case DirectKeyLayout::levelMajor:
                text = codeLevel(ct, pass, 6);
                count = 3;
                break;
            case DirectKeyLayout::joinedNine:
                text = codeLevels(ct, 1, 3, 6);
                count = 9;
                break;
            case DirectKeyLayout::levelOne:
                // The 350 keeps two-byte codes, as its retrieval reads them.
                count = ct.regtype == comms::mcB350 ? 2 : 3;
                text = codeLevel(ct, 1, 2 * count);
                break;
            case DirectKeyLayout::fileB3: {
                const std::optional<QByteArray> key =
                    binaryDigits(ct.rs.value(QStringLiteral("KeyNumber")), 2);
                const std::optional<QByteArray> codes = codeLevels(ct, 1, levelsPerKey, 2 * *L17);
                if (key && codes) text = *key + *codes;
                break;
            }
            case DirectKeyLayout::none:
                break;
            }
            if (!text) return refuseTableData();
            records.append({*text, count});
        }
    }
    return sendRecords(ct, target, records, {QStringLiteral("Sending Direct Keys"), rows->count * passes});
}

bool SendAutoKeys(comms_t& ct) {
    FS_FUNC("SendAutoKeys");
    SenderExit exit(ct);
    const std::optional<SenderRows> rows =
        openSenderTable(ct, QStringLiteral("tblAutoKey"), QStringLiteral("KeyNumber"));
    if (!rows) return false;
    const bool inRam = autoKeysInRam(ct.regtype);
    if (!inRam && !autoKeysInFile(ct.regtype)) return false;

    Transfer target = rawTarget(areaAutoKeys);
    if (!inRam) {
        const std::optional<Transfer> file = fileTarget(ct, fileAutoKeys, 1, {1});
        if (!file) return false;
        target = *file;
    }
    const bool withLayouts = !inRam && target.dsizes.sizes[0] > 2 * autoKeySteps;
    const bool lowByteFirst = inRam && keysLowByteFirst(ct.regtype);
    QList<Record> records;
    for (; !ct.rs.eof(); ct.rs.MoveNext()) {
        const std::optional<QByteArray> codes = autoKeyCodes(ct, lowByteFirst);
        if (!codes) return refuseTableData();
        if (inRam) {
            records.append({*codes, 2 * autoKeySteps});
            continue;
        }
        const std::optional<QByteArray> key =
            decimalDigits(ct.rs.value(QStringLiteral("KeyNumber")), 2 * target.labelsize);
        const std::optional<QByteArray> layouts = withLayouts ? autoKeyLayouts(ct) : QByteArray();
        if (!key || !layouts) return refuseTableData();
        records.append({*key + *codes + *layouts, 1});
    }
    return sendRecords(ct, target, records, {QStringLiteral("Sending Auto Sequencing Keys"), rows->count});
}

} // namespace sending
