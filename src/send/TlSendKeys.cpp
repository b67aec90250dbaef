#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "link/LinkFaults.h"
#include "runstate/LinkFlags.h"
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
    if (base::modelHas(regtype, base::Ability::directKeysB3h)) return DirectKeyLayout::fileB3;
    if (base::modelHas(regtype, base::Ability::oneKeyboardLevel)) return DirectKeyLayout::levelOne;
    switch (base::layoutGroupOf(regtype)) {
    case base::LayoutGroup::B:
        return DirectKeyLayout::joinedNine;
    case base::LayoutGroup::C:
    case base::LayoutGroup::E:
        return DirectKeyLayout::levelMajor;
    default:
        return DirectKeyLayout::none;
    }
}

// Groups A to E keep their auto keys in RAM, the terminal group in file B5h.
bool autoKeysInRam(int regtype) {
    const base::LayoutGroup g = base::layoutGroupOf(regtype);
    return g != base::LayoutGroup::none && !base::isTerminalGroup(regtype);
}

bool autoKeysInFile(int regtype) {
    return base::isTerminalGroup(regtype);
}

// A stored code level: the hex text of one code. Nothing when it is not one.
std::optional<QByteArray> codeLevel(const comms_t& ct, int level) {
    const QVariant v = ct.rs.value(QStringLiteral("CodeLevel") + QString::number(level));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    const QByteArray text = v.toString().toLatin1();
    if (text.isEmpty() || !isHexText(text)) return std::nullopt;
    return text;
}

// A code brought to the `digits` of the register's codes. The editor writes codes as wide as the
// register's PLU codes, which the RAM areas need not be: an inhibit ("FF") or department ("FE") mark
// stays in front, the number after it (or the whole PLU number) is zero-filled or loses leading zeros.
// Nothing when the number needs more digits.
std::optional<QByteArray> codeOfWidth(const QByteArray& code, int digits) {
    if (code.size() == digits) return code;
    const qsizetype mark = code.startsWith("FF") || code.startsWith("FE") ? 2 : 0;
    QByteArrayView number = QByteArrayView(code).sliced(mark);
    const qsizetype room = digits - mark;
    while (number.size() > room && number.startsWith('0'))
        number = number.sliced(1);
    if (room < 0 || number.size() > room) return std::nullopt;
    return code.left(mark) + QByteArray(room - number.size(), '0') + number.toByteArray();
}

// What the stored codes of a record come to: their text, a code the register's width cannot hold, or
// a value that is no code.
enum class Codes { ok, tooWide, notCodes };

// Levels `from` to `to` of the current row joined into `joined`, each brought to `digits` when `fit`,
// else exactly that wide.
Codes codeLevels(const comms_t& ct, int from, int to, int digits, bool fit, QByteArray& joined) {
    for (int p = from; p <= to; ++p) {
        const std::optional<QByteArray> code = codeLevel(ct, p);
        if (!code || (!fit && code->size() != digits)) return Codes::notCodes;
        const std::optional<QByteArray> sent = codeOfWidth(*code, digits);
        if (!sent) return Codes::tooWide;
        joined += *sent;
    }
    return Codes::ok;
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
            runstate::lastLinkError = comms::errFreeKeyConversion;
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
    clearLeftOut();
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
            runstate::lastLinkError = comms::errNoFdsEntry;
            return false;
        }
        target = *file;
        levelsPerKey = target.dsizes.sizes[0] / *L17;
        if (levelsPerKey < 1 || levelsPerKey > 10) {
            runstate::lastLinkError = comms::errRecordRefused;
            return false;
        }
    }

    const int passes = layout == DirectKeyLayout::levelMajor ? 3 : 1;
    QList<Record> records;
    for (int pass = 1; pass <= passes; ++pass) {
        for (ct.rs.MoveFirst(); !ct.rs.eof(); ct.rs.MoveNext()) {
            QByteArray text;
            int32_t count = 1;
            Codes codes = Codes::notCodes;
            switch (layout) {
            case DirectKeyLayout::levelMajor:
                count = 3;
                codes = codeLevels(ct, pass, pass, 6, true, text);
                break;
            case DirectKeyLayout::joinedNine:
                count = 9;
                codes = codeLevels(ct, 1, 3, 6, true, text);
                break;
            case DirectKeyLayout::levelOne:
                // The 350 keeps two-byte codes, as its retrieval reads them.
                count = ct.regtype == base::mcB350 ? 2 : 3;
                codes = codeLevels(ct, 1, 1, 2 * count, true, text);
                break;
            case DirectKeyLayout::fileB3: {
                const std::optional<QByteArray> key =
                    binaryDigits(ct.rs.value(QStringLiteral("KeyNumber")), 2);
                if (key) codes = codeLevels(ct, 1, levelsPerKey, 2 * *L17, false, text);
                text.prepend(key.value_or(QByteArray()));
                break;
            }
            case DirectKeyLayout::none:
                break;
            }
            if (codes == Codes::notCodes) return refuseTableData();
            if (codes == Codes::tooWide) {
                // Left as the register holds it; the keys after it keep their places in the area.
                const QString key =
                    QStringLiteral("Direct Key ") + ct.rs.value(QStringLiteral("KeyNumber")).toString();
                if (!lastLeftOut().contains(key)) leaveOut(key);
                records.append({{}, count, 1, {}, true});
                continue;
            }
            records.append({text, count});
        }
    }
    if (!sendRecords(ct, target, records, {QStringLiteral("Sending Direct Keys"), rows->count * passes}))
        return false;
    return noneLeftOut();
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
