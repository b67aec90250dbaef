#include "base/FailSafe.h"
#include "link/LinkFaults.h"
#include "runstate/LinkFlags.h"
#include "runstate/ModelGroups.h"
#include "send/TlSend.h"
#include "send/TlSendFrame.h"
#include "send/TlSendLayouts.h"

// Function texts and the receipt logo: fixed-width texts for the register's file or RAM area.
namespace sending {

namespace {

constexpr int16_t fileLogo = 0xA1;
constexpr int areaLogo = 0xD2;
constexpr int areaFuncTexts = 0xD6;
constexpr int funcTextWidthInRam = 8;

// Where a model keeps a table: a register file (> 0), a RAM area (minus its number), or nowhere (0).
struct TextTarget {
    int file = 0;
    int16_t sendtype = 0;
    int width = 0; // logo lines in RAM: characters a line
};

TextTarget funcTextTarget(int regtype) {
    switch (comms::layoutGroupOf(regtype)) {
    case comms::LayoutGroup::A:
        return {0xA4, 0};
    case comms::LayoutGroup::E:
        return {0xA4, 1};
    case comms::LayoutGroup::B:
    case comms::LayoutGroup::F:
    case comms::LayoutGroup::G:
        return {0xA2, 1};
    case comms::LayoutGroup::C:
    case comms::LayoutGroup::D:
        return {-areaFuncTexts, 0, funcTextWidthInRam};
    case comms::LayoutGroup::none:
        break;
    }
    return {};
}

TextTarget logoTarget(int regtype, bool update_logo) {
    if (const int width = comms::ramLogoCharsOf(regtype)) return {-areaLogo, 0, width};
    if (comms::isTerminalGroup(regtype)) return {fileLogo, int16_t(update_logo ? 0 : 1)};
    return {};
}

// The transfer of a text target; nothing (with the reason) when the register's directory lacks the file.
std::optional<Transfer> textTransfer(comms_t& ct, const TextTarget& target) {
    if (target.file < 0) return rawTarget(-target.file);
    return fileTarget(ct, int16_t(target.file), target.sendtype, {1});
}

} // namespace

bool SendFuncTextTable(comms_t& ct) {
    FS_FUNC("SendFuncTextTable");
    SenderExit exit(ct);
    const std::optional<SenderRows> rows =
        openSenderTable(ct, QStringLiteral("FuncText"), QStringLiteral("FuncNo"));
    if (!rows) return false;
    const TextTarget target = funcTextTarget(ct.regtype);
    if (target.file == 0) return false;
    std::optional<Transfer> transfer = textTransfer(ct, target);
    if (!transfer) return false;
    // The key is as wide as the file's directory row says, also under the fixed header of file A4h.
    if (!transfer->raw()) transfer->keyBytes = ct.fds.labelSize;
    QList<Record> records;
    for (; !ct.rs.eof(); ct.rs.MoveNext()) {
        const QVariant text = ct.rs.value(QStringLiteral("FuncText"));
        if (transfer->raw()) {
            records.append({textField(text, ct.regtype, target.width), target.width});
            continue;
        }
        const std::optional<QByteArray> key =
            binaryDigits(ct.rs.value(QStringLiteral("FuncNo")), 2 * transfer->keyBytes);
        if (!key) return refuseTableData();
        records.append({*key + textField(text, ct.regtype, transfer->dsizes.sizes[0]), 1});
    }
    return sendRecords(ct, *transfer, records, {QStringLiteral("Sending Function Texts"), rows->count});
}

bool SendLogoFile(comms_t& ct, int16_t logowidth, bool update_logo) {
    FS_FUNC_ARGS("SendLogoFile", QStringLiteral("logowidth=%1, update_logo=%2")
                                     .arg(logowidth)
                                     .arg(update_logo ? QStringLiteral("True") : QStringLiteral("False")));
    SenderExit exit(ct);
    // Lines go in line order: in RAM each one is placed by its position.
    const std::optional<SenderRows> rows =
        openSenderTable(ct, QStringLiteral("tblLogoText"), QStringLiteral("LogoLine"));
    if (!rows) return false;
    const TextTarget target = logoTarget(ct.regtype, update_logo);
    if (target.file == 0) {
        comms::lastLinkError = comms::errNotSupportedByEcr;
        return false;
    }
    const std::optional<Transfer> transfer = textTransfer(ct, target);
    if (!transfer) return false;
    const int c = transfer->raw() ? target.width : transfer->dsizes.sizes[0];
    QList<Record> records;
    for (; !ct.rs.eof(); ct.rs.MoveNext()) {
        const QByteArray line =
            textField(logoLine(ct.rs.value(QStringLiteral("LogoText")), c, logowidth), ct.regtype, c);
        if (transfer->raw()) {
            records.append({line, c});
            continue;
        }
        const std::optional<QByteArray> key =
            decimalDigits(ct.rs.value(QStringLiteral("LogoLine")), 2 * transfer->labelsize);
        if (!key) return refuseTableData();
        records.append({*key + line, 1});
    }
    return sendRecords(ct, *transfer, records, {QStringLiteral("Sending Receipt Logo"), rows->count});
}

} // namespace sending
